#include "ui/TForm1.h"

#include "app/ErrorReport.h"
#include "meter/AlarmSound.h"
#include "platform/FrameExtents.h"
#include "resources/Pictures.h"
#include "resources/Texts.h"
#include "settings/IniFile.h"
#include "settings/KeyAccess.h"
#include "statusbar/SMBar.h"
#include "ui/NumberEdit.h"
#include "ui/Panel.h"
#include "ui/SplitterBar.h"
#include "ui/TrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <QWindow>

namespace {

constexpr int HeaderHeight = 30;
constexpr int SetupMargin = 3;
constexpr int SetupHeight = 100;
constexpr int StatusBarHeight = 17;
constexpr int StatusBarMargin = 3;
constexpr int MinReadoutHeight = 50;
constexpr int MinSizerHeight = 50;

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

QFont tahoma(int pixelSize, bool bold)
{
    QFont font(tahomaFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

TForm1::TForm1(const QString &settingsPath, QWidget *parent)
    : QWidget(parent), m_settingsPath(settingsPath), m_readoutFont(tahoma(67, true))
{
    startAlarm = startAlarmSoundThread;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Texts::applicationTitle);
    setWindowIcon(Pictures::programIcon());
    setFont(tahoma(11, false));
    setAutoFillBackground(true);
    createComponents();
    createMenus();
    timer.setInterval(1000);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, [this] { guarded([this] { timerTimer(&timer); }); });
    resize(410, 410);
    m_sizerHeight = moneyAreaHeight(outerHeight(), 50);
    layoutChildren();
    guarded([this] { FormCreate(this); });
}

TForm1::~TForm1()
{
    // The inputs lose the focus while the window is taken apart; that is no exit to handle.
    for (QObject *edit : {edStunde, edBudget, edStunden, edMinuten})
        disconnect(edit, nullptr, this, nullptr);
}

TIniFile &TForm1::ini()
{
    return *Meter.settingsFile;
}

bool TForm1::guarded(const std::function<void()> &handler)
{
    struct Depth
    {
        int &depth;
        explicit Depth(int &d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_handlerDepth);
    try {
        handler();
        rethrowPendingError();
        return true;
    } catch (const UserError &error) {
        m_pendingError = nullptr;
        ErrorReport::show(this, error.message());
        return false;
    }
}

void TForm1::fromSignal(const std::function<void()> &handler)
{
    if (m_handlerDepth == 0) {
        guarded(handler);
        return;
    }
    try {
        handler();
    } catch (const UserError &) {
        if (!m_pendingError)
            m_pendingError = std::current_exception();
    }
}

void TForm1::rethrowPendingError()
{
    if (std::exception_ptr error = std::exchange(m_pendingError, nullptr))
        std::rethrow_exception(error);
}

void TForm1::createComponents()
{
    auto panel = [](QWidget *parent, const char *name) {
        auto *p = new TPanel(parent);
        p->setObjectName(QString::fromLatin1(name));
        return p;
    };
    const QFont headerFont = tahoma(16, true);

    Sizer = panel(this, "Sizer");
    Sizer->setFont(headerFont);
    Sizer->setMinimumSize(150, MinSizerHeight);

    pCostHeader = panel(Sizer, "pCostHeader");
    pCostHeader->setFont(headerFont);
    pCostHeader->setCaption(Texts::headerRemainingBudget);

    imgOrlaLogo = new QLabel(pCostHeader);
    imgOrlaLogo->setObjectName(QStringLiteral("imgOrlaLogo"));
    imgOrlaLogo->setPixmap(Pictures::logo(devicePixelRatioF()));
    imgOrlaLogo->setFixedSize(80, 15);
    imgOrlaLogo->setCursor(Qt::PointingHandCursor);
    imgOrlaLogo->setToolTip(Texts::logoHint);
    imgOrlaLogo->installEventFilter(this);

    lbVersionshinweis = new QLabel(pCostHeader);
    lbVersionshinweis->setObjectName(QStringLiteral("lbVersionshinweis"));
    lbVersionshinweis->setFont(tahoma(8, false));
    lbVersionshinweis->move(5, 5);

    pCost = panel(Sizer, "pCost");
    pCost->setFont(m_readoutFont);
    pCost->setColor(QApplication::palette("QMenu").color(QPalette::Window));
    pCost->setFontColor(palette().color(QPalette::WindowText));
    connect(pCost, &TPanel::clicked, this, [this] { guarded([this] { clickstart(pCost); }); });

    Splitter = new TSplitter(this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->target = Sizer;
    Splitter->clampHeight = [this](int proposed) {
        // The strip counts even while hidden.
        const int h = std::min(proposed, height() - 30 - SplitterHeight - HeaderHeight - StatusBarHeight -
                                             settingsHeight());
        return h <= 30 ? 0 : h;
    };
    connect(Splitter, &TSplitter::released, this, [this](int h) {
        setSizerHeight(h);
        guarded([this] { SplitterMoved(Splitter); });
    });

    pTimeHeader = panel(this, "pTimeHeader");
    pTimeHeader->setFont(headerFont);
    pTimeHeader->setCaption(Texts::headerRemainingTime);

    pTime = panel(this, "pTime");
    pTime->setFont(m_readoutFont);
    pTime->setColor(pCost->Color());
    pTime->setFontColor(pCost->FontColor());
    connect(pTime, &TPanel::clicked, this, [this] { guarded([this] { clickstart(pTime); }); });

    Settings = panel(this, "Settings");
    Settings->hide();
    Setup = panel(Settings, "Setup");
    Setup->setRaisedBevel(false);
    Setup->setMinimumWidth(150);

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
    AlarmLabel->setBuddy(edStunden);
    AlarmPlus->setBuddy(edMinuten);
    setTabOrder(edStunde, edBudget);
    setTabOrder(edBudget, ckTimer);
    setTabOrder(ckTimer, ckTimeReset);
    setTabOrder(ckTimeReset, edStunden);
    setTabOrder(edStunden, edMinuten);
    setTabOrder(edMinuten, cbCountDown);
    setTabOrder(cbCountDown, cbCloser);
    setTabOrder(cbCloser, cbClickstart);

    // A box runs its handler on every change, from a click or from code.
    auto onToggle = [this](QCheckBox *b, void (TForm1::*handler)(QObject *)) {
        connect(b, &QCheckBox::toggled, this,
                [this, b, handler] { fromSignal([=, this] { (this->*handler)(b); }); });
    };
    onToggle(ckTimer, &TForm1::ckTimerClick);
    onToggle(ckTimeReset, &TForm1::ckTimeResetClick);
    onToggle(cbCountDown, &TForm1::cbCountDownClick);
    onToggle(cbCloser, &TForm1::cbCloserClick);
    onToggle(cbClickstart, &TForm1::cbClickstartClick);
    auto onExit = [this](TNxNumberEdit *e, void (TForm1::*handler)(QObject *)) {
        connect(e, &TNxNumberEdit::Exit, this, [this, e, handler] {
            fromSignal([=, this] { (this->*handler)(e); });
            if (!Settings->isHidden())
                layoutChildren(); // the shown number may need more room
        });
    };
    onExit(edStunde, &TForm1::edStundeExit);
    onExit(edBudget, &TForm1::edBudgetExit);
    onExit(edStunden, &TForm1::edStundenExit);
    onExit(edMinuten, &TForm1::edMinutenExit);

    SysBar = new TSystembar(this);
    SysBar->setObjectName(QStringLiteral("SysBar"));
    SysBar->setAlignment(paRight);
    SysBar->setPanelBevel(pbNone);
    SysBar->setFormatDate(QStringLiteral("dddd, dd. mmmm yyyy"));
    SysBar->setFormatTime(QStringLiteral("hh:nn:ss"));
    SysBar->setPanelModes({pmDate, pmTime});
    SysBar->setSimpleText(Texts::statusDesignHint);
}

void TForm1::createMenus()
{
    Menu = new QMenu(this);
    Menu->setObjectName(QStringLiteral("Menu"));
    auto item = [this](const QString &caption, const char *name, QKeySequence shortcut,
                       void (TForm1::*handler)(QObject *)) {
        QAction *a = Menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a); // the shortcuts work wherever the focus is in the window
        connect(a, &QAction::triggered, this,
                [this, handler, a] { guarded([this, handler, a] { (this->*handler)(a); }); });
        return a;
    };
    Start1 = item(Texts::menuStart, "Start1", QKeySequence(Qt::CTRL | Qt::Key_A), &TForm1::Start1Click);
    Stop1 = item(Texts::menuWait, "Stop1", QKeySequence(Qt::CTRL | Qt::Key_W), &TForm1::Stop1Click);
    Menu->addSeparator()->setObjectName(QStringLiteral("N1"));
    Konfiguration1 = item(Texts::menuConfiguration, "Konfiguration1", QKeySequence(Qt::CTRL | Qt::Key_K),
                          &TForm1::Konfiguration1Click);
    Neustart1 =
        item(Texts::menuRestart, "Neustart1", QKeySequence(Qt::CTRL | Qt::Key_N), &TForm1::Neustart1Click);
    Menu->addSeparator()->setObjectName(QStringLiteral("N2"));
    Beenden1 = item(Texts::menuQuit, "Beenden1", QKeySequence(Qt::CTRL | Qt::Key_Q), &TForm1::Beenden1Click);

    pmTray = new QMenu(this);
    pmTray->setObjectName(QStringLiteral("pmTray"));
    auto trayItem = [this](const QString &caption, const char *name, void (TForm1::*handler)(QObject *)) {
        QAction *a = pmTray->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this,
                [this, handler, a] { guarded([this, handler, a] { (this->*handler)(a); }); });
        return a;
    };
    pmTrayEnde = trayItem(Texts::trayQuit, "pmTrayEnde", &TForm1::Beenden1Click);
    pmTray->addSeparator()->setObjectName(QStringLiteral("N3"));
    pmTrayStart = trayItem(Texts::trayStart, "pmTrayStart", &TForm1::Start1Click);
    pmTrayStop = trayItem(Texts::trayStop, "pmTrayStop", &TForm1::Stop1Click);

    Tray = new TTrayIcon(windowIcon(), Pictures::pencilIcon(), this); // the window's own icon, made once
    Tray->setObjectName(QStringLiteral("Tray"));
    Tray->setPopupMenu(pmTray);
    Tray->setToolTip(Texts::applicationTitle);
    connect(Tray, &TTrayIcon::clicked, this, [this] { guarded([this] { TrayClick(Tray); }); });
}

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
    const int w = width();
    const int h = height();
    int y = 0;
    if (!Sizer->isHidden()) {
        Sizer->setGeometry(0, 0, w, m_sizerHeight);
        y = m_sizerHeight;
    }
    pCostHeader->setGeometry(0, 0, w, HeaderHeight);
    pCost->setGeometry(0, HeaderHeight, w, std::max(MinReadoutHeight, m_sizerHeight - HeaderHeight));
    imgOrlaLogo->move(imgOrlaLogo->parentWidget()->width() - 5 - imgOrlaLogo->width(), 8);
    lbVersionshinweis->adjustSize();

    Splitter->setGeometry(0, y, w, m_splitterHeight);
    y += m_splitterHeight;
    pTimeHeader->setGeometry(0, y, w, HeaderHeight);
    y += HeaderHeight;

    int bottom = h - StatusBarMargin - StatusBarHeight;
    SysBar->setGeometry(StatusBarMargin, bottom, w - 2 * StatusBarMargin, StatusBarHeight);
    bottom -= StatusBarMargin;
    if (!Settings->isHidden()) {
        layoutStrip();
        bottom -= m_stripHeight;
        Settings->setGeometry(0, bottom, w, m_stripHeight);
        Setup->setGeometry(SetupMargin, SetupMargin, std::max(150, w - 2 * SetupMargin),
                           m_stripHeight - 2 * SetupMargin - 2);
    }
    // The readout keeps its minimum and overlaps what lies below when the window is too small.
    pTime->setGeometry(0, y, w, std::max(MinReadoutHeight, bottom - y));
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    guarded([this] { FormResize(this); });
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Under a window manager the frame is known only once the window is framed and shown.
    if (QWindow *w = windowHandle())
        w->installEventFilter(this);
    if (!m_frameWatch) {
        // Placed after Qt has taken in the frame stated.
        m_frameWatch = std::make_unique<FrameExtentsWatch>(
            winId(), [this] { QMetaObject::invokeMethod(this, &TForm1::placeWindow, Qt::QueuedConnection); });
    }
    placeWindow();
}

void TForm1::placeWindow()
{
    // Placed at the show, and again whenever the window manager's frame turns out other than the
    // one it was placed with while the window still stands where it was put: as a window manager
    // takes a window over, Qt may report a frame that is not yet the final one.
    const QRect outerRect = frameGeometry(), inner = geometry();
    QMargins frame(inner.left() - outerRect.left(), inner.top() - outerRect.top(),
                   outerRect.right() - inner.right(), outerRect.bottom() - inner.bottom());
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        frame = QMargins(); // one that does not surround the window is none yet
    if (m_placedFrame) {
        const QPoint clientWasPut = m_placedAt + QPoint(m_placedFrame->left(), m_placedFrame->top());
        if (frame == *m_placedFrame || (inner.topLeft() != clientWasPut && outerRect.topLeft() != m_placedAt))
            return;
    }
    m_placedFrame = frame;
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    // The 410 x 410 minimum and the centring are of the outer window, frame and title bar included.
    setMinimumSize(410 - frameSize.width(), 410 - frameSize.height());
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        const QSize outer = size() + frameSize;
        // Centred; a window larger than the screen keeps its title bar on it.
        m_placedAt = QPoint(std::max(area.x(), area.x() + (area.width() - outer.width()) / 2),
                            std::max(area.y(), area.y() + (area.height() - outer.height()) / 2));
        move(m_placedAt);
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (cbCloser->isChecked()) {
        event->ignore();
        guarded([this] { hideInTray(); });
        return;
    }
    // Closing ends the program even when the run cannot be saved; that is reported first.
    try {
        SaveMeter();
    } catch (const SettingsWriteError &error) {
        ErrorReport::showAndWait(this, error.message());
    }
    event->accept();
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    Menu->popup(event->globalPos());
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && (event->type() == QEvent::Expose || event->type() == QEvent::Move))
        placeWindow();
    if (watched == imgOrlaLogo && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        imgOrlaLogoClick(imgOrlaLogo);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::FormResize(QObject *)
{
    m_sizerHeight = moneyAreaHeight(outerHeight(), Meter.splitPercent);
    layoutChildren();
    ShowTimeReadout();
    ShowMoneyReadout();
}

void TForm1::SplitterMoved(QObject *)
{
    Meter.splitPercent =
        static_cast<std::int32_t>(static_cast<long long>(Sizer->height()) * 100 / outerHeight());
    Ini::writeInteger(ini(), Keys::Split, Meter.splitPercent);
    ShowTimeReadout();
    ShowMoneyReadout();
}

void TForm1::Konfiguration1Click(QObject *)
{
    Settings->setVisible(Settings->isHidden());
    layoutChildren();
    ShowTimeReadout();
    if (Settings->isHidden())
        setFocus();
}

void TForm1::setStatusWaiting(bool waiting)
{
    SysBar->setSimpleText(Texts::statusHint + (waiting ? Texts::statusWaitingSuffix : QString()));
}

std::int32_t TForm1::alarmState() const
{
    return pCost->Tag;
}
void TForm1::setAlarmState(std::int32_t state)
{
    pCost->Tag = state;
}
std::int32_t TForm1::countdownRanOut() const
{
    return pTime->Tag;
}
void TForm1::setCountdownRanOut(std::int32_t value)
{
    pTime->Tag = value;
}
bool TForm1::timeLimitMode() const
{
    return ckTimer->isChecked();
}
bool TForm1::modeApplied() const
{
    return Setup->Tag != 0;
}

int TForm1::settingsHeight() const
{
    return m_stripHeight;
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

    // The bottom row, under everything above it.
    const int above = std::max({budget.bottom(), downBox.bottom(), minutesEdit.bottom(), hoursEdit.bottom()});
    const int yBottom = std::max(76, above + 1 + 3);
    const QRect closer = place(cbCloser, 2, yBottom, need(cbCloser, 129, 17));
    const QRect click =
        place(cbClickstart, std::max(137, closer.right() + 1 + 6), yBottom, need(cbClickstart, 136, 17));

    const int setupHeight = std::max(SetupHeight, std::max(closer.bottom(), click.bottom()) + 1 + 3);
    m_stripHeight = setupHeight + 2 * SetupMargin + 2;
}
