#include "ui/TForm1.h"

#include "app/ErrorReport.h"
#include "meter/AlarmSound.h"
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
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>

namespace {

constexpr int HeaderHeight = 30;
constexpr int SplitterHeight = 5;
constexpr int SettingsHeight = 108;
constexpr int StatusBarHeight = 17;
constexpr int StatusBarMargin = 3;
constexpr int MinReadoutHeight = 50;
constexpr int MinSizerHeight = 50;

QFont tahoma(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

// The pictures live in the static library; its resources must be registered by name.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

TForm1::TForm1(const QString &settingsPath, QWidget *parent)
    : QWidget(parent), m_settingsPath(settingsPath), m_readoutFont(tahoma(67, true))
{
    initResources();
    startAlarm = startAlarmSoundThread;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Texts::applicationTitle);
    setWindowIcon(QIcon(QStringLiteral(":/tarvo/icon.png")));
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

TForm1::~TForm1() = default;

TIniFile &TForm1::ini()
{
    return *Meter.settingsFile;
}

bool TForm1::guarded(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const SettingsWriteError &error) {
        ErrorReport::show(this, error.message());
        return false;
    }
}

void TForm1::createComponents()
{
    auto panel = [this](QWidget *parent, const char *name) {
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
    imgOrlaLogo->setPixmap(QPixmap(QStringLiteral(":/tarvo/logo.png")));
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
        const int h = std::min(proposed, height() - 190);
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

    Tray = new TTrayIcon(QIcon(QStringLiteral(":/tarvo/icon.png")),
                         QIcon(QStringLiteral(":/tarvo/icon-pencil.png")), this);
    Tray->setObjectName(QStringLiteral("Tray"));
    Tray->setPopupMenu(pmTray);
    Tray->setToolTip(Texts::applicationTitle);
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

    const int splitter = Sizer->isHidden() ? 0 : SplitterHeight;
    Splitter->setGeometry(0, y, w, splitter);
    y += splitter;
    pTimeHeader->setGeometry(0, y, w, HeaderHeight);
    y += HeaderHeight;

    int bottom = h - StatusBarMargin - StatusBarHeight;
    SysBar->setGeometry(StatusBarMargin, bottom, w - 2 * StatusBarMargin, StatusBarHeight);
    bottom -= StatusBarMargin;
    if (!Settings->isHidden()) {
        bottom -= SettingsHeight;
        Settings->setGeometry(0, bottom, w, SettingsHeight);
        Setup->setGeometry(3, 3, std::max(150, w - 6), 100);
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
    if (m_placed)
        return;
    m_placed = true;
    // The 410 x 410 minimum is for the outer window, frame and title bar included.
    const QSize frame = frameGeometry().size() - size();
    setMinimumSize(410 - frame.width(), 410 - frame.height());
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Every ordinary end keeps the run; a failed save keeps the window, as Beenden does.
    if (guarded([this] { SaveMeter(); }))
        event->accept();
    else
        event->ignore();
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    Menu->popup(event->globalPos());
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgOrlaLogo && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        QDesktopServices::openUrl(QUrl(QStringLiteral(TARVO_WEB_PAGE)));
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
