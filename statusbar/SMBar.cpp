// SPDX-License-Identifier: GPL-3.0-or-later
#include "statusbar/SMBar.h"

#include "platform/MemoryStatus.h"
#include "settings/DateFormat.h"
#include "statusbar/LockKeys.h"

#include <QPainter>
#include <QResizeEvent>

// Draws a free text beside a row of cells with system figures. Tick makes the cell texts, asks for
// a repaint of the cells that changed, or of the whole bar when the layout moves, and arms the
// single-shot timer again. Layout waits for the paint: a change that can move cells sets
// m_cellsDirty, and paintEvent then measures and places them before using their rectangles. The
// per-cell arrays, these labels included, are indexed by TPanelMode value, so their order must
// follow the enum.
const TPanels TSystembar::Labels = {QStringLiteral("GDI: "),
                                    QStringLiteral("SYSTEM: "),
                                    QStringLiteral("USER: "),
                                    QStringLiteral("TotalPageFile: "),
                                    QStringLiteral("AvailPageFile: "),
                                    QStringLiteral("TotalVirtual: "),
                                    QStringLiteral("AvailVirtual: "),
                                    QStringLiteral("Memory: "),
                                    QStringLiteral("AvailMemory: "),
                                    QStringLiteral("MemoryInUse: "),
                                    QString(),
                                    QString(),
                                    QString()};

namespace {

// Measured in place of the live key text, so the cell keeps its width while keys are toggled.
const QString KeyStatusSample = QStringLiteral("NUM CAPS SCRL");

QString kib(std::uint64_t bytes)
{
    return QString::number(bytes / 1024) + QStringLiteral("Kb");
}

} // namespace

TSystembar::TSystembar(QWidget *parent)
    : QWidget(parent), m_clock([] { return QDateTime::currentDateTime(); })
{
    // Qt does not clear the background under this attribute, so paintEvent has to fill the exposed
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
    scheduleTick();
}

// Relies on the memory modes being consecutive in the enum; the three resource modes before them
// have a fixed text and need no polling.
bool TSystembar::showsMemory() const
{
    for (int m = pmTotalPageFile; m <= pmMemoryInUse; ++m)
        if (m_modes.Contains(static_cast<TPanelMode>(m)))
            return true;
    return false;
}

// Starting a running timer restarts it, so at most one tick is pending. For date and time the wait
// runs to the next second of the system time: at 250 ms past, 1000 - 250 + 1 = 751 ms.
void TSystembar::scheduleTick()
{
    // Only when a shown text can change: memory and lock keys may change at any moment, so they
    // are looked at every 200 ms; date and time change on the second.
    const bool polled = showsMemory() || m_modes.Contains(pmKeyStatus);
    if (polled) {
        m_timer.start(200);
    } else if (m_modes.Contains(pmTime) || m_modes.Contains(pmDate)) {
        // A millisecond past it, so that the clock read then is the new second's.
        m_timer.start(1000 - QTime::currentTime().msec() + 1);
    } else {
        m_timer.stop();
    }
}

void TSystembar::setAlignment(TPanelAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    m_cellsDirty = true;
    update();
}

// No new layout: the cells reserve BevelWidth whether or not a bevel is drawn.
void TSystembar::setPanelBevel(TPanelBevel bevel)
{
    if (bevel == m_bevel)
        return;
    m_bevel = bevel;
    update();
}

// Repaints only; the text in the new form is made by the next Tick, where the changed m_dateKey
// forces it.
void TSystembar::setFormatDate(const QString &format)
{
    if (format == m_formatDate)
        return;
    m_formatDate = format;
    update();
}

void TSystembar::setFormatTime(const QString &format)
{
    if (format == m_formatTime)
        return;
    m_formatTime = format;
    update();
}

void TSystembar::setSimpleText(const QString &text)
{
    if (text == m_simpleText)
        return;
    m_simpleText = text;
    if (m_modes.Contains(pmDate))
        m_cellsDirty = true; // the date's form follows the text's width
    update();
}

void TSystembar::setPanelModes(const TPanelModes &modes)
{
    m_texts = Labels;
    m_cellsDirty = true;
    if (modes == m_modes) {
        update();
        return;
    }
    // Set before Tick, which goes by m_modes to clear the labels of the cells left out and to
    // choose the timer's interval.
    m_modes = modes;
    Tick();
    // A new set of cells is shown at once.
    if (isVisible())
        repaint();
}

void TSystembar::Tick()
{
    // Only what changed is drawn again: a cell whose text keeps its width alone, everything when
    // a width changes the layout.
    QRegion changedCells;
    bool relayout = false;
    const QFontMetrics metrics(font());
    auto take = [&](TPanelMode mode, auto makeText) {
        if (!m_modes.Contains(mode)) {
            relayout = relayout || !m_texts[mode].isEmpty();
            m_texts[mode].clear();
            return;
        }
        QString text = makeText();
        if (text == m_texts[mode])
            return;
        m_texts[mode] = std::move(text);
        const int width = metrics.horizontalAdvance(mode == pmKeyStatus ? KeyStatusSample : m_texts[mode]);
        // The date is measured in both its forms: either may be the one shown.
        const bool moved = mode == pmDate
                               ? width != m_dateWidths[LongDate] ||
                                     metrics.horizontalAdvance(m_shortDate) != m_dateWidths[ShortDate]
                               : width != m_widths[mode];
        // With a layout still pending, cellRect would give the old place, so the whole bar is
        // redrawn.
        if (m_cellsDirty || moved)
            relayout = true;
        else
            changedCells += cellRect(mode);
    };
    // One reading for both cells, so that date and time agree across midnight.
    const QDateTime now = m_clock();
    const QLocale locale;
    take(pmTime, [&] { return Labels[pmTime] + DateFormat::format(m_formatTime, now, locale); });
    take(pmDate, [&] {
        // Made again only when the day, the format or the language changes.
        const QString key = m_formatDate + QLatin1Char('|') + locale.name();
        if (!m_texts[pmDate].isEmpty() && now.date() == m_dateShown && key == m_dateKey)
            return m_texts[pmDate];
        m_dateShown = now.date();
        m_dateKey = key;
        // Set inside the callable because take measures m_shortDate right after it, to see whether
        // the short form's width changed.
        m_shortDate = Labels[pmDate] + DateFormat::shortDate(now.date(), locale);
        // Midnight marks the time as absent: an empty format then gives the short date alone.
        return Labels[pmDate] + DateFormat::format(m_formatDate, QDateTime(now.date(), QTime(0, 0)), locale);
    });
    take(pmKeyStatus, [] {
        const LockKeys keys = readLockKeys();
        // A key that is off leaves as many blanks as its word takes, so the text keeps 13
        // characters; an empty one would drop the cell.
        return QString(keys.num ? QStringLiteral("NUM") : QStringLiteral("   ")) +
               (keys.caps ? QStringLiteral(" CAPS") : QStringLiteral("     ")) +
               (keys.scroll ? QStringLiteral(" SCRL") : QStringLiteral("     "));
    });
    const MemoryStatus memory = showsMemory() ? readMemoryStatus() : MemoryStatus{};
    const QString percent = QStringLiteral("%");
    take(pmGDIResource, [&] { return Labels[pmGDIResource] + percent; });
    take(pmSystemResource, [&] { return Labels[pmSystemResource] + percent; });
    take(pmUserResource, [&] { return Labels[pmUserResource] + percent; });
    take(pmTotalPageFile, [&] { return Labels[pmTotalPageFile] + kib(memory.totalPageFile); });
    take(pmAvailPageFile, [&] { return Labels[pmAvailPageFile] + kib(memory.availPageFile); });
    take(pmTotalVirtual, [&] { return Labels[pmTotalVirtual] + kib(memory.totalVirtual); });
    take(pmAvailVirtual, [&] { return Labels[pmAvailVirtual] + kib(memory.availVirtual); });
    take(pmTotalMemory, [&] { return Labels[pmTotalMemory] + kib(memory.totalPhys); });
    take(pmAvailMemory, [&] { return Labels[pmAvailMemory] + kib(memory.availPhys); });
    take(pmMemoryInUse, [&] { return Labels[pmMemoryInUse] + QString::number(memory.memoryLoad) + percent; });
    if (relayout) {
        m_cellsDirty = true;
        update();
    } else if (!changedCells.isEmpty()) {
        update(changedCells);
    }
    scheduleTick();
}

// The slot is 6 pixels wider than the text, of which 2 on the left stay free as the space between
// cells: left 100 and width 50 give x 102 to 155, and the next slot starts at 156.
QRect TSystembar::cellRect(int mode) const
{
    const int x1 = m_lefts[mode] + 2;
    const int x2 = m_lefts[mode] + m_widths[mode] + 2 * BevelWidth + 4;
    return QRect(x1, 0, x2 - x1, height());
}

void TSystembar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_cellsDirty = true;
        update();
    }
}

void TSystembar::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void TSystembar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Tick();
}

QString TSystembar::cellText(TPanelMode m) const
{
    // m_shortDate keeps its last value when pmDate is removed; the test for an empty date keeps
    // callers from getting it before the next layout.
    if (m != pmDate || m_dateForm == LongDate || m_texts[pmDate].isEmpty())
        return m_texts[m];
    return m_dateForm == ShortDate ? m_shortDate : QString();
}

void TSystembar::computeCells(const QFontMetrics &metrics)
{
    // The cells keep to their side; the date takes the longest of its forms that leaves the free
    // text whole, and none when even its short form would cut it.
    m_dateWidths = {metrics.horizontalAdvance(m_texts[pmDate]), metrics.horizontalAdvance(m_shortDate), 0};
    m_dateForm = LongDate;
    placeCells(metrics);
    if (!m_modes.Contains(pmDate) || m_simpleText.isEmpty())
        return;
    const int needed = metrics.horizontalAdvance(m_simpleText);
    // Each step shortens the date and places the cells again, since freeRange reads the placed
    // positions. With 120 needed, 100 free and a date of 90 whose short form takes 60, one step
    // frees 30 and the loop ends at 130.
    while (m_dateForm != NoDate && freeRange().second - freeRange().first < needed) {
        m_dateForm = DateForm(m_dateForm + 1);
        placeCells(metrics);
    }
}

void TSystembar::placeCells(const QFontMetrics &metrics)
{
    for (int m = 0; m < PanelModeCount; ++m) {
        const QString text = (m == pmKeyStatus && m_modes.Contains(pmKeyStatus))
                                 ? KeyStatusSample
                                 : cellText(static_cast<TPanelMode>(m));
        m_widths[m] = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
    }
    const int gap = 2 * BevelWidth + 4;
    if (m_alignment == paLeft) {
        int x = 0;
        for (int m = 0; m < PanelModeCount; ++m) {
            m_lefts[m] = x;
            if (m_widths[m] != 0)
                x += m_widths[m] + gap;
        }
    } else {
        // Placed from the right edge inwards. In a bar 300 wide with time 50 and date 80, time
        // starts at 300 - 56 = 244 and date at 244 - 86 = 158; empty modes before them also get
        // 158, so m_lefts[0] is the row's left edge.
        int x = rect().right() + 1;
        for (int m = PanelModeCount - 1; m >= 0; --m) {
            if (m_widths[m] != 0)
                x -= m_widths[m] + gap;
            m_lefts[m] = x;
        }
    }
}

// Counts on absent cells having a position too: the first mode's left is the row's start, and the
// last mode's left plus its width leads to the end, shown or not. When the cells fill the bar the
// range can come out reversed.
QPair<int, int> TSystembar::freeRange() const
{
    if (m_alignment == paRight)
        return {rect().left() + 2, m_lefts[pmGDIResource] - BevelWidth - 2};
    return {m_lefts[pmTime] + m_widths[pmTime] + 2 * BevelWidth + 6, rect().right() + 1 - 2};
}

namespace {

// A polyline that leaves out the pixel of its end point, as the platform's line drawing does.
void polyline(QPainter &p, std::initializer_list<QPoint> points, const QColor &color)
{
    const QPoint *prev = nullptr;
    for (const QPoint &pt : points) {
        if (prev) {
            // Steps of -1, 0 or 1 per axis: the walk ends only on meeting pt exactly, so segments
            // must be horizontal, vertical or at 45 degrees.
            const int dx = (pt.x() > prev->x()) - (pt.x() < prev->x());
            const int dy = (pt.y() > prev->y()) - (pt.y() < prev->y());
            for (QPoint at = *prev; at != pt; at += QPoint(dx, dy))
                p.fillRect(at.x(), at.y(), 1, 1, color);
        }
        prev = &pt;
    }
}

} // namespace

void TSystembar::drawBevel(QPainter &p, QRect r) const
{
    // r in exclusive right/bottom terms: right = left + width.
    int left = r.left(), top = r.top(), right = r.left() + r.width() - 1, bottom = r.top() + r.height() - 1;
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    const QColor topColor = m_bevel == pbLowered ? shadow : highlight;
    const QColor bottomColor = m_bevel == pbLowered ? highlight : shadow;
    for (int i = 0; i < BevelWidth; ++i) {
        polyline(p, {QPoint(left, bottom), QPoint(left, top), QPoint(right, top)}, topColor);
        // Drawn second, it owns the top right and bottom left corners; it runs to left - 1 to
        // include the pixel at left, since end points are left out.
        polyline(p, {QPoint(right, top), QPoint(right, bottom), QPoint(left - 1, bottom)}, bottomColor);
        ++left;
        ++top;
        --right;
        --bottom;
    }
}

void TSystembar::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    m_canvas = &p;
    p.setFont(font());
    if (m_cellsDirty) {
        computeCells(QFontMetrics(font()));
        m_cellsDirty = false;
    }
    const QRect client = rect();
    const QRect exposed = event->rect();
    const QColor background = palette().color(backgroundRole());
    p.fillRect(exposed, background);
    p.setPen(palette().color(foregroundRole()));
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    for (int m = 0; m < PanelModeCount; ++m) {
        const QString text = cellText(static_cast<TPanelMode>(m));
        if (text.isEmpty())
            continue;
        const QRect cell = cellRect(m);
        if (!cell.intersects(exposed))
            continue;
        // Called before bevel and text, which therefore lie over whatever the handler paints
        // through Canvas().
        if (OnDrawPanel)
            OnDrawPanel(this, static_cast<TPanelMode>(m), cell);
        if (m_bevel != pbNone)
            drawBevel(p, cell);
        p.save();
        p.setClipRect(cell);
        p.setPen(palette().color(foregroundRole()));
        p.drawText(cell, flags, text);
        p.restore();
    }
    m_textRange = freeRange();
    const auto [from, to] = m_textRange;
    const QRect area(from, client.top(), std::max(to - from, 0), client.height());
    if (!m_simpleText.isEmpty() && to > from && area.intersects(exposed)) {
        p.save();
        p.setClipRect(area);
        p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                   m_simpleText);
        p.restore();
    }
    // The painter ends with this function, so the pointer must not outlive it.
    m_canvas = nullptr;
}

void TSystembar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Right-aligned positions and the date's form depend on the width.
    m_cellsDirty = true;
    // Runs before the repaint, so changes the handler makes to a visible bar show in the same
    // paint.
    if (!m_loading && OnResize)
        OnResize(this);
    if (isVisible())
        repaint();
}
