// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SecondScreenView.h"

#include "meter/MeterReadouts.h"
#include "ui/SecondScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Opens and closes a single SecondScreen and stores that choice. setOpen picks the screen, stores,
// and only then makes or deletes the window, so an exception while storing leaves the window
// untouched. Once made, the window follows the feed directly, and its wish to close is only passed
// on as closeAsked.
SecondScreenView::SecondScreenView(const MeterReadoutsFeed &readouts, LivePreferences &preferences,
                                   const QFont &readoutFont, QWidget *window)
    : QObject(window), m_readouts(readouts), m_preferences(preferences), m_readoutFont(readoutFont), m_window(window)
{
}

SecondScreenView::~SecondScreenView()
{
    delete m_screen;
}

SecondScreen *SecondScreenView::screen() const
{
    return m_screen;
}

void SecondScreenView::setOpen(bool open)
{
    QScreen *screen = nullptr;
    if (open) {
        // The screen the window is not on; with one screen, that one (beside the window is all
        // there is).
        QScreen *own = m_window->screen();
        const QList<QScreen *> screens = QGuiApplication::screens();
        for (QScreen *s : screens) {
            // A stored name counts only while that screen is connected and is not the window's
            // own.
            if (s->name() == m_preferences.choices().secondScreenName && s != own)
                screen = s;
        }
        for (QScreen *s : screens) {
            if (!screen && s != own)
                screen = s;
        }
        if (!screen)
            screen = own ? own : QGuiApplication::primaryScreen();
    }
    LivePreferences::Choices c = m_preferences.choices();
    c.secondScreen = open;
    // Closing leaves the stored name alone, so the next opening can find the same screen again.
    if (screen)
        c.secondScreenName = screen->name();
    m_preferences.set(c);

    if (!open) {
        delete m_screen;
        return;
    }
    if (!m_screen) {
        m_screen = new SecondScreen(m_readoutFont, m_window);
        connect(m_screen, &SecondScreen::closeAsked, this, &SecondScreenView::closeAsked);
        // Filled by hand first, since the feed's signal brings only later changes.
        m_screen->showReadouts(m_readouts.current());
        connect(&m_readouts, &MeterReadoutsFeed::changed, m_screen, &SecondScreen::showReadouts);
    }
    // Also reached when the window is already open, which then moves to the chosen screen.
    m_screen->placeOn(screen);
}
