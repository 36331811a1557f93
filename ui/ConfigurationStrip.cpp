// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ConfigurationStrip.h"

#include "meter/CurrencyCodes.h"
#include "meter/MeterRun.h"
#include "meter/MeterTexts.h"
#include "meter/StoredMoney.h"
#include "meter/WindowPreferences.h"
#include "resources/Texts.h"
#include "ui/NumberEdit.h"
#include "ui/WindowMetrics.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

using namespace WindowMetrics;

// Builds the meter's settings strip, lays it out for the current font, and keeps what it shows in
// step with the meter. Data runs in two directions: showInputs(), showBoxes() and
// showLimitInputs() copy the meter's and the preferences' state into the controls, while a control
// that is left or clicked emits changed(), whose receiver reads the entry back through value() or
// checked(). The Control enum ties these together, since its numbers serve as indices into
// numberEdits() and boxes(). arrange() works out positions and the needed size, and place() then
// applies that height, so arrange() comes first.
ConfigurationStrip::ConfigurationStrip(const MeterRun &meter, const WindowPreferences &preferences,
                                       const QLocale &locale, QWidget *window)
    : TPanel(window), m_meter(meter), m_preferences(preferences), m_locale(locale)
{
    setObjectName(QStringLiteral("Settings"));
    // A child widget appears along with its parent unless it was hidden explicitly, so this keeps
    // the strip closed when the window is first shown.
    hide();
    Setup = new TPanel(this);
    Setup->setObjectName(QStringLiteral("Setup"));
    Setup->setRaisedBevel(false);
    Setup->setMinimumWidth(150);

    // The rectangles given to these three helpers are the designed positions, as x, y, width,
    // height. arrange() repeats the same sizes as lower limits, so a changed size has to be
    // changed there too.
    auto label = [this](const QString &text, const char *name, QRect geometry) {
        auto *l = new QLabel(text, Setup);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(geometry);
        return l;
    };
    auto edit = [this](const char *name, const QString &unit, int precision, QRect geometry) {
        auto *e = new TNxNumberEdit(Setup);
        e->setObjectName(QString::fromLatin1(name));
        e->setPrecision(precision);
        e->setTextAfter(unit);
        e->setGeometry(geometry);
        return e;
    };
    auto box = [this](const QString &text, const char *name, QRect geometry) {
        auto *b = new QCheckBox(text, Setup);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(geometry);
        return b;
    };
    Label1 = label(Texts::labelRate, "Label1", {2, 14, 64, 13});
    edStunde = edit("edStunde", Texts::unitEuro, 2, {73, 11, 79, 21});
    lbBudget = label(Texts::labelBudget, "lbBudget", {2, 40, 38, 13});
    edBudget = edit("edBudget", Texts::unitEuro, 2, {73, 37, 79, 21});
    ckTimer = box(Texts::boxTimeLimit, "ckTimer", {168, 13, 68, 17});
    ckTimeReset = box(Texts::boxTimeReset, "ckTimeReset", {168, 31, 68, 17});
    AlarmLabel = label(Texts::labelAlarmAfter, "AlarmLabel", {286, 14, 53, 13});
    edStunden = edit("edStunden", Texts::unitHours, 0, {286, 37, 35, 21});
    AlarmPlus = label(Texts::labelPlus, "AlarmPlus", {327, 40, 8, 13});
    edMinuten = edit("edMinuten", Texts::unitMinutes, 0, {341, 37, 44, 21});
    cbCountDown = box(Texts::boxCountDown, "cbCountDown", {168, 50, 81, 17});
    cbCloser = box(Texts::boxTrayClose, "cbCloser", {2, 76, 129, 17});
    cbClickstart = box(Texts::boxClickStart, "cbClickstart", {137, 76, 136, 17});
    lbTeilnehmer = label(Texts::labelAttendees, "lbTeilnehmer", {2, 66, 64, 13});
    edTeilnehmer = edit("edTeilnehmer", QString(), 0, {73, 63, 79, 21});
    lbVorwarnung = label(Texts::labelWarning, "lbVorwarnung", {168, 73, 68, 13});
    edVorwarnung = edit("edVorwarnung", Texts::unitMinutes, 0, {286, 70, 44, 21});
    btRollen = new QPushButton(Texts::rolesButton, Setup);
    btRollen->setObjectName(QStringLiteral("btRollen"));
    btRollen->setAutoDefault(false);
    Label1->setBuddy(edStunde);
    lbBudget->setBuddy(edBudget);
    lbTeilnehmer->setBuddy(edTeilnehmer);
    AlarmLabel->setBuddy(edStunden);
    AlarmPlus->setBuddy(edMinuten);
    lbVorwarnung->setBuddy(edVorwarnung);
    // Named by their labels; the alarm's two boxes share one, and "+" names nothing.
    edStunden->setAccessibleName(Texts::accessibleHours);
    edMinuten->setAccessibleName(Texts::accessibleMinutes);
    QWidget *const order[] = {edStunde,  edBudget,    edTeilnehmer, ckTimer,  ckTimeReset,  edStunden,
                              edMinuten, cbCountDown, edVorwarnung, cbCloser, cbClickstart, btRollen};
    // setTabOrder links only two widgets at a time, so the chain is built pair by pair from the
    // front; starting at 1 gives the first pair a predecessor.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // A box tells of every change, from a click or from code; an input of being left.
    const auto edits = numberEdits();
    // The index doubles as the enum value: i = 3 is edStunden and Rate + 3 is Hours. Reordering
    // numberEdits() without the enum would report the wrong control.
    for (std::size_t i = 0; i < edits.size(); ++i) {
        TNxNumberEdit *e = edits[i];
        connect(e, &TNxNumberEdit::Exit, this, [this, e, i] { Q_EMIT changed(Control(Rate + i), e); });
    }
    const auto checks = boxes();
    // Here the count starts at TimeLimit, so i = 2, cbCountDown, is reported as CountDown.
    for (std::size_t i = 0; i < checks.size(); ++i) {
        QCheckBox *b = checks[i];
        connect(b, &QCheckBox::toggled, this, [this, b, i] { Q_EMIT changed(Control(TimeLimit + i), b); });
    }
    connect(btRollen, &QPushButton::clicked, this, [this] { Q_EMIT changed(Roles, btRollen); });
    // What the boxes take: money the meter and the file can hold, a time limit the meter can count.
    edBudget->setAccepts(&Ini::storableMoney);
    // Hours and minutes form one limit, so each input is judged together with the other part as
    // the meter holds it now, not as it may stand half typed in the other box.
    edStunden->setAccepts([this](double hours) {
        return Ini::storableMoney(hours) && m_meter.timeLimitFits(hours, m_meter.state().alarmMinutes);
    });
    edMinuten->setAccepts([this](double minutes) {
        return Ini::storableMoney(minutes) && m_meter.timeLimitFits(m_meter.state().alarmHours, minutes);
    });
    edStunde->setAccepts([this](double units) { return m_meter.rateFits(units); });
    edTeilnehmer->setAccepts([this](double attendees) { return m_meter.attendeesFit(attendees); });
    edVorwarnung->setAccepts(&MeterRun::warningFits);
}

// The child widgets are deleted by the base class destructors, after this body, so the pointers
// are still valid here.
ConfigurationStrip::~ConfigurationStrip()
{
    // The inputs lose the focus while the strip is taken apart; that is no exit to tell of.
    for (QObject *edit : numberEdits())
        disconnect(edit, nullptr, this, nullptr);
}

// The order must match Rate to Warning in Control, because value() and the constructor's
// connections index by it.
std::array<TNxNumberEdit *, 6> ConfigurationStrip::numberEdits() const
{
    return {edStunde, edBudget, edTeilnehmer, edStunden, edMinuten, edVorwarnung};
}

// The order must match TimeLimit to Clickstart in Control, and also the list of states in
// showBoxes().
std::array<QCheckBox *, 5> ConfigurationStrip::boxes() const
{
    return {ckTimer, ckTimeReset, cbCountDown, cbCloser, cbClickstart};
}

double ConfigurationStrip::value(Control input) const
{
    // The inputs come before TimeLimit in the enum, so this one comparison keeps the index within
    // the array; a box or the roles' button gives 0.
    return input < TimeLimit ? numberEdits()[input]->Value() : 0.0;
}

bool ConfigurationStrip::checked(Control box) const
{
    // TrayClose is 9 and TimeLimit 6, so index 3 picks cbCloser. The range test runs first, so an
    // input or Roles gives false without touching the array.
    return box >= TimeLimit && box < Roles && boxes()[box - TimeLimit]->isChecked();
}

void ConfigurationStrip::takePendingEntry()
{
    // Inputs without typed changes are passed over, so only a pending entry is taken.
    for (TNxNumberEdit *edit : numberEdits()) {
        if (edit->isModified())
            edit->takeEntry();
    }
}

void ConfigurationStrip::focusFirstInput()
{
    edStunde->setFocus(Qt::ShortcutFocusReason);
}

void ConfigurationStrip::place(int bottom, int width)
{
    // The y passed in becomes the strip's top edge, and the strip extends m_height downwards from
    // it. Until arrange() has run, that is DesignedHeight.
    setGeometry(0, bottom, width, m_height);
    // Takes off exactly what arrange() added around the panel (two margins and 2 pixels), so Setup
    // gets the height computed there.
    Setup->setGeometry(SetupMargin, SetupMargin, std::max(150, width - 2 * SetupMargin),
                       m_height - 2 * SetupMargin - 2);
}

void ConfigurationStrip::arrange()
{
    // The strip keeps its arrangement: same rows, same order. A control takes at least its designed
    // size and as much as its text needs; a column moves right as far as an earlier one grew.
    auto need = [](QWidget *w, int width, int height) {
        return QSize(width, height).expandedTo(w->sizeHint());
    };
    // Returns the rectangle so that later controls can build on it. QRect's right() and bottom()
    // name the last pixel inside, hence the "+ 1" before many gaps below: an input at x 73, 79
    // wide, has right() 151, and 151 + 1 + 16 is the designed 168.
    auto place = [](QWidget *w, int x, int y, QSize size) {
        w->setGeometry(x, y, size.width(), size.height());
        return QRect(x, y, size.width(), size.height());
    };
    // Centres a label on its input's height: for an input at y 11, 21 high, a 13 high label goes
    // to 11 + 4 = 15.
    auto besideLabel = [](QSize label, const QRect &edit) {
        return edit.top() + (edit.height() - label.height()) / 2;
    };

    // Rate and budget: labels, then their inputs.
    const QSize label1 = need(Label1, 64, 13), budgetLabel = need(lbBudget, 38, 13);
    // Both money inputs get the larger of the two sizes, so they stay aligned when one needs more
    // room.
    const QSize money = need(edStunde, 79, 21).expandedTo(need(edBudget, 79, 21));
    const int xEdits = std::max(73, 2 + std::max(label1.width(), budgetLabel.width()) + 7);
    const QRect rate = place(edStunde, xEdits, 11, money);
    // The designed y holds until the row above reaches it: a rate input 21 high ends at 31 and
    // leaves 37 in force, one 26 high ends at 36 and pushes the budget to 41.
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
    // Hours and minutes are each raised to the other's height, so the pair stays level.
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
    // The button has no designed size and takes its size hint. Centred on the check box, it may
    // reach below it, so its bottom counts in the height that follows.
    const QRect roles = place(btRollen, click.right() + 1 + 12,
                              click.top() + (click.height() - rolesSize.height()) / 2, rolesSize);

    const int setupHeight =
        std::max(SetupHeight, std::max({closer.bottom(), click.bottom(), roles.bottom()}) + 1 + 3);
    m_height = setupHeight + 2 * SetupMargin + 2;
    // Wide enough for the rightmost control and a margin as wide as the left one.
    const int right = std::max({minutesEdit.right(), click.right(), roles.right(), downBox.right(),
                                resetBox.right(), warning.right(), attendees.right()});
    // One pixel turns right() into a width, 2 matches the left offset of the labels, and the
    // margins are those around Setup.
    m_width = right + 1 + 2 + 2 * SetupMargin;
}

bool ConfigurationStrip::showInputs()
{
    // The order of calls matters to the caller: true means the sizes from the last arrange() are
    // out of date.
    const MeterState &s = m_meter.state();
    // Charged by roles, the strip shows what they come to; they are changed in their dialog.
    const bool byRoles = m_meter.chargedByRoles();
    edStunde->setValue(Currency::toUnits(byRoles ? m_meter.chargedRate() : s.hourlyRate));
    edBudget->setValue(m_meter.choices().budget);
    edStunden->setValue(s.alarmHours);
    edMinuten->setValue(s.alarmMinutes);
    edTeilnehmer->setValue(m_meter.people());
    for (QWidget *w : std::initializer_list<QWidget *>{edStunde, edTeilnehmer}) {
        // The budget is left out here, as it stays editable under roles; showLimitInputs() decides
        // about it.
        w->setEnabled(!byRoles);
        w->setToolTip(byRoles ? Texts::rateByRolesHint : QString());
    }
    edVorwarnung->setValue(m_meter.choices().warningMinutes);
    const QString rateLabel = byRoles ? Texts::labelRateByRoles : Texts::labelRate;
    // The rate and the budget are in the run's currency, with its minor digits.
    const QString unit = MeterTexts::currencySymbol(m_meter.currency(), m_locale);
    const int digits = CurrencyCodes::info(m_meter.currency()).minorDigits;
    // Checking the rate input is enough, since the budget input gets its unit and precision
    // together with it.
    const bool unitChanged = edStunde->TextAfter() != unit || edStunde->Precision() != digits;
    if (unitChanged) {
        for (TNxNumberEdit *e : {edStunde, edBudget}) {
            e->setTextAfter(unit);
            e->setPrecision(digits);
        }
    }
    if (Label1->text() == rateLabel && !unitChanged)
        return false;
    Label1->setText(rateLabel);
    return true;
}

void ConfigurationStrip::showBoxes()
{
    const MeterChoices &c = m_meter.choices();
    const bool checks[] = {c.timeLimit, c.timeReset, c.countDown, m_preferences.trayClose(),
                           m_preferences.clickstart()};
    const auto shown = boxes();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // setChecked() would emit toggled, which the constructor passes on as changed(), and
        // showing the state would then look like a user's change.
        const QSignalBlocker quiet(shown[i]);
        shown[i]->setChecked(checks[i]);
    }
}

void ConfigurationStrip::showLimitInputs()
{
    // With no mode in force the inputs keep their enabled state. ckTimer is in neither list below,
    // so it is not disabled here in either mode.
    if (!m_meter.modeInForce())
        return;
    const bool timeLimit = *m_meter.modeInForce();
    for (QWidget *w :
         std::initializer_list<QWidget *>{ckTimeReset, AlarmLabel, edStunden, edMinuten, AlarmPlus})
        w->setEnabled(timeLimit);
    for (QWidget *w : std::initializer_list<QWidget *>{lbBudget, edBudget})
        w->setEnabled(!timeLimit);
}
