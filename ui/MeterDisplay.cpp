// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MeterDisplay.h"

#include "meter/MeterRun.h"
#include "resources/Pictures.h"
#include "resources/Texts.h"
#include "statusbar/SMBar.h"
#include "ui/ConfigurationStrip.h"
#include "ui/FitReadout.h"
#include "ui/Looks.h"
#include "ui/Panel.h"
#include "ui/SplitterBar.h"
#include "ui/WindowMetrics.h"
#include "ui/WindowPlacer.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

using namespace WindowMetrics;

namespace {

TPanel *panel(QWidget *parent, const char *name)
{
    auto *p = new TPanel(parent);
    p->setObjectName(QString::fromLatin1(name));
    return p;
}

// The window's face. Where Tahoma is missing, the face Qt falls back on is named at once: else
// every new size and weight (the readouts take many) searches the fallbacks again.
QString tahomaFamily()
{
    static const QString family = [] {
        // The list of families, not hasFamily(): that also asks fontconfig what a missing name
        // stands for, which QFontInfo then asks again.
        const QFont wanted(QStringLiteral("Tahoma"));
        return QFontDatabase::families().contains(wanted.family(), Qt::CaseInsensitive)
                   ? wanted.family()
                   : QFontInfo(wanted).family();
    }();
    return family;
}

} // namespace

QFont MeterDisplay::tahoma(int pixelSize, bool bold)
{
    QFont font(tahomaFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

MeterDisplay::MeterDisplay(const MeterRun &meter, const QLocale &locale, const WindowPlacer &placer,
                           QWidget *window)
    : QObject(window), m_meter(meter), m_locale(locale), m_placer(placer), m_window(window),
      m_readoutFont(tahoma(67, true))
{
    const QFont headerFont = tahoma(16, true);

    Sizer = panel(window, "Sizer");
    Sizer->setFont(headerFont);
    Sizer->setMinimumSize(150, MinSizerHeight);

    pCostHeader = panel(Sizer, "pCostHeader");
    pCostHeader->setFont(headerFont);
    pCostHeader->setCaption(Texts::headerRemainingBudget);

    imgOrlaLogo = new QLabel(pCostHeader);
    imgOrlaLogo->setObjectName(QStringLiteral("imgOrlaLogo"));
    imgOrlaLogo->setPixmap(Pictures::logo(window->devicePixelRatioF()));
    imgOrlaLogo->setFixedSize(80, 15);
    imgOrlaLogo->setCursor(Qt::PointingHandCursor);
    imgOrlaLogo->setToolTip(Texts::logoHint);
    imgOrlaLogo->setAccessibleName(Texts::accessibleLogo);
    imgOrlaLogo->setAccessibleDescription(Texts::logoHint);
    imgOrlaLogo->installEventFilter(this);

    lbVersionshinweis = new QLabel(pCostHeader);
    lbVersionshinweis->setObjectName(QStringLiteral("lbVersionshinweis"));
    lbVersionshinweis->setFont(tahoma(8, false));
    lbVersionshinweis->move(5, 5);

    pCost = panel(Sizer, "pCost");
    pCost->setFont(m_readoutFont);
    pCost->setColor(QApplication::palette("QMenu").color(QPalette::Window));
    pCost->setFontColor(window->palette().color(QPalette::WindowText));
    connect(pCost, &TPanel::clicked, this, [this] { Q_EMIT readoutClicked(pCost); });
    pCost->spokenText = [this] { return m_meter.moneyText(m_locale); };

    Splitter = new TSplitter(window);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->target = Sizer;
    Splitter->clampHeight = [this](int proposed) {
        // The strip counts even while hidden.
        const int h = std::min(proposed, m_window->height() - 30 - SplitterHeight - HeaderHeight -
                                             StatusBarHeight - stripHeight());
        return h <= 30 ? 0 : h;
    };
    connect(Splitter, &TSplitter::released, this, [this](int h) {
        m_sizerHeight = std::max(h, MinSizerHeight);
        layOut();
        Q_EMIT splitterMoved(Splitter);
    });

    pTimeHeader = panel(window, "pTimeHeader");
    pTimeHeader->setFont(headerFont);
    pTimeHeader->setCaption(Texts::headerRemainingTime);

    pTime = panel(window, "pTime");
    pTime->setFont(m_readoutFont);
    pTime->setColor(pCost->Color());
    pTime->setFontColor(pCost->FontColor());
    connect(pTime, &TPanel::clicked, this, [this] { Q_EMIT readoutClicked(pTime); });
    pTime->spokenText = [this] { return m_meter.remainingTimeText(m_locale); };

    SysBar = new TSystembar(window);
    SysBar->setObjectName(QStringLiteral("SysBar"));
    SysBar->setAlignment(paRight);
    SysBar->setPanelBevel(pbNone);
    SysBar->setFormatDate(QStringLiteral("dddd, dd. mmmm yyyy"));
    SysBar->setFormatTime(QStringLiteral("hh:nn:ss"));
    SysBar->setPanelModes({pmDate, pmTime});
    SysBar->setSimpleText(Texts::statusDesignHint);
    SysBar->setAccessibleName(Texts::accessibleWaiting);
}

bool MeterDisplay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgOrlaLogo && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Q_EMIT logoClicked(imgOrlaLogo);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void MeterDisplay::setStrip(ConfigurationStrip *strip)
{
    m_strip = strip;
    m_strip->stackUnder(SysBar); // in the place among the window's parts it has always had
}

int MeterDisplay::stripHeight() const
{
    return m_strip ? m_strip->neededHeight() : ConfigurationStrip::DesignedHeight;
}

int MeterDisplay::moneyAreaHeight(int outerHeight, int splitPercent)
{
    const long long h = static_cast<long long>(outerHeight / 100) * splitPercent;
    return static_cast<int>(std::clamp<long long>(h, MinSizerHeight, 1 << 24));
}

int MeterDisplay::outerHeight() const
{
    // Before the window is shown there is no frame yet: the client height stands for it.
    return m_window->isVisible() ? m_window->frameGeometry().height() : m_window->height();
}

void MeterDisplay::splitAt(int percent)
{
    m_sizerHeight = std::max(moneyAreaHeight(outerHeight(), percent), MinSizerHeight);
    layOut();
}

int MeterDisplay::splitPercent() const
{
    return static_cast<int>(static_cast<long long>(Sizer->height()) * 100 / outerHeight());
}

void MeterDisplay::layOut()
{
    const bool stripShown = m_strip && !m_strip->isHidden();
    if (stripShown)
        m_strip->arrange();
    if (m_placer.frame())
        applyMinimumSize(); // once placed: before, the frame is not known; may widen the window
    const int w = m_window->width();
    const int h = m_window->height();
    int sizerHeight = m_sizerHeight;
    if (stripShown) {
        // While the strip is shown the money area gives way first, down to its least height, so the
        // time readout keeps the height it is fitted at as long as the window has it (one the screen
        // keeps small: less, down to its least); the minimum size keeps both.
        const int readouts = h - 2 * StatusBarMargin - StatusBarHeight - m_strip->neededHeight() -
                             m_splitterHeight - 2 * HeaderHeight;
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
    if (stripShown) {
        bottom -= m_strip->neededHeight();
        m_strip->place(bottom, w);
    }
    // The readout keeps its minimum and overlaps what lies below when the window is too small.
    pTime->setGeometry(0, y, w, std::max(MinReadoutHeight, bottom - y));
}

void MeterDisplay::applyMinimumSize()
{
    // The 410 x 410 minimum is of the outer window; the strip, while shown, may need more width.
    const QMargins frame = m_placer.frame().value_or(QMargins());
    QSize least(MinOuterWidth - frame.left() - frame.right(), MinOuterHeight - frame.top() - frame.bottom());
    if (m_strip && !m_strip->isHidden()) {
        // Both readouts fitted above the strip: a window too small for it grows, within the screen.
        const int money = Sizer->isHidden() ? 0 : HeaderHeight + FitLeastHeight + m_splitterHeight;
        int height = money + HeaderHeight + FitLeastHeight + m_strip->neededHeight() + 2 * StatusBarMargin +
                     StatusBarHeight;
        if (const QScreen *s = m_window->screen())
            height = std::min(height, s->availableGeometry().height() - frame.top() - frame.bottom());
        least = least.expandedTo(QSize(m_strip->neededWidth(), height));
    }
    if (least != m_window->minimumSize())
        m_window->setMinimumSize(least);
}

void MeterDisplay::fit(const QString &text, TPanel *readout)
{
    const QFont measuring = m_window->font(); // the window's regular face
    // The loop's result, found from where this panel's last fit ended.
    const Fit::Result r = Fit::fitSearched(
        readout->width(), readout->height(), m_meter.timeLimitMode(),
        [&](int height) { return Fit::textWidth(measuring, height, text); }, m_fitHints[readout]);
    readout->setFont(Fit::fontForHeight(m_readoutFont, r.height));
    readout->setCaption(text);
}

void MeterDisplay::showMoney()
{
    fit(m_meter.moneyText(m_locale), pCost);
}

void MeterDisplay::showTime()
{
    fit(m_meter.remainingTimeText(m_locale), pTime);
}

void MeterDisplay::paint(MeterLook look, bool running)
{
    const Looks::Colors colors = Looks::colors(look, running);
    for (TPanel *readout : {pCost, pTime}) {
        readout->setFontColor(colors.text);
        readout->setColor(colors.background);
    }
    const MeterReadouts::Headers headers = MeterReadouts::headers(look, m_meter.choices().countDown);
    pCostHeader->setCaption(headers.money);
    pTimeHeader->setCaption(headers.time);
}

void MeterDisplay::showMode(bool timeLimit)
{
    if (timeLimit) {
        moveHeaderMarks(pTimeHeader);
        m_splitterHeight = 0;
        Sizer->hide();
    } else {
        m_splitterHeight = SplitterHeight;
        moveHeaderMarks(pCostHeader);
        Sizer->show();
    }
    layOut();
}

void MeterDisplay::moveHeaderMarks(TPanel *header)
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

void MeterDisplay::showAccessibleState()
{
    // A readout is named as its header reads; names change with the mode and the overrun only.
    for (const auto &[readout, header] : {std::pair{pCost, pCostHeader}, std::pair{pTime, pTimeHeader}}) {
        QString name = header->Caption().trimmed();
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        if (readout->accessibleName() != name)
            readout->setAccessibleName(name);
    }
    // The state a screen reader announces as it changes: once, never the seconds.
    const bool over = m_meter.state().alarmState != AlarmNone;
    const QString state = !m_meter.running()
                              ? (over ? Texts::accessibleOverrunWaiting : Texts::accessibleWaiting)
                          : over                ? Texts::accessibleOverrun
                          : m_meter.inWarning() ? Texts::accessibleWarning
                                                : Texts::accessibleRunning;
    if (SysBar->accessibleName() != state)
        SysBar->setAccessibleName(state);
}

QString MeterDisplay::meetingShown() const
{
    // Short enough to leave the status bar's waiting mark in sight.
    constexpr int Longest = 32;
    QString name = m_meter.meeting().simplified(); // one line
    if (name.isEmpty())
        return name;
    if (name.size() > Longest) {
        name.truncate(Longest - 1);
        if (name.back().isHighSurrogate())
            name.chop(1);
        name += QChar(0x2026);
    }
    return Texts::statusMeeting.arg(name, Texts::calendarPeople(m_meter.people()));
}

void MeterDisplay::showStatus()
{
    // What the run needs said replaces the general hint.
    QStringList said;
    if (m_meter.budgetWaits())
        said << Texts::statusBudgetWaits;
    if (m_meter.currencyWaits())
        said << Texts::statusCurrencyWaits;
    if (const QString meeting = meetingShown(); !meeting.isEmpty())
        said << meeting;
    const QString text =
        said.isEmpty() ? Texts::statusHint : said.join(Texts::statusSeparator) + QLatin1Char(' ');
    SysBar->setSimpleText(text + (m_meter.running() ? QString() : Texts::statusWaitingSuffix));
}

void MeterDisplay::setVersion(const QString &text)
{
    lbVersionshinweis->setText(text);
    lbVersionshinweis->adjustSize();
}
