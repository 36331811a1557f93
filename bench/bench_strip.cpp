// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration strip made on the first Ctrl+K: the window's construction without it, the
// first Ctrl+K (the strip made, laid out and painted) against a later one, in milliseconds.
//   bench_strip [RUNS=20]   (QT_QPA_PLATFORM as set, offscreen by default)
#include "ui/TForm1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

namespace {

double msSince(const QElapsedTimer &t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Ctrl+K and the window painted with what it did.
double ctrlK(TForm1 &form)
{
    QElapsedTimer t;
    t.start();
    QTest::keyClick(&form, Qt::Key_K, Qt::ControlModifier);
    form.repaint();
    return msSince(t);
}

void print(const char *name, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-52s median %6.2f ms   (%.2f to %.2f)\n", name, ms[ms.size() / 2], ms.front(), ms.back());
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's note at each window shown is no figure.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::vector<double> made, first, again;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir dir;
        QElapsedTimer t;
        t.start();
        TForm1 form(dir.filePath(QStringLiteral("tarvo.ini")));
        made.push_back(msSince(t));
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return 1;
        form.activateWindow();
        (void)QTest::qWaitForWindowActive(&form);
        first.push_back(ctrlK(form));
        ctrlK(form); // hidden again
        again.push_back(ctrlK(form));
    }
    std::printf("%d windows:\n", runs);
    print("the window made, without the strip", made);
    print("the first Ctrl+K: the strip made, shown, painted", first);
    print("a later Ctrl+K: the strip shown, painted", again);
    return 0;
}
