// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the status bar's key status cell, as read from the display's keyboard indicators.
#include "statusbar/SMBar.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TSystembar bar;
    bar.setPanelModes({pmKeyStatus});
    std::printf("[%s]\n", qPrintable(bar.panelTexts()[pmKeyStatus]));
    return 0;
}
