// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout: the money area, the splitter, the time readout, the strip and the status
// bar, and how they follow a resize, a drag of the splitter and the strip shown or hidden.
#include "settings/UserError.h"
#include "statusbar/SMBar.h"
#include "ui/NumberEdit.h"
#include "ui/Panel.h"
#include "ui/SplitterBar.h"
#include "ui/TForm1.h"
#include "ui/WindowMetrics.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <utility>

using namespace WindowMetrics;

int TForm1::moneyAreaHeight(int outerHeight, int splitPercent)
{
    const long long h = static_cast<long long>(outerHeight / 100) * splitPercent;
    return static_cast<int>(std::clamp<long long>(h, MinSizerHeight, 1 << 24));
}

int TForm1::outerHeight() const
{
    // Before the window is shown there is no frame yet: the client height stands for it.
    return isVisible() ? frameGeometry().height() : height();
}

void TForm1::setSizerHeight(int height)
{
    m_sizerHeight = std::max(height, MinSizerHeight);
    layoutChildren();
}

void TForm1::layoutChildren()
{
    if (stripShown())
        layoutStrip();
    if (m_placedFrame)
        applyMinimumSize(); // once placed: before, the frame is not known; may widen the window
    const int w = width();
    const int h = height();
    int sizerHeight = m_sizerHeight;
    if (stripShown()) {
        // While the strip is shown the money area gives way first, down to its least height, so the
        // time readout keeps the height it is fitted at as long as the window has it (one the screen
        // keeps small: less, down to its least); the minimum size keeps both.
        const int readouts =
            h - 2 * StatusBarMargin - StatusBarHeight - m_stripHeight - m_splitterHeight - 2 * HeaderHeight;
        const int time = std::clamp(readouts - MinReadoutHeight, MinReadoutHeight, FitLeastHeight);
        const int room = readouts + HeaderHeight - time;
        sizerHeight = std::max(HeaderHeight + MinReadoutHeight, std::min(sizerHeight, room));
    }
    int y = 0;
    if (!Sizer->isHidden()) {
        Sizer->setGeometry(0, 0, w, sizerHeight);
        y = sizerHeight;
    }
    pCostHeader->setGeometry(0, 0, w, HeaderHeight);
    pCost->setGeometry(0, HeaderHeight, w, std::max(MinReadoutHeight, sizerHeight - HeaderHeight));

    Splitter->setGeometry(0, y, w, m_splitterHeight);
    y += m_splitterHeight;
    pTimeHeader->setGeometry(0, y, w, HeaderHeight);
    y += HeaderHeight;
    // The logo keeps to the right edge of whichever header holds it, placed once that header has
    // its new width (in time-limit mode it is the time header, laid out after the money area).
    imgOrlaLogo->move(imgOrlaLogo->parentWidget()->width() - 5 - imgOrlaLogo->width(), 8);
    lbVersionshinweis->adjustSize();

    int bottom = h - StatusBarMargin - StatusBarHeight;
    SysBar->setGeometry(StatusBarMargin, bottom, w - 2 * StatusBarMargin, StatusBarHeight);
    bottom -= StatusBarMargin;
    if (stripShown()) {
        bottom -= m_stripHeight;
        Settings->setGeometry(0, bottom, w, m_stripHeight);
        Setup->setGeometry(SetupMargin, SetupMargin, std::max(150, w - 2 * SetupMargin),
                           m_stripHeight - 2 * SetupMargin - 2);
    }
    // The readout keeps its minimum and overlaps what lies below when the window is too small.
    pTime->setGeometry(0, y, w, std::max(MinReadoutHeight, bottom - y));
}

void TForm1::FormResize(QObject *)
{
    m_sizerHeight = moneyAreaHeight(outerHeight(), m_preferences.splitPercent());
    layoutChildren();
    ShowTimeReadout();
    ShowMoneyReadout();
}

void TForm1::SplitterMoved(QObject *)
{
    m_preferences.setSplitPercent(
        static_cast<std::int32_t>(static_cast<long long>(Sizer->height()) * 100 / outerHeight()));
    ShowTimeReadout();
    ShowMoneyReadout();
}

void TForm1::Konfiguration1Click(QObject *)
{
    ensureStrip();
    const bool byKey = std::exchange(m_stripByKey, false);
    if (!Settings->isHidden()) {
        hideStrip();
        setFocus();
        return;
    }
    m_sizeBeforeStrip = size();
    Settings->show();
    layoutChildren();
    ShowTimeReadout();
    ShowMoneyReadout(); // the money area may have given way to the strip
    if (byKey)
        edStunde->setFocus(Qt::ShortcutFocusReason); // from the keyboard, on into the first input
}

void TForm1::hideStrip()
{
    if (!stripShown())
        return;
    // Grown for the strip and left so, the window goes back to the size it had; one the user
    // resized meanwhile, or maximised, keeps its size. The grown size is known from the minimum
    // the strip asked for: the window manager may still be taking it when the strip was shown.
    const QSize grown = m_sizeBeforeStrip.expandedTo(minimumSize());
    const bool giveBack =
        m_sizeBeforeStrip.isValid() && size() == grown && !(windowState() & ~Qt::WindowActive);
    Settings->hide();
    layoutChildren();
    if (giveBack && size() != m_sizeBeforeStrip) {
        setMinimumSize(minimumSize().boundedTo(m_sizeBeforeStrip));
        resize(m_sizeBeforeStrip);
    }
    ShowTimeReadout();
    ShowMoneyReadout();
}

void TForm1::layoutStrip()
{
    // The strip keeps its arrangement: same rows, same order. A control takes at least its designed
    // size and as much as its text needs; a column moves right as far as an earlier one grew.
    auto need = [](QWidget *w, int width, int height) {
        return QSize(width, height).expandedTo(w->sizeHint());
    };
    auto place = [](QWidget *w, int x, int y, QSize size) {
        w->setGeometry(x, y, size.width(), size.height());
        return QRect(x, y, size.width(), size.height());
    };
    auto besideLabel = [](QSize label, const QRect &edit) {
        return edit.top() + (edit.height() - label.height()) / 2;
    };

    // Rate and budget: labels, then their inputs.
    const QSize label1 = need(Label1, 64, 13), budgetLabel = need(lbBudget, 38, 13);
    const QSize money = need(edStunde, 79, 21).expandedTo(need(edBudget, 79, 21));
    const int xEdits = std::max(73, 2 + std::max(label1.width(), budgetLabel.width()) + 7);
    const QRect rate = place(edStunde, xEdits, 11, money);
    const QRect budget = place(edBudget, xEdits, std::max(37, rate.bottom() + 5), money);
    place(Label1, 2, besideLabel(label1, rate), label1);
    place(lbBudget, 2, besideLabel(budgetLabel, budget), budgetLabel);

    // The three boxes of the limit modes, one under the other.
    const int xBoxes = std::max(168, rate.right() + 1 + 16);
    const QSize timer = need(ckTimer, 68, 17), reset = need(ckTimeReset, 68, 17),
                down = need(cbCountDown, 81, 17);
    const QRect timerBox = place(ckTimer, xBoxes, 13, timer);
    const QRect resetBox = place(ckTimeReset, xBoxes, std::max(31, timerBox.bottom() + 2), reset);
    const QRect downBox = place(cbCountDown, xBoxes, std::max(50, resetBox.bottom() + 2), down);

    // The time limit: "Alarm nach", then hours + minutes.
    const int xAlarm = std::max(286, xBoxes + std::max({timer.width(), reset.width(), down.width()}) + 12);
    const QSize alarm = need(AlarmLabel, 53, 13);
    const QRect alarmLabel = place(AlarmLabel, xAlarm, 14, alarm);
    const QSize hours = need(edStunden, 35, 21), minutes = need(edMinuten, 44, 21),
                plus = need(AlarmPlus, 8, 13);
    const int yLimit = std::max(37, alarmLabel.bottom() + 1 + 10);
    const QRect hoursEdit = place(edStunden, xAlarm, yLimit, hours.expandedTo(QSize(0, minutes.height())));
    const QRect plusLabel = place(AlarmPlus, hoursEdit.right() + 1 + 6, besideLabel(plus, hoursEdit), plus);
    const QRect minutesEdit =
        place(edMinuten, plusLabel.right() + 1 + 6, yLimit, minutes.expandedTo(QSize(0, hours.height())));

    // Attendees beside the rate and budget, the warning beside the time limit.
    const int yThird = std::max({63, budget.bottom() + 1 + 5, downBox.bottom() + 1 + 3});
    const QSize attendeesLabel = need(lbTeilnehmer, 64, 13);
    const int xAttendees = std::max(xEdits, 2 + attendeesLabel.width() + 7);
    const QRect attendees = place(edTeilnehmer, xAttendees, yThird, need(edTeilnehmer, 79, 21));
    place(lbTeilnehmer, 2, besideLabel(attendeesLabel, attendees), attendeesLabel);
    const QSize warningLabelSize = need(lbVorwarnung, 68, 13);
    const int xWarning = std::max(xAlarm, xBoxes + warningLabelSize.width() + 6);
    const QRect warning = place(edVorwarnung, xWarning, yThird, need(edVorwarnung, 44, 21));
    place(lbVorwarnung, xBoxes, besideLabel(warningLabelSize, warning), warningLabelSize);

    // The bottom row, under everything above it.
    const int above =
        std::max({attendees.bottom(), warning.bottom(), minutesEdit.bottom(), hoursEdit.bottom()});
    const int yBottom = std::max(76, above + 1 + 3);
    const QRect closer = place(cbCloser, 2, yBottom, need(cbCloser, 129, 17));
    const QRect click =
        place(cbClickstart, std::max(137, closer.right() + 1 + 6), yBottom, need(cbClickstart, 136, 17));
    const QSize rolesSize = btRollen->sizeHint();
    const QRect roles = place(btRollen, click.right() + 1 + 12, click.top() + (click.height() - rolesSize.height()) / 2,
                              rolesSize);

    const int setupHeight = std::max(SetupHeight, std::max({closer.bottom(), click.bottom(), roles.bottom()}) + 1 + 3);
    m_stripHeight = setupHeight + 2 * SetupMargin + 2;
    // Wide enough for the rightmost control and a margin as wide as the left one.
    const int right = std::max({minutesEdit.right(), click.right(), roles.right(), downBox.right(),
                                resetBox.right(), warning.right(), attendees.right()});
    m_stripWidth = right + 1 + 2 + 2 * SetupMargin;
}

void TForm1::applyMinimumSize()
{
    // The 410 x 410 minimum is of the outer window; the strip, while shown, may need more width.
    const QMargins frame = m_placedFrame.value_or(QMargins());
    QSize least(MinOuterWidth - frame.left() - frame.right(), MinOuterHeight - frame.top() - frame.bottom());
    if (stripShown()) {
        // Both readouts fitted above the strip: a window too small for it grows, within the screen.
        const int money = Sizer->isHidden() ? 0 : HeaderHeight + FitLeastHeight + m_splitterHeight;
        int height =
            money + HeaderHeight + FitLeastHeight + m_stripHeight + 2 * StatusBarMargin + StatusBarHeight;
        if (const QScreen *s = screen())
            height = std::min(height, s->availableGeometry().height() - frame.top() - frame.bottom());
        least = least.expandedTo(QSize(m_stripWidth, height));
    }
    if (least != minimumSize())
        setMinimumSize(least);
}
