// SPDX-License-Identifier: GPL-3.0-or-later
// The program body: the single-instance guard first, then the window and its event loop. Every
// ordinary end saves the meter: Beenden, closing the window, the session ending, and SIGTERM,
// SIGINT or SIGHUP.
#include "app/CommandLine.h"
#include "app/EndSignals.h"
#include "app/InstanceGuard.h"
#include "app/QtTranslations.h"
#include "bus/BusNames.h"
#include "meter/AlarmSound.h"
#include "meter/LanguagePreferences.h"
#include "meter/MeterStore.h"
#include "resources/Texts.h"
#include "settings/IniFile.h"
#include "settings/SettingsPath.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QLocale>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (const auto code = CommandLine::handle(argc, argv))
        return *code;

    // Before anything else: the marker is machine-wide and dies with this process.
    const InstanceLock instance(InstanceGuard::Name);

    // Qt's shared-memory images make each repaint of a window wait on a round trip to the X
    // server, until it has read the last one: hidden, the notification area's icon would wake the
    // program twice per picture. The few pixels a second the readouts change go as well by the
    // socket. Qt takes the variable set to any value as "off": 0 asks for them after all.
    if (qgetenv("QT_XCB_NO_MITSHM") == "0")
        qunsetenv("QT_XCB_NO_MITSHM");
    else if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");

    // Arguments change nothing, Qt's own included.
    int qtArgc = 1;
    CommandLine::reportUnreachableDisplay(true);
    QApplication app(qtArgc, argv);
    CommandLine::reportUnreachableDisplay(false);
    // The texts in the chosen language from the first one shown, Qt's own too ("Strg+A", the
    // dialogs' buttons).
    const QString settingsPath = SettingsPath::forProgram(QCoreApplication::applicationFilePath());
    QtTranslations::load(LanguagePreferences::locale(
        LanguagePreferences::install(LanguagePreferences::readFrom(settingsPath))));
    // The name panels show for the notification-area icon; the desktop file names the launcher and,
    // on Wayland, the window's application.
    QApplication::setApplicationName(QStringLiteral("Tarvo"));
    QGuiApplication::setDesktopFileName(BusNames::Program);

    // Before the display name is set: it would be added to the message box's title.
    if (InstanceGuard::refuseSecondCopy(instance))
        return 0;
    QApplication::setApplicationDisplayName(Texts::applicationTitle);

    EndSignals::catchThem();
    TIniFile::removeStaleTemporaries(settingsPath);
    TIniFile::removeStaleTemporaries(MeterStore::sidePath(settingsPath));
    TForm1 form(settingsPath);

    EndSignals::deliverTo(&form, [&form] {
        // A signal is a demand to end: save what can be saved, then end in any case.
        try {
            form.SaveMeter();
        } catch (const SettingsWriteError &error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        }
        QCoreApplication::exit(0);
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager &) { form.guarded([&form] { form.SaveMeter(true); }); });

    // A second copy's knock brings this one to the front.
    if (instance.socket() >= 0) {
        auto *knocks = new QSocketNotifier(instance.socket(), QSocketNotifier::Read, &app);
        QObject::connect(knocks, &QSocketNotifier::activated, &form, [&form, &instance] {
            if (instance.takeKnock())
                form.runCommand(MeterCommand::Show);
        });
    }

    form.show();
    // The views away from the window, once the window is up.
    QTimer::singleShot(0, &form, [&form] {
        form.startLiveViews();
        if (CommandLine::startMeterAsked())
            form.runCommand(MeterCommand::Start);
        if (!CommandLine::calendarAsked().isEmpty())
            form.openCalendar(CommandLine::calendarAsked());
    });
    const int code = app.exec();
    // A detached alarm thread may still be playing; end without unwinding under it.
    if (alarmSoundPlaying()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
