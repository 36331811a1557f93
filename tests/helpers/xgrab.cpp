// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the X server for the given seconds, as a screen locker or a busy client may: every other
// client's request waits until it lets go.
//   xgrab SECONDS
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: xgrab SECONDS\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xgrab: no display\n");
        return 1;
    }
    XGrabServer(display);
    XSync(display, False);
    std::printf("grabbed\n");
    std::fflush(stdout);
    sleep(static_cast<unsigned>(std::atoi(argv[1])));
    XUngrabServer(display);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
