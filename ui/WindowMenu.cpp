// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowMenu.h"

#include "caldav/CalendarServerTexts.h"
#include "resources/Texts.h"
#include "ui/LanguageMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QWidget>

#include <utility>

// Builds the window's menu and its key-only actions, and turns their triggering into the signal
// chosen() with an item and the action as sender. What a choice does is left to the receiver,
// which reports the resulting state back through the show methods so that the check marks match
// it. The menu key is the exception: it opens the menu here, at the focused control.
WindowMenu::WindowMenu(QWidget *window) : QObject(window), m_window(window)
{
    Menu = new QMenu(window);
    Menu->setObjectName(QStringLiteral("Menu"));
    // Shared by menu entries and actions without an entry. An empty key sequence, as some entries
    // pass, binds no key.
    auto key = [this](QAction *a, const char *name, QList<QKeySequence> keys, Item chosenItem) {
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        m_window->addAction(a); // the shortcuts work wherever the focus is in the window
        connect(a, &QAction::triggered, this, [this, chosenItem, a] { Q_EMIT chosen(chosenItem, a); });
        return a;
    };
    auto item = [this, key](const QString &caption, const char *name, QKeySequence shortcut,
                            Item chosenItem) {
        return key(Menu->addAction(caption), name, {shortcut}, chosenItem);
    };
    item(Texts::menuStart, "Start1", QKeySequence(Qt::CTRL | Qt::Key_A), Start);
    item(Texts::menuWait, "Stop1", QKeySequence(Qt::CTRL | Qt::Key_W), Stop);
    Menu->addSeparator()->setObjectName(QStringLiteral("N1"));
    Konfiguration1 =
        item(Texts::menuConfiguration, "Konfiguration1", QKeySequence(Qt::CTRL | Qt::Key_K), Configuration);
    // The filter sees the shortcut event before the action handles it, so m_byKey is already set
    // when chosen() goes out.
    Konfiguration1->installEventFilter(this); // to tell its key from a click
    item(Texts::menuRestart, "Neustart1", QKeySequence(Qt::CTRL | Qt::Key_N), Restart);
    item(Texts::menuHistory, "Verlauf1", QKeySequence(Qt::CTRL | Qt::Key_H), History);
    item(Texts::menuCalendar, "Termin1", QKeySequence(Qt::CTRL | Qt::Key_O), Calendar);
    item(Texts::calendarServerMenu, "Kalender1", QKeySequence(), CalendarServer);
    Menu->addSeparator()->setObjectName(QStringLiteral("N4"));
    Vollbild1 = item(Texts::menuFullScreen, "Vollbild1", QKeySequence(Qt::Key_F11), FullScreen);
    // Triggering a checkable action flips its mark before the signal, so a receiver reads the new
    // wish, not the old state.
    Vollbild1->setCheckable(true);
    Vordergrund1 = item(Texts::menuOnTop, "Vordergrund1", QKeySequence(), OnTop);
    Vordergrund1->setCheckable(true);
    ZweiteAnzeige1 = item(Texts::menuSecondScreen, "ZweiteAnzeige1", QKeySequence(Qt::Key_F12), SecondScreen);
    ZweiteAnzeige1->setCheckable(true);
    item(Texts::menuLiveView, "LiveAnsicht1", QKeySequence(), LiveView);
    Sprache1 = Menu->addMenu(Texts::menuLanguage);
    Sprache1->setObjectName(QStringLiteral("Sprache1"));
    Sprache1->menuAction()->setObjectName(QStringLiteral("Sprache1Item"));
    // A group is exclusive by default: checking one language unchecks the one before.
    auto *languages = new QActionGroup(Sprache1);
    for (const auto &[choice, name, caption] : LanguageMenu::items) {
        QAction *a = Sprache1->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setData(LanguagePreferences::toText(choice)); // the stored form
        languages->addAction(a);
        // The languages share one item; the receiver tells them apart by the data of the action
        // sent along.
        connect(a, &QAction::triggered, this, [this, a] { Q_EMIT chosen(Language, a); });
    }
    item(Texts::menuPreferences, "Einstellungen1", QKeySequence(), Preferences);
    Menu->addSeparator()->setObjectName(QStringLiteral("N2"));
    item(Texts::menuQuit, "Beenden1", QKeySequence(Qt::CTRL | Qt::Key_Q), Quit);

    // Added to the window but not to the menu, so it is reached by its key alone.
    key(new QAction(window), "Hilfe1", {QKeySequence(Qt::Key_F1)}, Help);
    VollbildAus1 = key(new QAction(window), "VollbildAus1", {QKeySequence(Qt::Key_Escape)}, LeaveFullScreen);
    VollbildAus1->setEnabled(false); // only while full screen: elsewhere Esc is the inputs'
    auto *menuKey = new QAction(window);
    menuKey->setObjectName(QStringLiteral("Menutaste1"));
    menuKey->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    menuKey->setShortcutContext(Qt::WindowShortcut);
    window->addAction(menuKey);
    connect(menuKey, &QAction::triggered, this, [this] {
        // At the control with the focus, as a keyboard opens a context menu.
        QWidget *focus = m_window->focusWidget();
        // Falls back to the window's centre when no child has the focus.
        const QWidget *at = focus && m_window->isAncestorOf(focus) ? focus : m_window;
        popup(at->mapToGlobal(at->rect().center()));
    });
}

bool WindowMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Konfiguration1 && event->type() == QEvent::Shortcut)
        m_byKey = true;
    // Passed on, not consumed: the shortcut must still trigger the action.
    return QObject::eventFilter(watched, event);
}

void WindowMenu::popup(const QPoint &at)
{
    Menu->popup(at);
}

void WindowMenu::showFullScreen(bool on)
{
    // setChecked() does not emit triggered(), so showing a state sends no chosen() and cannot loop
    // back to the receiver.
    Vollbild1->setChecked(on);
    VollbildAus1->setEnabled(on);
}

void WindowMenu::showOnTop(bool on)
{
    Vordergrund1->setChecked(on);
}

bool WindowMenu::onTopChecked() const
{
    return Vordergrund1->isChecked();
}

void WindowMenu::showSecondScreen(bool open)
{
    ZweiteAnzeige1->setChecked(open);
}

bool WindowMenu::takeByKey()
{
    // Reading clears the mark, so one key press counts once: a second call gives false, and a
    // later click is not taken for the key.
    return std::exchange(m_byKey, false);
}

void WindowMenu::showLanguage(LanguagePreferences::Choice choice)
{
    const QString stored = LanguagePreferences::toText(choice);
    // Compares stored forms, the same text the constructor put into the data. If none matches, no
    // language stays checked.
    for (QAction *a : Sprache1->actions())
        a->setChecked(a->data().toString() == stored);
}
