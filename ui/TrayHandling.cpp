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

#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>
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
    return PageOpener::manual(programDir);
}

void TForm1::imgOrlaLogoClick(QObject *)
{
    const QUrl page = webPage();
    if (!m_pageOpener)
        m_pageOpener = new PageOpener(this);
    m_pageOpener->open(
        page, [this, page] { ErrorReport::show(this, Texts::noBrowser.arg(page.toDisplayString())); });
}
