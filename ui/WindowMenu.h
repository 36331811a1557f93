// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/LanguagePreferences.h"

#include <QObject>

class QAction;
class QMenu;
class QPoint;
class QWidget;

// The window's context menu ("Menu") and its keys: each item and its shortcut, working wherever
// the focus is in the window, and the keys without an item (F1, Esc out of full screen, the menu
// key). A chosen item goes out as a signal for the window's own handler; the menu shows the
// states the window tells it (full screen, above the others, the second screen) and runs nothing.
class WindowMenu : public QObject
{
    Q_OBJECT
  public:
    // In the menu's order, then the keys without an item.
    enum Item {
        Start,
        Stop,
        Configuration,
        Restart,
        History,
        Calendar,
        CalendarServer,
        FullScreen,
        OnTop,
        SecondScreen,
        LiveView,
        Language,
        Preferences,
        Quit,
        Help,
        LeaveFullScreen
    };
    Q_ENUM(Item)

    explicit WindowMenu(QWidget *window);

    void popup(const QPoint &at);
    void showFullScreen(bool on);
    void showOnTop(bool on);
    bool onTopChecked() const;
    void showSecondScreen(bool open);
    // The texts' language checked as stored; the item chosen carries its stored form.
    void showLanguage(LanguagePreferences::Choice choice);
    // Whether the strip's item was reached by its key rather than a click; asked once per choice.
    bool takeByKey();

  Q_SIGNALS:
    void chosen(WindowMenu::Item item, QObject *sender);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *m_window;
    bool m_byKey = false; // the strip's shortcut, not the menu, is opening it

    // Components, named as in the window's design; tests find them by these object names.
    QMenu *Menu = nullptr;
    QAction *Konfiguration1 = nullptr;
    QAction *Vollbild1 = nullptr;
    QAction *Vordergrund1 = nullptr;
    QAction *ZweiteAnzeige1 = nullptr;
    QAction *VollbildAus1 = nullptr;
    QMenu *Sprache1 = nullptr;
};
