// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PageOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

PageOpener::~PageOpener()
{
    // xdg-open may still wait on the browser it started: it is ended, the browser stays.
    for (QProcess *opener : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        opener->disconnect(this);
        if (opener->state() != QProcess::NotRunning) {
            opener->kill();
            opener->waitForFinished(1000);
        }
    }
}

void PageOpener::open(const QUrl &page, const std::function<void()> &failed)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        if (!QDesktopServices::openUrl(page))
            failed();
        return;
    }
    auto *opener = new QProcess(this);
    // What the browser writes is not ours to keep.
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    connect(opener, &QProcess::finished, this, [opener, failed](int code, QProcess::ExitStatus status) {
        opener->deleteLater();
        // 1 to 4 are xdg-open's own: no browser, no such file, no tool, the browser refused.
        if (status == QProcess::NormalExit && code >= 1 && code <= 4)
            failed();
    });
    connect(opener, &QProcess::errorOccurred, this, [opener, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        opener->deleteLater();
        failed();
    });
    opener->start(xdgOpen, {page.toString(QUrl::FullyEncoded)});
}
