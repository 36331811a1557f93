#include "app/CommandLine.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef TARVO_VERSION_TEXT
#define TARVO_VERSION_TEXT "2.51"
#endif

namespace CommandLine {

namespace {

const char *env(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// A display Qt can use: the offscreen platform needs none; otherwise an X display that answers,
// or a Wayland one.
bool displayReachable(const char **why)
{
    const char *platform = env("QT_QPA_PLATFORM");
    if (platform && std::strncmp(platform, "xcb", 3) != 0 && std::strncmp(platform, "wayland", 7) != 0)
        return true;
    if (env("WAYLAND_DISPLAY") && (!platform || std::strncmp(platform, "wayland", 7) == 0))
        return true;
    if (!env("DISPLAY")) {
        *why = "keine Anzeige gefunden (DISPLAY ist nicht gesetzt)";
        return false;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        *why = "die Anzeige ist nicht erreichbar";
        return false;
    }
    XCloseDisplay(display);
    return true;
}

} // namespace

std::optional<int> handle(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Tarvo %s\n", TARVO_VERSION_TEXT);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Aufruf: tarvo [--help] [--version]\n"
                        "Tarvo misst die laufenden Kosten von allem, was nach Stunden abgerechnet wird.\n"
                        "Bedienung: Rechtsklick ins Fenster; Anleitung: Klick auf das Logo.\n");
            return 0;
        }
    }
    const char *why = nullptr;
    if (!displayReachable(&why)) {
        const char *display = env("DISPLAY");
        std::fprintf(stderr, "tarvo: %s%s%s%s; Tarvo braucht eine grafische Oberfläche.\n", why,
                     display ? " (DISPLAY=" : "", display ? display : "", display ? ")" : "");
        return 1;
    }
    return std::nullopt;
}

} // namespace CommandLine
