// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BarChart.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

// Paints a bar chart with a value axis, labels thinned out to fit, optional group names below them
// and a tooltip for the bar under the pointer. Data comes in through setBars(), which evens out
// the lists, works out the axis once and asks for a repaint. paintEvent() and event() both take
// the plot's rectangle from plotArea(), so the pointer is matched to the bars as they are drawn.
// Both index labels and values together and rely on setBars() having made them equally long.
BarChart::BarChart(QWidget *parent) : QWidget(parent)
{
    // Qt then does not clear the background, so paintEvent() has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Groups have to come in rising order of first, as paintEvent() ends each one where the next
// begins. Those that point outside the labels are dropped, which must happen before labels is
// moved away. Missing values become 0 and surplus ones are cut off.
void BarChart::setBars(QStringList labels, QList<double> values, QList<Group> groups)
{
    groups.removeIf([&labels](const Group &g) { return g.first < 0 || g.first >= labels.size(); });
    m_groups = std::move(groups);
    values.resize(labels.size());
    double highest = 0;
    for (double &v : values) {
        v = std::max(v, 0.0);
        highest = std::max(highest, v);
    }
    m_labels = std::move(labels);
    m_values = std::move(values);
    m_axis = axisFor(highest);
    update();
}

void BarChart::clear()
{
    setBars({}, {});
}

void BarChart::setUnit(const QString &unit)
{
    m_unit = unit;
    update();
}

BarChart::Axis BarChart::axisFor(double highest)
{
    // A cent is the smallest step money has.
    constexpr double smallest = 0.01;
    // Without a usable maximum, as after clear(), a step and a top of 1 keep the divisions in
    // paintEvent() away from zero.
    if (!std::isfinite(highest) || !(highest > 0))
        return {1.0, 1.0};
    if (highest <= smallest)
        return {smallest, smallest};
    const double rough = highest / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double f = rough / power;
    // For 230, rough is 46, power 10 and f 4.6, so the step is 50 and five steps give a top of
    // 250. For 0.02 the step would be 0.005 and is raised to 0.01.
    const double step = std::max(smallest, (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * power);
    // A little slack, so that a highest bar of exactly 2,00 ends at 2,00, not a step above.
    const double steps = std::ceil(highest / step - 1e-9);
    return {step, std::max(1.0, steps) * step};
}

QString BarChart::tickText(double value, double step) const
{
    const int decimals = step >= 1 ? 0 : step >= 0.1 ? 1 : 2;
    return m_locale.toString(value, 'f', decimals);
}

int BarChart::valueWidth() const
{
    const QFontMetrics fm = fontMetrics();
    return std::max(fm.horizontalAdvance(tickText(m_axis.top, m_axis.step)), fm.horizontalAdvance(m_unit));
}

QRect BarChart::plotArea() const
{
    const QFontMetrics fm = fontMetrics();
    const int gap = fm.averageCharWidth();
    const int left = gap + valueWidth() + gap;
    // Room for the unit's line and for the upper half of the top step's text, which is centred on
    // its grid line.
    const int top = fm.height() * 3 / 2 + gap / 2;
    const int bottom = fm.height() * (m_groups.isEmpty() ? 1 : 2) + gap;
    // At least 1 x 1 however small the widget is, since event() divides by the width.
    return QRect(left, top, std::max(1, width() - left - 2 * gap), std::max(1, height() - top - bottom));
}

QSize BarChart::sizeHint() const
{
    return {fontMetrics().averageCharWidth() * 60, fontMetrics().height() * 12};
}

QSize BarChart::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 20, fontMetrics().height() * 6};
}

void BarChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    p.fillRect(rect(), pal.base());
    const QFontMetrics fm = fontMetrics();
    const int gap = fm.averageCharWidth();
    const QRect plot = plotArea();
    const QColor text = pal.color(QPalette::Text);

    // The value axis: its unit above, a line and a text for each step.
    p.setPen(text);
    p.drawText(QRect(gap, plot.top() - fm.height() * 3 / 2 - gap / 2, valueWidth(), fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, m_unit);
    // The top is a whole multiple of the step, but the division may come out a hair below it, so
    // the result is rounded and not cut.
    const int steps = int(std::lround(m_axis.top / m_axis.step));
    QColor grid = pal.color(QPalette::Mid);
    grid.setAlpha(96);
    for (int i = 0; i <= steps; ++i) {
        const int y = plot.bottom() - int(std::lround(double(plot.height() - 1) * i / steps));
        p.setPen(grid);
        p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(text);
        p.drawText(QRect(gap, y - fm.height() / 2, valueWidth(), fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, tickText(m_axis.step * i, m_axis.step));
    }

    const int n = int(m_values.size());
    if (n > 0) {
        const double slot = double(plot.width()) / n;
        const int barWidth = std::max(1, int(slot * 0.7));
        for (int i = 0; i < n; ++i) {
            // The same scale as the grid lines: with a top of 8 and a plot 201 high, a value of 6
            // gives a bar of 150 pixels.
            const int h = int(std::lround(m_values[i] / m_axis.top * (plot.height() - 1)));
            if (h <= 0)
                continue;
            const int x = plot.left() + int(slot * i + (slot - barWidth) / 2);
            // Standing on the axis line, the highest reaching the top step's line.
            p.fillRect(QRect(x, plot.bottom() - h, barWidth, h), pal.highlight());
        }
        // Every label that fits: every second, third … when slots are narrower than a label.
        int widest = 0;
        for (const QString &label : m_labels)
            widest = std::max(widest, fm.horizontalAdvance(label));
        // With labels up to 40 wide, a gap of 6 and slots of 25, 46 / 25 is rounded up to 2, and
        // every second label is drawn.
        const int every = std::max(1, int(std::ceil((widest + gap) / slot)));
        p.setPen(text);
        for (int i = 0; i < n; i += every)
            p.drawText(QRect(plot.left() + int(slot * i + slot / 2) - widest, plot.bottom() + gap / 2,
                             2 * widest, fm.height()),
                       Qt::AlignHCenter | Qt::AlignTop, m_labels[i]);
        // The groups' names on a line of their own, each from its first bar to the next group,
        // a mark at its start: a name that has no room is left out, never drawn over another.
        const int y = plot.bottom() + gap / 2 + fm.height();
        for (qsizetype g = 0; g < m_groups.size(); ++g) {
            const int from = plot.left() + int(slot * m_groups[g].first);
            const int to =
                g + 1 < m_groups.size() ? plot.left() + int(slot * m_groups[g + 1].first) : plot.right();
            p.drawLine(from, y, from, y + fm.height() - 1);
            const QRect room(from + gap / 2, y, to - from - gap, fm.height());
            if (fm.horizontalAdvance(m_groups[g].name) <= room.width())
                p.drawText(room, Qt::AlignLeft | Qt::AlignTop, m_groups[g].name);
        }
    }
    p.setPen(text);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
}

bool BarChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QRect plot = plotArea();
        const int n = int(m_values.size());
        if (n > 0 && help->pos().x() >= plot.left() && help->pos().x() <= plot.right()) {
            // In a plot 200 wide with 8 bars, a pointer 60 pixels from the left gives 60 * 8 / 200
            // = 2, the third bar. Its height does not matter, so a bar too low to be seen can be
            // read too.
            const int i = std::clamp(int((help->pos().x() - plot.left()) * n / plot.width()), 0, n - 1);
            QToolTip::showText(help->globalPos(),
                               m_labels[i] + QStringLiteral(": ") + m_locale.toString(m_values[i], 'f', 2) +
                                   QLatin1Char(' ') + m_unit,
                               this);
        } else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
