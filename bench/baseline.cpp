// SPDX-License-Identifier: GPL-3.0-or-later
// The bare Qt programs Tarvo is measured against, built like Tarvo: an empty window ("--window"),
// a window whose one label shows the time, changed every second ("--label"), and a window that
// draws two large numbers fitted to its halves each second ("--drawing", what a competent minimal
// meter costs: the fit measured again only when the size or the text's length changes).
#include <QApplication>
#include <QLabel>
#include <QPainter>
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

} // namespace

int main(int argc, char *argv[])
{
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
