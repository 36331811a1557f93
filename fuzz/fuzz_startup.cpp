// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a settings file, through the real start: the window made offscreen on it, shown,
// resized and painted. Nothing may crash, hang or leak, and the window must come up with readouts.
#include "tests/window/WindowParts.h"
#include "ui/Panel.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMessageBox>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString settingsPath()
{
    static const QString path = [] {
        QByteArray base = QDir::tempPath().toLocal8Bit() + "/tarvo-fuzz-start-XXXXXX";
        if (::access("/dev/shm", W_OK) == 0)
            base = "/dev/shm/tarvo-fuzz-start-XXXXXX";
        return QString::fromLocal8Bit(::mkdtemp(base.data())) + QStringLiteral("/tarvo.ini");
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 1);
    static int argc = 1;
    static char name[] = "fuzz_startup";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = settingsPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    {
        TForm1 form(path);
        form.show();
        form.Konfiguration1Click(nullptr);
        form.resize(900, 700);
        form.timerTimer(nullptr);
        if (form.grab().isNull() || parts(form).pCost->Caption().isEmpty())
            std::abort();
        form.resize(410, 410);
        form.grab();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(w))
                delete w;
        }
    }
    QFile::remove(path);
    return 0;
}
