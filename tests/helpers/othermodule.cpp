// SPDX-License-Identifier: GPL-3.0-or-later
// A live view's module of another interface, as an older or newer build would leave beside a
// program: it names its interface and has nothing else to call.
extern "C" __attribute__((visibility("default"))) int tarvo_live_interface()
{
    return 0;
}
