// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"
#include "resources/Texts.h"
#include "WindowParts.h"
#include "statusbar/SMBar.h"
#include "ui/SplitterBar.h"

#include <QCheckBox>
#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QStyle>

#include <utility>

using namespace WindowFixture;

// Checks how the window's height is shared out between the money area, splitter, time readout,
// configuration strip and status bar, and that partial repaints and the logo's place come out
// right. Qt Test runs the slots in the order they are declared, once for each row added by the
// slot of the same name ending in _data. The tests that need a window build their own from
// settings text, act on it by key, mouse, menu action or resize, and read the widgets back through
// parts(). So they share no window, only the default locale that initTestCase sets first.
class WindowLayoutTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test calls this once before the other slots. The default counts for QLocale objects made
    // afterwards, so it has to be in place before the first window is built.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void shouldStackTheComponentsAtStartSize();
    void moneyAreaHeight_data();
    void moneyAreaHeight();
    void resizeShouldReapplyTheStoredShare();
    void pressOnSplitterWithoutMovingStoresTheShare();
    void dragOnSplitter_data();
    void dragOnSplitter();
    void configurationStripShouldTakeItsHeightFromTheTimeReadout();
    void stripShouldGiveItsRoomBackHoweverItIsHidden_data();
    void stripShouldGiveItsRoomBackHoweverItIsHidden();
    void shouldKeepTheTimeReadoutsMinimumWhenMoneyAreaIsLarge();
    void readoutsShouldLookAsAFullRepaintAfterEachTick_data();
    void readoutsShouldLookAsAFullRepaintAfterEachTick();
    void logoShouldKeepToTheRightEdgeAtEverySize_data();
    void logoShouldKeepToTheRightEdgeAtEverySize();
};

namespace {

// The areas a widget was asked to paint.
class PaintAreas : public QObject
{
  public:
    QList<QRect> areas;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            areas << static_cast<QPaintEvent *>(event)->rect();
        // False lets the event go on to the widget; true would swallow it and nothing would be
        // painted.
        return false;
    }
};

} // namespace

// The heights form one column: the header's 30 and the readout's 170 make up the Sizer's 200, then
// come the splitter's 5, the time header's 30 and the time readout's 152, ending at 387. The 23
// pixels left hold the status bar, 17 high with 3 above and 3 below.
void WindowLayoutTest::shouldStackTheComponentsAtStartSize()
{
    Window w(QByteArray(), true);
    TForm1 &f = *w.form;
    QCOMPARE(f.size(), QSize(410, 410));
    QCOMPARE(parts(f).Sizer->geometry(), QRect(0, 0, 410, 200));
    QCOMPARE(parts(f).pCostHeader->geometry(), QRect(0, 0, 410, 30));
    QCOMPARE(parts(f).pCost->geometry(), QRect(0, 30, 410, 170));
    QCOMPARE(parts(f).Splitter->geometry(), QRect(0, 200, 410, 5));
    QCOMPARE(parts(f).pTimeHeader->geometry(), QRect(0, 205, 410, 30));
    QCOMPARE(parts(f).pTime->geometry(), QRect(0, 235, 410, 152));
    QCOMPARE(parts(f).SysBar->geometry(), QRect(3, 390, 404, 17));
    QCOMPARE(parts(f).imgOrlaLogo->geometry(), QRect(325, 8, 80, 15));
    QCOMPARE(parts(f).lbVersionshinweis->pos(), QPoint(5, 5));
    QVERIFY(!parts(f).imgOrlaLogo->pixmap().isNull());
    QVERIFY(!f.windowIcon().isNull());
    // The minimum is for the outer window, frame included.
    QCOMPARE(f.minimumSize() + (f.frameGeometry().size() - f.size()), QSize(410, 410));
    QCOMPARE(parts(f).pCostHeader->font().pixelSize(), 16);
    QVERIFY(parts(f).pCostHeader->font().bold());
    QCOMPARE(f.font().pixelSize(), 11);
    QCOMPARE(parts(f).SysBar->FormatDate(), QStringLiteral("dddd, dd. mmmm yyyy"));
    QCOMPARE(parts(f).SysBar->Alignment(), paRight);
    QCOMPARE(parts(f).SysBar->PanelBevel(), pbNone);
    // The second pair of parentheses keeps the comma inside the braces from splitting the macro's
    // argument in two.
    QVERIFY((parts(f).SysBar->PanelModes() == TPanelModes{pmDate, pmTime}));
}

void WindowLayoutTest::moneyAreaHeight_data()
{
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("height");
    // The expected heights fit the whole hundreds of the outer height times the percentage: 438
    // counts as 4, and 4 * 50 = 200, not the 219 of an exact half.
    QTest::newRow("438 at 50 moves in steps") << 438 << 50 << 200;
    QTest::newRow("448 at 30") << 448 << 30 << 120;
    QTest::newRow("0 percent gives the minimum") << 438 << 0 << 50;
    QTest::newRow("45 percent") << 438 << 45 << 180;
    QTest::newRow("large percentages are applied") << 438 << 300 << 1200;
    // 1000 * 2147483647 does not fit an int; what is expected instead is a ceiling of 16777216.
    QTest::newRow("no overflow") << 100000 << 2147483647 << (1 << 24);
}

void WindowLayoutTest::moneyAreaHeight()
{
    QFETCH(int, outer);
    QFETCH(int, percent);
    QFETCH(int, height);
    QCOMPARE(TForm1::moneyAreaHeight(outer, percent), height);
}

void WindowLayoutTest::resizeShouldReapplyTheStoredShare()
{
    Window w("[Default]\nSplit=30\n", true);
    QCOMPARE(parts(w.form).Sizer->height(), 120);
    const int moneyFont = parts(w.form).pCost->font().pixelSize();
    w.form->resize(700, 835);
    // 835 counts as 8 hundreds, and 8 * 30 = 240. The macro goes on processing events until the
    // value fits or its time runs out, so the layout may follow the resize a little later.
    QTRY_COMPARE(parts(w.form).Sizer->height(), 240);
    QVERIFY(parts(w.form).pCost->font().pixelSize() > moneyFont);
    // QRect::bottom() is the last row inside the rectangle, hence the - 1: with 23 pixels kept for
    // the status bar, the readout ends at row 811.
    QCOMPARE(parts(w.form).pTime->geometry().bottom(), 835 - 23 - 1);
    QCOMPARE(w.file(), "[Default]\nSplit=30\n" + startKeys);
}

void WindowLayoutTest::pressOnSplitterWithoutMovingStoresTheShare()
{
    Window w("[Default]\n", true);
    QTest::mousePress(parts(w.form).Splitter, Qt::LeftButton, {}, QPoint(100, 2));
    QTest::mouseRelease(parts(w.form).Splitter, Qt::LeftButton, {}, QPoint(100, 2));
    QCOMPARE(parts(w.form).Sizer->height(), 200);
    QCOMPARE(w.value(QStringLiteral("Split")), QStringLiteral("48")); // 200 * 100 div 410
    // The click leaves the area at 200 although the stored share stands for less; it is the resize
    // that applies it: 4 * 48 = 192.
    w.form->resize(410, 420);
    QTRY_COMPARE(parts(w.form).Sizer->height(), 192);
}

void WindowLayoutTest::dragOnSplitter_data()
{
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("stored");
    QTest::newRow("down by 15") << 15 << 215 << QStringLiteral("51");
    QTest::newRow("up by 100") << -100 << 100 << QStringLiteral("24");
    // 200 - 170 = 30 becomes 50, and 50 * 100 div 410 = 12: the share stored is that of the
    // snapped height, not of the pointer's place.
    QTest::newRow("to 30 or less snaps to the minimum") << -170 << 50 << QStringLiteral("12");
    QTest::newRow("down to the limit") << 500 << 220 << QStringLiteral("53");
}

void WindowLayoutTest::dragOnSplitter()
{
    QFETCH(int, dy);
    QFETCH(int, height);
    QFETCH(QString, stored);
    Window w("[Default]\n", true);
    const QPoint start(100, 2);
    QTest::mousePress(parts(w.form).Splitter, Qt::LeftButton, {}, start);
    // A first move half way, with the button still down, gives the drag line a moment to be seen
    // before the release ends the drag.
    QTest::mouseMove(parts(w.form).Splitter, start + QPoint(0, dy / 2));
    QVERIFY(w.form->findChild<QWidget *>(QStringLiteral("SplitterDragLine"))->isVisible());
    QTest::mouseMove(parts(w.form).Splitter, start + QPoint(0, dy));
    QTest::mouseRelease(parts(w.form).Splitter, Qt::LeftButton, {}, start + QPoint(0, dy));
    QCOMPARE(parts(w.form).Sizer->height(), height);
    QCOMPARE(parts(w.form).Splitter->y(), height);
    QCOMPARE(w.value(QStringLiteral("Split")), stored);
    QVERIFY(!w.form->findChild<QWidget *>(QStringLiteral("SplitterDragLine"))->isVisible());
}

void WindowLayoutTest::configurationStripShouldTakeItsHeightFromTheTimeReadout()
{
    Window w("[Default]\n", true);
    const QRect time = parts(w.form).pTime->geometry();
    const QRect money = parts(w.form).pCost->geometry();
    const QFont moneyFont = parts(w.form).pCost->font();
    parts(w.form).Konfiguration1->trigger();
    QVERIFY(parts(w.form).Settings->isVisible());
    const int strip = w.form->settingsHeight();
    QVERIFY(strip >= 108);
    // The strip never hides a readout, nor leaves one too low to be fitted: the money area gives
    // way, and the window grows as far as both readouts need.
    const int h = w.form->height();
    QVERIFY2(h >= 410, qPrintable(QString::number(h)));
    QCOMPARE(parts(w.form).Settings->geometry(), QRect(0, h - 23 - strip, 410, strip));
    QCOMPARE(parts(w.form).Setup->geometry(), QRect(3, 3, 404, strip - 8));
    // Below a height of 100 a readout falls back to its face's default font of 11 pixels, so both
    // readouts must keep that much for the check on the fitted font to hold.
    QVERIFY2(parts(w.form).pTime->height() >= 100,
             qPrintable(QString::number(parts(w.form).pTime->height())));
    QVERIFY2(parts(w.form).pCost->height() >= 100,
             qPrintable(QString::number(parts(w.form).pCost->height())));
    QVERIFY(parts(w.form).pTime->font().pixelSize() > 11); // fitted, not the face's default
    QCOMPARE(parts(w.form).pTime->geometry().bottom() + 1, parts(w.form).Settings->y());
    QVERIFY(parts(w.form).pCost->height() < money.height());
    QVERIFY(parts(w.form).pCost->font().pixelSize() <= moneyFont.pixelSize());
    // At its place, or moved right and down only as far as the font needs.
    const QRect countDown = parts(w.form).cbCountDown->geometry();
    QVERIFY(countDown.x() >= 168 && countDown.y() >= 50 && countDown.width() >= 81 &&
            countDown.height() >= 17);
    QCOMPARE(parts(w.form).cbCountDown->text(), QString(Texts::boxCountDown));
    parts(w.form).Konfiguration1->trigger();
    QVERIFY(parts(w.form).Settings->isHidden());
    // Compared without waiting: the size has to be back by the time trigger() returns.
    QCOMPARE(w.form->size(), QSize(410, 410)); // back to the size it had
    QCOMPARE(parts(w.form).pTime->geometry(), time);
}

void WindowLayoutTest::stripShouldGiveItsRoomBackHoweverItIsHidden_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QByteArray>("file");
    const QByteArray budget("[Default]\nHourlyRate=60\nBudget=600\n");
    const QByteArray timeLimit("[Default]\nTimestop=1\nHourlyRate=60\nMin=30\n");
    // Two files by four ways give eight rows. The text of the way is more than a label: the test
    // picks its action from it, and also whether the meter should be running afterwards.
    for (const auto &[mode, file] : {std::pair("budget", budget), std::pair("time limit", timeLimit)})
        for (const char *way : {"Ctrl+K", "the menu", "Ctrl+A", "the menu's Start"})
            QTest::addRow("%s, %s", mode, way) << QString::fromLatin1(way) << file;
}

void WindowLayoutTest::stripShouldGiveItsRoomBackHoweverItIsHidden()
{
    QFETCH(QString, way);
    QFETCH(QByteArray, file);
    Window w(file, true);
    TForm1 &f = *w.form;
    const QSize before = f.size();
    const QRect time = parts(f).pTime->geometry();
    QTest::keyClick(&f, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(parts(f).Settings->isVisible());
    // Offscreen there is no frame: the 410 x 410 minimum is the window's own, so the strip grows
    // it for both readouts; with the time readout alone it fits.
    if (!parts(f).Sizer->isHidden())
        QTRY_VERIFY2(f.height() > before.height(), qPrintable(QString::number(f.height())));
    const QSize grown = f.size();
    if (way == QLatin1String("Ctrl+K"))
        QTest::keyClick(&f, Qt::Key_K, Qt::ControlModifier);
    else if (way == QLatin1String("the menu"))
        parts(f).Konfiguration1->trigger();
    else if (way == QLatin1String("Ctrl+A"))
        QTest::keyClick(&f, Qt::Key_A, Qt::ControlModifier);
    else
        parts(f).Start1->trigger();
    QVERIFY(parts(f).Settings->isHidden());
    QTRY_COMPARE(f.size(), before);
    QCOMPARE(parts(f).pTime->geometry(), time);
    QVERIFY2(f.minimumSize().height() <= before.height(), qPrintable(QString::number(grown.height())));
    QVERIFY(!parts(f).Splitter->geometry().intersects(parts(f).pTime->geometry()));
    // Two of the ways start the meter: Ctrl+A is known by its capital A, the menu's Start by that
    // word. Ctrl+K and the menu contain neither, so there the meter must stand still.
    QCOMPARE(f.running(), way.contains(QLatin1Char('A')) || way.contains(QLatin1String("Start")));
}

void WindowLayoutTest::shouldKeepTheTimeReadoutsMinimumWhenMoneyAreaIsLarge()
{
    Window w("[Default]\nSplit=90\n", true);
    // 4 * 90 = 360. In a height of 410 that would leave 410 - 360 - 5 - 30 - 23 = -8 for the time
    // readout, so the 50 below is a floor and not a remainder.
    QCOMPARE(parts(w.form).Sizer->height(), 360);
    QCOMPARE(parts(w.form).pTime->height(), 50);
    QCOMPARE(parts(w.form).pTime->Caption(), QStringLiteral("01:00:00"));
    QCOMPARE(parts(w.form).pTime->font().pixelSize(), 11); // under 100 pixels: the face's default height
}

void WindowLayoutTest::readoutsShouldLookAsAFullRepaintAfterEachTick_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("410 x 410, 96,00 €")
        << QSize(410, 410) << QByteArray("[Default]\nHourlyRate=3599\nRemain=96\n");
    QTest::newRow("large, 96,00 €") << QSize(1280, 1005)
                                    << QByteArray("[Default]\nHourlyRate=3599\nRemain=96\n");
    QTest::newRow("large, overrun look")
        << QSize(1280, 1005) << QByteArray("[Default]\nHourlyRate=61\nRemain=1,5\nBAlarm=1\n");
}

void WindowLayoutTest::readoutsShouldLookAsAFullRepaintAfterEachTick()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, file);
    Window w(file, true);
    w.form->resize(size);
    QTest::qWait(50);
    parts(w.form).pCost->repaint(); // from a whole paint on, as a long-running meter is
    // Declared after the window and so destroyed before it; Qt drops a destroyed filter from the
    // widget by itself.
    PaintAreas painted;
    parts(w.form).pCost->installEventFilter(&painted);
    const QRect readout = parts(w.form).pCost->rect();
    qsizetype partial = 0;
    for (int tick = 0; tick < 12; ++tick) {
        painted.areas.clear();
        // Called directly, so that the twelve ticks need not wait for a real timer.
        // processEvents() then delivers the paints the tick has asked for, which fills the list of
        // areas.
        w.form->timerTimer(nullptr);
        QCoreApplication::processEvents();
        // An area narrower than a third of the readout counts as partial. Areas are counted, not
        // ticks: a tick with two narrow areas adds two.
        for (const QRect &r : painted.areas)
            if (r.width() * 3 < parts(w.form).pCost->width())
                ++partial;
        // What the window shows, as the screen has it after the partial repaints...
        const QImage shown = w.form->screen()
                                 ->grabWindow(w.form->winId(), parts(w.form).pCost->x(),
                                              parts(w.form).pCost->y(), readout.width(), readout.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        // ...and the readout drawn whole.
        const QImage whole = parts(w.form).pCost->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Both images were converted to RGB32 first, as a difference in format alone would make
        // them compare unequal.
        QCOMPARE(shown, whole);
        // And the text is there: a good part of the readout has the text's colour.
        const QRgb ink = parts(w.form).pCost->FontColor().rgb();
        int inked = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                inked += qGray(shown.pixel(x, y)) == qGray(ink);
        // More than one pixel in fifty must have the ink's grey value. Without this check two
        // blank images would pass as equal. A pixel of another hue but the same grey counts too.
        QVERIFY2(inked * 50 > shown.width() * shown.height(), qPrintable(QString::number(inked)));
    }
    // Most ticks change a glyph or two, and only they were painted.
    QVERIFY2(partial >= 6, qPrintable(QString::number(partial)));
}

void WindowLayoutTest::logoShouldKeepToTheRightEdgeAtEverySize_data()
{
    // A size of 0 x 0 is full screen; the window comes from the first size to the second.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    const QByteArray budget("[Default]\nHourlyRate=61\nRemain=1,5\nBAlarm=1\n");
    const QByteArray timeLimit("[Default]\nTimestop=1\nTimeReset=0\nHourlyRate=60\nRTime=0,5\nTAlarm=1\n");
    const QSize full(0, 0);
    for (const auto &[mode, file] : {std::pair("budget", budget), std::pair("time limit", timeLimit)}) {
        // C++17 does not let a lambda capture a structured binding by its name; the capture mode =
        // mode makes an ordinary variable of it, which the lambda can then use.
        auto row = [&, mode = mode](const char *what) -> QTestData & {
            return QTest::addRow("%s, %s", mode, what);
        };
        row("410 at the start") << file << QSize(410, 410) << QSize(410, 410);
        row("widened to 700") << file << QSize(410, 410) << QSize(700, 410);
        row("widened to 1280") << file << QSize(410, 410) << QSize(1280, 1005);
        row("full screen") << file << QSize(410, 410) << full;
        row("back to 410 from 800") << file << QSize(800, 500) << QSize(410, 410);
        row("back from full screen") << file << full << QSize(410, 410);
    }
}

void WindowLayoutTest::logoShouldKeepToTheRightEdgeAtEverySize()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    Window w(file, true);
    TForm1 &f = *w.form;
    // Brings the window to a size and waits until it has it. The menu action switches full screen
    // either way, so it is triggered only when the wanted state differs, and resize() comes after
    // the window has left full screen.
    auto go = [&f](QSize size) {
        if (size.isEmpty() != f.isFullScreen()) {
            parts(f).Vollbild1->trigger();
            QTRY_COMPARE(f.isFullScreen(), size.isEmpty());
        }
        if (size.isEmpty()) {
            QTRY_COMPARE(f.size(), f.screen()->geometry().size());
        } else {
            f.resize(size);
            QTRY_COMPARE(f.size(), size);
        }
    };
    go(from);
    go(to);
    QCoreApplication::processEvents();

    // A hidden money area means the time limit mode. The header that is still in view then decides
    // where the logo and the version label, of which there is one each, must have been placed.
    const bool timeLimit = parts(f).Sizer->isHidden();
    QCOMPARE(timeLimit, file.contains("Timestop=1"));
    TPanel *header = timeLimit ? parts(f).pTimeHeader : parts(f).pCostHeader;
    QCOMPARE(header->width(), f.width());
    QLabel *logo = parts(f).imgOrlaLogo;
    QLabel *version = parts(f).lbVersionshinweis;
    QCOMPARE(logo->parentWidget(), header);
    QCOMPARE(version->parentWidget(), header);
    QVERIFY(logo->isVisibleTo(&f) && version->isVisibleTo(&f));
    QCOMPARE(logo->geometry(), QRect(header->width() - 5 - 80, 8, 80, 15));
    QCOMPARE(version->pos(), QPoint(5, 5));
    QVERIFY(header->rect().contains(version->geometry()));
    // Neither covers the header's caption, the long one of the overrun.
    QVERIFY(header->Caption() == Texts::headerBudgetExceeded || header->Caption() == Texts::headerTimeExceeded);
    const QFontMetrics metrics(header->font());
    // Works out where a centred single line of text falls. In a header 410 wide the logo starts at
    // 325, so a caption of up to 240 pixels clears it, running from 85 to 324.
    const QRect caption =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                            metrics.size(Qt::TextSingleLine, header->Caption()), header->rect());
    QVERIFY2(!caption.intersects(logo->geometry()), qPrintable(QStringLiteral("caption %1..%2, logo at %3")
                                                                   .arg(caption.left())
                                                                   .arg(caption.right())
                                                                   .arg(logo->x())));
    QVERIFY(!caption.intersects(version->geometry()));
}

QTEST_MAIN(WindowLayoutTest)
#include "tst_window_layout.moc"
