// SPDX-License-Identifier: GPL-3.0-or-later
// The start: the version label, and the meter read from the settings file, which the window shows
// as a waiting meter. A write error ends the reading there; the controls still show what was read.
#include "resources/Texts.h"
#include "ui/ErrorReport.h"
#include "ui/MeterDisplay.h"
#include "ui/TForm1.h"

#include <QScopeGuard>

#ifndef TARVO_VERSION_NUMBER
#error "TARVO_VERSION_NUMBER is set by the build"
#endif

void TForm1::FormCreate(QObject *)
{
    m_display->setVersion(Texts::versionFormat.arg(m_locale.toString(TARVO_VERSION_NUMBER, 'f', 2)));

    // What was read the meter announces, also when the start could not store it.
    const auto placeSplit = qScopeGuard([this] { m_display->splitAt(m_preferences.splitPercent()); });
    try {
        // The window's own settings are read where the sequence reads them, in its replacement.
        Meter.startUp([this] { m_preferences.readAtStart(); });
    } catch (...) {
        // The sequence ends here: the inputs and the boxes show what was read; the readouts and
        // the status text are left to the first layout.
        showInputs();
        showChoices();
        applyOnTop();
        throw;
    }
    applyOnTop();
    Meter.livePreferences().readAtStart();
    // A settings file that is no file to read (a FIFO, a device, more than a mebibyte) is left
    // alone: the meter starts from the defaults, and the user hears of it once.
    if (!Meter.settingsFile().readable())
        ErrorReport::show(this, Texts::cannotRead.arg(Meter.settingsFile().FileName()));
}
