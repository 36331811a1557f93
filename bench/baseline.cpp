// SPDX-License-Identifier: GPL-3.0-or-later
// The bare Qt programs Tarvo is measured against, built like Tarvo: an empty window ("--window"),
// a window whose one label shows the time, changed every second ("--label"), and a window that
// draws two large numbers fitted to its halves each second ("--drawing", what a competent minimal
// meter costs: the fit measured again only when the size or the text's length changes), and no
// window at all but a notification-area icon that turns between two pictures twice a second
// ("--tray", the floor of a meter hidden there with an animated icon).
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>

#include <cstring>

namespace {

class Drawing : public QWidget
{
  public:
    Drawing()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            ++m_seconds;
            update();
        });
        m_timer.start(1000);
    }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        const QRect top(0, 0, width(), height() / 2);
        const QRect bottom(0, height() / 2, width(), height() - height() / 2);
        const qint64 cents = 9600 * 100 - m_seconds * 100 / 144;
        draw(p, top, QStringLiteral("%1,%2 €").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0')),
             m_moneyFit);
        draw(p, bottom, QTime(0, 0).addSecs(int(m_seconds)).toString(QStringLiteral("hh:mm:ss")), m_timeFit);
    }

  private:
    struct Fit
    {
        QSize area;
        qsizetype length = -1;
        QFont font;
    };

    void draw(QPainter &p, const QRect &area, const QString &text, Fit &fit)
    {
        if (fit.area != area.size() || fit.length != text.size()) {
            QFont font = this->font();
            font.setBold(true);
            int low = 4, high = std::max(5, area.height());
            while (low < high) { // the largest pixel size at which the text fits
                const int mid = (low + high + 1) / 2;
                font.setPixelSize(mid);
                const QFontMetrics m(font);
                if (m.horizontalAdvance(text) <= area.width() - 8 && m.height() <= area.height())
                    low = mid;
                else
                    high = mid - 1;
            }
            font.setPixelSize(low);
            fit = {area.size(), text.size(), font};
        }
        p.setFont(fit.font);
        p.drawText(area, Qt::AlignCenter, text);
    }

    QTimer m_timer;
    qint64 m_seconds = 0;
    Fit m_moneyFit, m_timeFit;
};

// A clock face at the sizes panels ask for, its hand up or to the side.
QIcon picture(bool turned)
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap p(size, size);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x30, 0x70, 0xc0));
        painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
        painter.setPen(QPen(Qt::white, size / 10.0));
        const QPointF centre(size / 2.0, size / 2.0);
        painter.drawLine(centre, turned ? QPointF(size - 4.0, size / 2.0) : QPointF(size / 2.0, 4.0));
        painter.end();
        icon.addPixmap(p);
    }
    return icon;
}

int tray(int argc, char *argv[])
{
    // As Tarvo draws: no shared-memory images, whose round trips would wake the program.
    qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QIcon pictures[2] = {picture(false), picture(true)};
    QSystemTrayIcon icon(pictures[0]);
    icon.setToolTip(QStringLiteral("Baseline"));
    icon.show();
    int shown = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &icon, [&] { icon.setIcon(pictures[++shown % 2]); });
    timer.start(500);
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--tray") == 0)
        return tray(argc, argv);
    const bool label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    const bool drawing = argc > 1 && std::strcmp(argv[1], "--drawing") == 0;
    QApplication app(argc, argv);
    if (drawing) {
        Drawing window;
        window.setWindowTitle(QStringLiteral("Baseline"));
        window.resize(410, 410);
        window.show();
        return QApplication::exec();
    }
    QLabel window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(410, 410);
    QTimer timer;
    if (label) {
        QFont font = window.font();
        font.setPixelSize(67);
        font.setBold(true);
        window.setFont(font);
        QObject::connect(&timer, &QTimer::timeout, &window,
                         [&] { window.setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))); });
        timer.start(1000);
        window.setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    }
    window.show();
    return QApplication::exec();
}
