// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and prints two figures in milliseconds from its exec: the first Expose of a
// window with the given title (the moment it can first be painted), and the first drawing into that
// window after it (the first paint, as the X server's DAMAGE extension reports it). Waits on X
// events, so the figures are not rounded to a polling step. The program is then ended with SIGTERM.
//   first_shown TITLE COMMAND [ARGS...]

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int titled(Display *d, Window w, const char *title)
{
    char *name = nullptr;
    int same = XFetchName(d, w, &name) && name && strcmp(name, title) == 0;
    if (name)
        XFree(name);
    return same;
}

static int ignore_errors(Display *d, XErrorEvent *e)
{
    // A window may be gone before its events are asked for.
    (void)d;
    (void)e;
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: first_shown TITLE COMMAND [ARGS...]\n");
        return 2;
    }
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        fprintf(stderr, "first_shown: no display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(d, &damageEvent, &damageError)) {
        fprintf(stderr, "first_shown: the display has no DAMAGE extension\n");
        return 2;
    }
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    Window exposed = None;
    double exposedAt = 0;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == CreateNotify) {
            // Every new top-level window: its exposures and whatever is drawn into it, before it
            // can be mapped. Every drawing is reported, so none needs to be acknowledged.
            XSelectInput(d, e.xcreatewindow.window, ExposureMask | PropertyChangeMask);
            XDamageCreate(d, e.xcreatewindow.window, XDamageReportRawRectangles);
            XSync(d, False);
        } else if (e.type == Expose && exposed == None && titled(d, e.xexpose.window, argv[1])) {
            exposed = e.xexpose.window;
            exposedAt = now_ms() - start;
        } else if (e.type == damageEvent + XDamageNotify && exposed != None &&
                   reinterpret_cast<XDamageNotifyEvent *>(&e)->drawable == exposed) {
            // The server fills the background before it sends the Expose; this came after it.
            printf("%.1f %.1f\n", exposedAt, now_ms() - start);
            break;
        }
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(d);
    return 0;
}
