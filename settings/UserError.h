// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

// An error whose text is the user's message: a handler that meets one ends there, and the window
// reports it in a message box.
class UserError : public std::runtime_error
{
  public:
    explicit UserError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
    {}
    QString message() const { return m_message; }

  private:
    QString m_message;
};
