// SPDX-License-Identifier: GPL-3.0-or-later
// The live view and the second screen on a real window: what they show is what the readouts show
// in every look; the dialog switches the view, stores it, and shows addresses whose QR codes a
// reader decodes; the remote's commands are the menu's; the second screen opens, follows and closes.
#include "WindowFixture.h"
#include "live/LiveServer.h"
#include "resources/Texts.h"
#include "ui/LiveViewDialog.h"
#include "ui/SecondScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocumentFragment>
#include <QWebSocket>

using namespace WindowFixture;

namespace {

// A port free at the moment.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

QByteArray settings(quint16 port, const QByteArray &more = {})
{
    return "[Default]\nHourlyRate=3600\nBudget=100\nCountDown=0\nLiveViewPort=" + QByteArray::number(port) +
           "\n" + more;
}

// What a QR reader makes of a label's picture.
QString decoded(const QLabel *code, const QTemporaryDir &dir)
{
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty())
        return QStringLiteral("<no zbarimg: install zbar-tools>");
    const QString file = dir.filePath(code->objectName() + QStringLiteral(".png"));
    code->pixmap().save(file);
    QProcess reader;
    reader.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    reader.waitForFinished(30000);
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
}

// What an address's label shows as text, without its link.
QString shown(const QLabel *label)
{
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}

// An address shown whole at the dialog's own size, whole in its tooltip; in the narrowest dialog
// it fits its line, cut in the middle if at all, its beginning and end still there; whole again
// when the dialog is as wide as before.
void showsWhole(QWidget *dialog, const QString &name, const QString &address)
{
    auto *label = dialog->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->toolTip(), address);
    const QSize size = dialog->size();
    QTRY_COMPARE(shown(label), address);
    dialog->resize(dialog->minimumSizeHint().width(), size.height());
    QTRY_VERIFY(label->width() < label->sizeHint().width() || shown(label) == address);
    QVERIFY2(label->fontMetrics().horizontalAdvance(shown(label)) <= label->contentsRect().width(),
             qPrintable(shown(label)));
    if (shown(label) != address) {
        const QStringList ends = shown(label).split(QStringLiteral("…"));
        QVERIFY2(ends.size() == 2 && address.startsWith(ends[0]) && address.endsWith(ends[1]) &&
                     ends[0].size() > int(std::strlen("http://")) && !ends[1].isEmpty(),
                 qPrintable(shown(label)));
    }
    dialog->resize(size);
    QTRY_COMPARE(shown(label), address);
}

QJsonObject readoutsOf(const QString &message)
{
    return QJsonDocument::fromJson(message.toUtf8()).object();
}

} // namespace

class LiveViewTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    // Each look and mode: the view shows the window's headers and texts, and the money only where
    // the window shows it.
    void theViewShouldShowWhatTheReadoutsShow_data()
    {
        QTest::addColumn<QByteArray>("more");
        QTest::addColumn<std::int32_t>("alarm");
        QTest::addColumn<QString>("look");
        QTest::addColumn<bool>("moneyShown");
        QTest::newRow("counting up") << QByteArray() << 0 << "normal" << true;
        QTest::newRow("counting down") << QByteArray("CountDown=1\n") << 0 << "normal" << true;
        QTest::newRow("early warning")
            << QByteArray("CountDown=1\nBudget=1\nWarning=5\n") << 0 << "warning" << true;
        QTest::newRow("overrun") << QByteArray() << 1 << "overrun" << true;
        QTest::newRow("time limit") << QByteArray("Timestop=1\nHour=1\nMin=0\n") << 0 << "normal" << false;
    }
    void theViewShouldShowWhatTheReadoutsShow()
    {
        QFETCH(QByteArray, more);
        QFETCH(std::int32_t, alarm);
        QFETCH(QString, look);
        QFETCH(bool, moneyShown);
        Window w(settings(freePort(), more), true);
        if (alarm) {
            w.form->Meter.setAlarmState(alarm);
            w.form->Meter.announce();
        }
        const WindowParts &p = parts(*w.form);
        const MeterReadouts r = w.form->readouts();
        QCOMPARE(r.moneyHeader, p.pCostHeader->Caption());
        QCOMPARE(r.timeHeader, p.pTimeHeader->Caption());
        QCOMPARE(r.money, w.money());
        QCOMPARE(r.time, w.time());
        QCOMPARE(MeterReadouts::lookName(r.look), look);
        QCOMPARE(r.moneyShown, moneyShown);
        QCOMPARE(r.moneyShown, p.Sizer->isVisible());
        QVERIFY(!r.running);
        // Nothing of the rate, the budget or the attendees goes out.
        const QByteArray json = r.json();
        for (const char *secret : {"3600", "rate", "Rate", "budget\"", "ttendees"})
            QVERIFY2(!json.contains(secret), json.constData());
    }

    void theDialogShouldSwitchStoreAndShowTheAddresses()
    {
        const quint16 port = freePort();
        Window w(settings(port), true);
        QFile::setPermissions(w.path, QFile::permissions(w.path) | QFile::ReadGroup | QFile::ReadOther);
        parts(*w.form); // the menu exists
        w.form->LiveAnsicht1Click(nullptr);
        auto *dialog = w.form->findChild<LiveViewDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        auto *on = dialog->findChild<QCheckBox *>(QStringLiteral("liveOn"));
        QVERIFY(!on->isChecked());
        on->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.form->liveServer() && w.form->liveServer()->isListening(), 5000);
        QCOMPARE(w.value(QStringLiteral("LiveView")), QStringLiteral("1"));
        QCOMPARE(w.value(QStringLiteral("LiveViewPort")), QString::number(port));
        const QString key = w.value(QStringLiteral("LiveViewKey"));
        QVERIFY2(key.size() >= 32, qPrintable(key));
        // The file with the key in it is its owner's alone.
        QCOMPARE(QFile::permissions(w.path) &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QVERIFY(QFile::permissions(w.path) & QFile::ReadOwner);

        // The addresses whole, each with its copy button; the dialog shortened in the middle.
        const QString view = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        auto *status = dialog->findChild<QLabel *>(QStringLiteral("liveStatus"));
        QTRY_VERIFY(status->text().contains(view));
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        showsWhole(dialog, QStringLiteral("liveViewAddress"), view);
        showsWhole(dialog, QStringLiteral("liveRemoteAddress"), view + QStringLiteral("#key=") + key);
        if (QTest::currentTestFailed())
            return;
        dialog->findChild<QPushButton *>(QStringLiteral("liveCopyRemote"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), view + QStringLiteral("#key=") + key);
        dialog->findChild<QPushButton *>(QStringLiteral("liveCopyView"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), view);
        // This machine only: no code a phone would scan in vain, and a line that says why.
        QTemporaryDir dir;
        auto *noCodes = dialog->findChild<QLabel *>(QStringLiteral("liveNoCodes"));
        QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("liveViewCode"))->isVisible());
        QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("liveRemoteCode"))->isVisible());
        QVERIFY(noCodes->isVisible());
        QCOMPARE(noCodes->text(), Texts::liveNoCodeLocal);

        // In the network: codes of the address another device opens, where this machine has one.
        dialog->findChild<QRadioButton *>(QStringLiteral("liveLan"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.form->liveServer()->isListening() && status->text().contains(QString::number(port)),
                                 5000);
        const QUrl lan = LiveServer::addresses(true, port).value(0);
        const bool network = !lan.host().startsWith(QStringLiteral("127.")) && lan.host() != QStringLiteral("::1");
        QCOMPARE(noCodes->isVisible(), !network);
        if (network) {
            QCOMPARE(decoded(dialog->findChild<QLabel *>(QStringLiteral("liveViewCode")), dir), lan.toString());
            QCOMPARE(decoded(dialog->findChild<QLabel *>(QStringLiteral("liveRemoteCode")), dir),
                     lan.toString() + QStringLiteral("#key=") + key);
        } else {
            QCOMPARE(noCodes->text(), Texts::liveNoCodeNoNetwork);
        }

        // A new key: stored, shown, and the old one no longer commands.
        dialog->findChild<QPushButton *>(QStringLiteral("liveNewKey"))->click();
        const QString renewed = w.value(QStringLiteral("LiveViewKey"));
        QVERIFY(renewed != key && renewed.size() >= 32);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("liveRemoteAddress"))->toolTip(),
                 lan.toString() + QStringLiteral("#key=") + renewed);
        if (network)
            QCOMPARE(decoded(dialog->findChild<QLabel *>(QStringLiteral("liveRemoteCode")), dir),
                     lan.toString() + QStringLiteral("#key=") + renewed);
        dialog->findChild<QRadioButton *>(QStringLiteral("liveLocal"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.form->liveServer()->isListening() && status->text().contains(view), 5000);

        // Off: stopped and stored; the key stays for the next time.
        on->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w.form->liveServer()->isListening(), 5000);
        QCOMPARE(w.value(QStringLiteral("LiveView")), QStringLiteral("0"));
        QCOMPARE(w.value(QStringLiteral("LiveViewKey")), renewed);
        QVERIFY(status->text().contains(QStringLiteral("aus")));
        // Off, the remote's address is still there whole, to read out or copy, but no link.
        showsWhole(dialog, QStringLiteral("liveRemoteAddress"), view + QStringLiteral("#key=") + renewed);
        QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("liveRemoteAddress"))->text().contains(QStringLiteral("href")));
        QVERIFY(noCodes->isVisible());
    }

    // Every control by Tab in order and back by Shift+Tab; Escape with a port half typed closes
    // the dialog, and the port typed is taken as the window's boxes take what is typed when left.
    void theDialogShouldBeWalkedByTabAndLeftByEscape()
    {
        const quint16 port = freePort();
        Window w(settings(port, "LiveView=1\n"), true);
        w.form->startLiveViews();
        QTRY_VERIFY_WITH_TIMEOUT(w.form->liveServer() && w.form->liveServer()->isListening(), 5000);
        parts(*w.form);
        w.form->LiveAnsicht1Click(nullptr);
        auto *dialog = w.form->findChild<LiveViewDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        dialog->findChild<QCheckBox *>(QStringLiteral("liveOn"))->setFocus(Qt::TabFocusReason);
        const auto at = [] {
            QWidget *f = QApplication::focusWidget();
            if (f && qobject_cast<QSpinBox *>(f->parentWidget()))
                f = f->parentWidget();
            if (auto *b = qobject_cast<QAbstractButton *>(f); b && b->objectName().isEmpty())
                return b->text().remove(QLatin1Char('&'));
            return f ? f->objectName() : QString();
        };
        // One stop for each: the addresses' links are for the mouse, their copy buttons for the keys.
        const QStringList order = {QStringLiteral("liveOn"),         QStringLiteral("liveLocal"),
                                   QStringLiteral("livePort"),       QStringLiteral("liveCopyView"),
                                   QStringLiteral("liveCopyRemote"), QStringLiteral("liveNewKey"),
                                   dialog->findChild<QDialogButtonBox *>()->buttons().value(0)->text().remove(QLatin1Char('&'))};
        const auto [forth, back] = walkByTab(order.size(), at);
        QCOMPARE(forth.join(QLatin1Char(' ')), order.join(QLatin1Char(' ')));
        QCOMPARE(back.join(QLatin1Char(' ')), order.join(QLatin1Char(' ')));
        // The port half typed, then Escape.
        const quint16 other = freePort();
        auto *portBox = dialog->findChild<QSpinBox *>(QStringLiteral("livePort"));
        portBox->setFocus(Qt::TabFocusReason);
        portBox->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QString::number(other));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QTRY_COMPARE(w.value(QStringLiteral("LiveViewPort")), QString::number(other));
        QTRY_VERIFY_WITH_TIMEOUT(w.form->liveServer()->isListening() && w.form->liveServer()->port() == other, 5000);
    }

    // The page speaks the window's language: its own words and the readouts' headers in it.
    void thePageShouldSpeakTheWindowsLanguage_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QByteArrayList>("words");
        QTest::newRow("German") << QByteArray("de")
                                << QByteArrayList{"<html lang=\"de\">", ">Warten</button>", ">Neustart</button>",
                                                  "\"Keine Verbindung\"", "Kosten:"};
        QTest::newRow("English") << QByteArray("en")
                                 << QByteArrayList{"<html lang=\"en\">", ">Pause</button>", ">Restart</button>",
                                                   "\"No connection\"", "Cost:"};
    }
    void thePageShouldSpeakTheWindowsLanguage()
    {
        QFETCH(QByteArray, language);
        QFETCH(QByteArrayList, words);
        const quint16 port = freePort();
        Window w(settings(port, "LiveView=1\nLanguage=" + language + "\n"), true);
        w.form->startLiveViews();
        QTRY_VERIFY_WITH_TIMEOUT(w.form->liveServer() && w.form->liveServer()->isListening(), 5000);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket.waitForConnected(5000));
        socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\nConnection: close\r\n\r\n");
        QByteArray answer;
        QTRY_VERIFY_WITH_TIMEOUT((answer += socket.readAll(), answer.contains("</html>")), 5000);
        for (const QByteArray &word : words)
            QVERIFY2(answer.contains(word), word.constData());
    }

    // A page connected to the running program follows the meter: the start by the remote (the
    // menu's own command, stored as the menu stores it), the seconds, the pause.
    void thePageShouldFollowTheMeterAndTheRemoteDriveIt()
    {
        const quint16 port = freePort();
        Window w(settings(port, "LiveView=1\n"), true);
        w.form->startLiveViews();
        QTRY_VERIFY_WITH_TIMEOUT(w.form->liveServer() && w.form->liveServer()->isListening(), 5000);
        QStringList received;
        QWebSocket page;
        connect(&page, &QWebSocket::textMessageReceived, this, [&](const QString &m) { received << m; });
        page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(port)));
        QTRY_VERIFY_WITH_TIMEOUT(!received.isEmpty(), 5000);
        QCOMPARE(readoutsOf(received.last())[QStringLiteral("running")].toBool(), false);

        Q_EMIT w.form->liveServer()->command(MeterCommand::Start);
        QVERIFY(w.form->running());
        QTRY_VERIFY_WITH_TIMEOUT(readoutsOf(received.last())[QStringLiteral("running")].toBool(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(
            readoutsOf(received.last())[QStringLiteral("money")].toString() != QStringLiteral("0.00 €") &&
                readoutsOf(received.last())[QStringLiteral("money")].toString() == w.money(),
            5000);
        Q_EMIT w.form->liveServer()->command(MeterCommand::Pause);
        QVERIFY(!w.form->running());
        QTRY_VERIFY_WITH_TIMEOUT(!readoutsOf(received.last())[QStringLiteral("running")].toBool(), 5000);
        QCOMPARE(readoutsOf(received.last())[QStringLiteral("money")].toString(), w.money());
        QCOMPARE(readoutsOf(received.last())[QStringLiteral("time")].toString(), w.time());
        // The stretch counted went into the history, as a pause from the menu puts it.
        QCOMPARE(w.form->history().runs().size(), 1);
    }

    // Stored values that are no port or no key read as none: the default port, a new key.
    void badStoredValuesShouldGiveDefaults_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("port");
        QTest::newRow("port 0") << QByteArray("LiveViewPort=0\n") << "8733";
        QTest::newRow("port too high") << QByteArray("LiveViewPort=70000\n") << "8733";
        QTest::newRow("port no number") << QByteArray("LiveViewPort=abc\n") << "8733";
        QTest::newRow("key with a quote")
            << QByteArray("LiveViewKey=abc\"def<ghijklmnopqrstuvwxyz\n") << "8733";
        QTest::newRow("key too short") << QByteArray("LiveViewKey=short\n") << "8733";
    }
    void badStoredValuesShouldGiveDefaults()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, port);
        Window w("[Default]\n" + stored);
        const MeterStore::LiveViewChoices c = w.form->liveChoices();
        QCOMPARE(QString::number(c.port), port);
        QVERIFY(c.key.isEmpty());
        QVERIFY(!c.on);
    }

    void theSecondScreenShouldFollowTheMeterAndCloseByKey()
    {
        Window w(settings(freePort()), true);
        parts(*w.form);
        QVERIFY(!w.form->secondScreen());
        QTest::keyClick(w.form.get(), Qt::Key_F12);
        SecondScreen *second = w.form->secondScreen();
        QVERIFY(second);
        QVERIFY(QTest::qWaitForWindowExposed(second));
        QVERIFY(second->isFullScreen());
        QVERIFY(second->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.value(QStringLiteral("SecondScreen")), QStringLiteral("1"));
        auto *money = second->findChild<TPanel *>(QStringLiteral("secondMoney"));
        auto *time = second->findChild<TPanel *>(QStringLiteral("secondTime"));
        QCOMPARE(money->Caption(), w.money());
        QCOMPARE(time->Caption(), w.time());
        // Fitted: the text fills most of the readout's width or height, and fits in it.
        const int textWidth = QFontMetrics(time->font()).horizontalAdvance(time->Caption());
        QVERIFY2(textWidth <= time->width() && textWidth > time->width() / 2,
                 qPrintable(QStringLiteral("%1 of %2").arg(textWidth).arg(time->width())));

        w.form->Meter.setAlarmState(AlarmGiven);
        w.form->Meter.announce();
        QCOMPARE(second->findChild<TPanel *>(QStringLiteral("secondMoneyHeader"))->Caption(),
                 parts(*w.form).pCostHeader->Caption());
        QCOMPARE(money->Color(), parts(*w.form).pCost->Color());
        QCOMPARE(money->FontColor(), parts(*w.form).pCost->FontColor());

        QTest::keyClick(second, Qt::Key_Escape);
        QVERIFY(!w.form->secondScreen());
        QCOMPARE(w.value(QStringLiteral("SecondScreen")), QStringLiteral("0"));

        // Stored open, it opens again at the start.
        Window again(w.file(), true);
        again.form->startLiveViews();
        QVERIFY(!again.form->secondScreen());
        Window stored(settings(freePort(), "SecondScreen=1\n"), true);
        stored.form->startLiveViews();
        QVERIFY(stored.form->secondScreen());
        QVERIFY(QTest::qWaitForWindowExposed(stored.form->secondScreen()));
    }
};

QTEST_MAIN(LiveViewTest)
#include "tst_live_view.moc"
