// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HandlerGuard.h"

#include "settings/UserError.h"
#include "ui/ErrorReport.h"

#include <utility>

// Runs handlers at a counted depth, so that a user error surfaces only at the outermost one. At
// depth 0 fromSignal() reports by way of run(); deeper, it stores the error in m_pending, and
// within() or the end of run() throws it again outside Qt's dispatch.
bool HandlerGuard::run(const std::function<void()> &handler)
{
    struct Depth
    {
        int &depth;
        explicit Depth(int &d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_depth);
    try {
        handler();
        rethrowPending();
        return true;
    } catch (const UserError &error) {
        m_pending = nullptr;
        ErrorReport::show(m_parent, error.message());
        return false;
    }
}

void HandlerGuard::fromSignal(const std::function<void()> &handler)
{
    if (m_depth == 0) {
        run(handler);
        return;
    }
    try {
        handler();
    } catch (const UserError &) {
        // The first error wins; later ones are dropped until it has been raised.
        if (!m_pending)
            m_pending = std::current_exception();
    }
}

void HandlerGuard::within(const std::function<void()> &part)
{
    ++m_depth;
    try {
        part();
    } catch (...) {
        --m_depth;
        throw;
    }
    --m_depth;
    rethrowPending();
}

void HandlerGuard::rethrowPending()
{
    if (std::exception_ptr error = std::exchange(m_pending, nullptr))
        std::rethrow_exception(error);
}
