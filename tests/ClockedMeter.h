// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A meter over a settings file in a temporary folder, on a clock the test moves a second at a
// time; its stretches go into the history beside the file. No window.
#include "SettingsFixture.h"
#include "history/HistoryStore.h"
#include "meter/MeterRun.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

struct ClockedMeter
{
    QTemporaryDir dir;
    QString path;
    QDateTime now;
    std::unique_ptr<MeterRun> meter;

    ClockedMeter(const QByteArray &content, const QDateTime &start) : now(start)
    {
        path = dir.filePath(QStringLiteral("tarvo.ini"));
        SettingsFixture::writeFile(path, content);
        startMeter();
    }
    // A start of the program over the same file, at the clock's time.
    void startMeter()
    {
        meter = std::make_unique<MeterRun>(path, QLocale());
        meter->setTimeSource([this] { return now; });
        meter->startUp();
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            now = now.addSecs(1);
            meter->tick();
        }
    }
    QByteArray file() const { return SettingsFixture::readFile(path); }
    QVector<RunRecord> rows() const { return HistoryStore(HistoryStore::besideSettings(path)).runs(); }
};
