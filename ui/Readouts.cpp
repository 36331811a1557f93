// How the texts reach the readouts: a font fitted anew on every call, and the two looks.
#include "resources/Texts.h"
#include "ui/FitReadout.h"
#include "ui/Panel.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QCheckBox>

void TForm1::FitReadout(const QString &text, TPanel *panel)
{
    const QFont measuring = font(); // the window's regular face
    // The loop's result, found from where this panel's last fit ended.
    const Fit::Result r = Fit::fitSearched(
        panel->width(), panel->height(), timeLimitMode(),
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
    const bool down = cbCountDown->isChecked();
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
