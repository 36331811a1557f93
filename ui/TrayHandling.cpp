// SPDX-License-Identifier: GPL-3.0-or-later
// The window shown, and in the notification area: minimise (and close, with "Schließen in den
// Tray") hide it there, a click on the icon brings it back. The window for a room: full screen,
// above the others. And the logo's web link.
#include "resources/Texts.h"
#include "ui/ErrorReport.h"
#include "ui/PageOpener.h"
#include "ui/TForm1.h"
#include "ui/TrayPresence.h"
#include "ui/WindowMenu.h"
#include "ui/WindowPlacer.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QWindowStateChangeEvent>

void TForm1::hideInTray()
{
    m_tray->hideWindow();
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_tray->withdrawOverrunNotice(); // the window itself says it now
    // The readouts were left alone while the window was hidden: its first paint shows the run now.
    RefreshReadouts();
    m_placer->shown();
}

void TForm1::TrayClick(QObject *)
{
    bringToFront();
}

void TForm1::bringToFront()
{
    m_tray->bringBack();
}

void TForm1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_tray->withdrawOverrunNotice();
    if (event->type() == QEvent::WindowStateChange) {
        m_menu->showFullScreen(isFullScreen());
        if (!isMinimized())
            RefreshReadouts(); // left alone while minimised
    }
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    // Without a notification area the window minimises as usual.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // Not minimised after all: into the notification area, to come back in the state it had.
    // Done after this event, so the window system has settled the minimising first.
    const Qt::WindowStates before =
        static_cast<QWindowStateChangeEvent *>(event)->oldState() & ~Qt::WindowMinimized;
    QTimer::singleShot(0, this, [this, before] { guarded([this, before] { m_tray->hideWindow(before); }); });
}

void TForm1::Vollbild1Click(QObject *)
{
    m_placer->toggleFullScreen();
    m_menu->showFullScreen(isFullScreen());
}

void TForm1::Vordergrund1Click(QObject *)
{
    const auto showAfter = qScopeGuard([this] { applyOnTop(); }); // the stored choice, also on failure
    m_preferences.setOnTop(m_menu->onTopChecked());
}

void TForm1::applyOnTop()
{
    const bool onTop = m_preferences.onTop();
    m_menu->showOnTop(onTop);
    m_placer->keepOnTop(onTop);
}

QUrl TForm1::webPage(const QString &programDir)
{
    // This program's own manual first: beside it in its build folder, or where its package or an
    // unpacked tree put it relative to it.
    const QDir program(programDir);
    for (const QString &candidate :
         {QStringLiteral("doc/index.html"), QStringLiteral("../share/doc/tarvo/index.html")}) {
        if (QFileInfo::exists(program.filePath(candidate)))
            return QUrl::fromLocalFile(QFileInfo(program.filePath(candidate)).canonicalFilePath());
    }
    // The build's address: a web page, or the manual where it was to be installed.
    const QUrl page(QStringLiteral(TARVO_WEB_PAGE));
    if (!page.isLocalFile() || QFileInfo::exists(page.toLocalFile()))
        return page;
    // A program on its own: the copy built into it, written out once to a folder of the user's.
    static QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("index.html"));
    if (folder.isValid() &&
        (QFileInfo::exists(copy) || QFile::copy(QStringLiteral(":/tarvo/index.html"), copy)))
        return QUrl::fromLocalFile(copy);
    return page;
}

void TForm1::imgOrlaLogoClick(QObject *)
{
    const QUrl page = webPage();
    if (!m_pageOpener)
        m_pageOpener = new PageOpener(this);
    m_pageOpener->open(
        page, [this, page] { ErrorReport::show(this, Texts::noBrowser.arg(page.toDisplayString())); });
}
