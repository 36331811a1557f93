// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <functional>

class QWidget;

// Carries a user error out of the window's handlers: a handler that meets one ends there and the
// error is reported in a message box, once, and the program goes on. Errors must not unwind
// through Qt's event dispatch, so a handler reached through a Qt signal inside another handler (an
// input left because the strip was hidden) keeps its error for the outer handler.
class HandlerGuard
{
  public:
    explicit HandlerGuard(QWidget *reportParent) : m_parent(reportParent) {}

    // Runs a handler; a user error ends it and is reported. True when it ran through.
    bool run(const std::function<void()> &handler);
    // Runs a handler reached through a Qt signal: on its own as run() does, inside another handler
    // with its error kept for that one.
    void fromSignal(const std::function<void()> &handler);
    // Runs part of the current handler that may emit signals: an error of a handler reached
    // through one is raised here.
    void within(const std::function<void()> &part);

  private:
    // Raises the error kept by fromSignal, so the handler that caused the signal stops there.
    void rethrowPending();

    QWidget *m_parent;
    int m_depth = 0;
    std::exception_ptr m_pending;
};
