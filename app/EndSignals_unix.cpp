// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EndSignals.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace EndSignals {

namespace {

// The handler writes to [0] and the notifier reads from [1]; -1 means no pair exists.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // write() is async-signal-safe, unlike Qt calls or allocation.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &byte, 1);
}

} // namespace

// Signals reach the event loop as a readable socket; the handler itself only writes one byte.
void catchThem()
{
    // Without a pair no handler is installed, so the signals keep their previous action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

void deliverTo(QObject *context, std::function<void()> onEnd)
{
    if (signalPipe[1] < 0)
        return;
    // A byte written earlier is still buffered, so the notifier fires once the event loop runs.
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [onEnd = std::move(onEnd)] {
        char byte = 0;
        // Unread, the byte would keep the socket readable and activate the notifier again.
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[1], &byte, 1);
        onEnd();
    });
}

} // namespace EndSignals
