// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PageOpener.h"

#include "resources/Texts.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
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

QUrl PageOpener::manual(const QString &programDir)
{
    // This program's own manual first: beside it in its build folder, or where its package or an
    // unpacked tree put it relative to it.
    const QDir program(programDir);
    const QString manual = Texts::manualFile;
    for (const QString &candidate :
         {QStringLiteral("doc/") + manual, QStringLiteral("../share/doc/tarvo/") + manual}) {
        if (QFileInfo::exists(program.filePath(candidate)))
            return QUrl::fromLocalFile(QFileInfo(program.filePath(candidate)).canonicalFilePath());
    }
    // The build's address: a web page, or the manual where it was to be installed.
    const QUrl page(QStringLiteral(TARVO_WEB_PAGE));
    if (!page.isLocalFile() || QFileInfo::exists(page.toLocalFile()))
        return page;
    // A program on its own: the copy built into it, written out once to a folder of the user's.
    static QTemporaryDir folder;
    const QString copy = folder.filePath(manual);
    if (folder.isValid() && QDir().mkpath(QFileInfo(copy).path()) &&
        (QFileInfo::exists(copy) || QFile::copy(QStringLiteral(":/tarvo/") + manual, copy)))
        return QUrl::fromLocalFile(copy);
    return page;
}
