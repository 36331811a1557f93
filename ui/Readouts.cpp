// What the window shows of the meter: the two readouts with a font fitted anew on every call, the
// two looks, the boxes, and the inputs and placement of the mode in force.
#include "meter/MeterTexts.h"
#include "resources/Texts.h"
#include "ui/FitReadout.h"
#include "ui/NumberEdit.h"
#include "ui/Panel.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

QString TForm1::MoneyText() const
{
    return Meter.moneyText(m_locale);
}

QString TForm1::RemainingTimeText() const
{
    return Meter.remainingTimeText(m_locale);
}

void TForm1::ReloadMeter()
{
    Meter.reload();
    RefreshReadouts();
}

void TForm1::SaveMeter()
{
    Meter.save();
}

void TForm1::ResetMeter()
{
    struct ShowAfter
    {
        TForm1 *form;
        ~ShowAfter()
        {
            form->RefreshReadouts();
            form->showLook();
        }
    } show{this};
    Meter.reset();
}

void TForm1::FitReadout(const QString &text, TPanel *panel)
{
    const QFont measuring = font(); // the window's regular face
    // The loop's result, found from where this panel's last fit ended.
    const Fit::Result r = Fit::fitSearched(
        panel->width(), panel->height(), Meter.timeLimitMode(),
        [&](int height) { return Fit::textWidth(measuring, height, text); }, m_fitHints[panel]);
    panel->setFont(Fit::fontForHeight(m_readoutFont, r.height));
    panel->setCaption(text);
}

void TForm1::ShowMoneyReadout()
{
    FitReadout(MoneyText(), pCost);
}

void TForm1::ShowTimeReadout()
{
    FitReadout(RemainingTimeText(), pTime);
}

void TForm1::RefreshReadouts()
{
    ShowMoneyReadout();
    ShowTimeReadout();
}

namespace {

QColor menuColor()
{
    return QApplication::palette("QMenu").color(QPalette::Window);
}
QColor menuTextColor()
{
    return QApplication::palette("QMenu").color(QPalette::WindowText);
}

} // namespace

void TForm1::SetNormalLook()
{
    for (TPanel *readout : {pCost, pTime}) {
        readout->setFontColor(menuTextColor());
        readout->setColor(menuColor());
    }
    const bool down = Meter.choices().countDown;
    pCostHeader->setCaption(down ? Texts::headerRemainingBudget : Texts::headerCost);
    pTimeHeader->setCaption(down ? Texts::headerRemainingTime : Texts::headerDuration);
}

void TForm1::SetOverrunLook()
{
    for (TPanel *readout : {pCost, pTime}) {
        readout->setFontColor(menuColor());
        readout->setColor(menuTextColor());
    }
    pCostHeader->setCaption(Texts::headerBudgetExceeded);
    pTimeHeader->setCaption(Texts::headerTimeExceeded);
}

void TForm1::showLook()
{
    if (Meter.state().alarmState != AlarmNone)
        SetOverrunLook();
    else
        SetNormalLook();
}

void TForm1::showInputs()
{
    const MeterState &s = Meter.state();
    edStunde->setValue(Currency::toUnits(s.hourlyRate));
    edBudget->setValue(Meter.choices().budget);
    edStunden->setValue(s.alarmHours);
    edMinuten->setValue(s.alarmMinutes);
}

void TForm1::showChoices()
{
    const MeterChoices &c = Meter.choices();
    const std::pair<QCheckBox *, bool> boxes[] = {{ckTimer, c.timeLimit},
                                                  {ckTimeReset, c.timeReset},
                                                  {cbCountDown, c.countDown},
                                                  {cbCloser, c.trayClose},
                                                  {cbClickstart, c.clickstart}};
    for (const auto &[box, checked] : boxes) {
        const QSignalBlocker quiet(box);
        box->setChecked(checked);
    }
    showLimitMode();
    showLook();
}

void TForm1::showLimitMode()
{
    if (!Meter.modeApplied())
        return;
    const bool timeLimit = Meter.appliedMode();
    for (QWidget *w :
         std::initializer_list<QWidget *>{ckTimeReset, AlarmLabel, edStunden, edMinuten, AlarmPlus})
        w->setEnabled(timeLimit);
    for (QWidget *w : std::initializer_list<QWidget *>{lbBudget, edBudget})
        w->setEnabled(!timeLimit);

    if (timeLimit) {
        moveHeaderMarks(pTimeHeader);
        m_splitterHeight = 0;
        Sizer->hide();
    } else {
        m_splitterHeight = SplitterHeight;
        moveHeaderMarks(pCostHeader);
        Sizer->show();
    }
    layoutChildren();
}

void TForm1::moveHeaderMarks(TPanel *header)
{
    for (QWidget *w : std::initializer_list<QWidget *>{imgOrlaLogo, lbVersionshinweis}) {
        if (w->parentWidget() == header)
            continue;
        const QPoint at = w->pos();
        w->setParent(header);
        w->move(at);
        w->show();
    }
}
