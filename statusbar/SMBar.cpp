// SPDX-License-Identifier: GPL-3.0-or-later
#include "statusbar/SMBar.h"

#include "platform/LockKeys.h"
#include "platform/MemoryStatus.h"
#include "statusbar/DateFormat.h"

#include <QPainter>
#include <QResizeEvent>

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

const QString KeyStatusSample = QStringLiteral("NUM CAPS SCRL");

QString kib(std::uint64_t bytes)
{
    return QString::number(bytes / 1024) + QStringLiteral("Kb");
}

} // namespace

TSystembar::TSystembar(QWidget *parent)
    : QWidget(parent), m_clock([] { return QDateTime::currentDateTime(); })
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TSystembar::Tick);
    scheduleTick();
}

bool TSystembar::showsMemory() const
{
    for (int m = pmTotalPageFile; m <= pmMemoryInUse; ++m)
        if (m_modes.contains(static_cast<TPanelMode>(m)))
            return true;
    return false;
}

void TSystembar::scheduleTick()
{
    // Only when a shown text can change: memory and lock keys may change at any moment, so they
    // are looked at every 200 ms; date and time change on the second.
    const bool polled = showsMemory() || m_modes.contains(pmKeyStatus);
    if (polled) {
        m_timer.start(200);
    } else if (m_modes.contains(pmTime) || m_modes.contains(pmDate)) {
        m_timer.start(1000 - QTime::currentTime().msec());
    } else {
        m_timer.stop();
    }
}

void TSystembar::setAlignment(TPanelAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

void TSystembar::setPanelBevel(TPanelBevel bevel)
{
    if (bevel == m_bevel)
        return;
    m_bevel = bevel;
    update();
}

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
    update();
}

void TSystembar::setPanelModes(const TPanelModes &modes)
{
    m_texts = Labels;
    if (modes == m_modes)
        return;
    m_modes = modes;
    Tick();
}

void TSystembar::Tick()
{
    bool changed = false;
    auto take = [&](TPanelMode mode, auto makeText) {
        if (!m_modes.contains(mode)) {
            m_texts[mode].clear();
            return;
        }
        QString text = makeText();
        if (text != m_texts[mode]) {
            m_texts[mode] = std::move(text);
            changed = true;
        }
    };
    const QDateTime now = m_clock();
    const QLocale locale;
    take(pmTime, [&] { return Labels[pmTime] + DateFormat::format(m_formatTime, now, locale); });
    take(pmDate, [&] {
        return Labels[pmDate] + DateFormat::format(m_formatDate, QDateTime(now.date(), QTime(0, 0)), locale);
    });
    take(pmKeyStatus, [] {
        const LockKeys keys = readLockKeys();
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
    if (changed)
        repaint();
    scheduleTick();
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

void TSystembar::computeCells(const QFontMetrics &metrics)
{
    for (int m = 0; m < PanelModeCount; ++m) {
        const QString &text =
            (m == pmKeyStatus && m_modes.contains(pmKeyStatus)) ? KeyStatusSample : m_texts[m];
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
        int x = rect().right() + 1;
        for (int m = PanelModeCount - 1; m >= 0; --m) {
            if (m_widths[m] != 0)
                x -= m_widths[m] + gap;
            m_lefts[m] = x;
        }
    }
}

namespace {

// A polyline that leaves out the pixel of its end point, as the platform's line drawing does.
void polyline(QPainter &p, std::initializer_list<QPoint> points, const QColor &color)
{
    const QPoint *prev = nullptr;
    for (const QPoint &pt : points) {
        if (prev) {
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
        polyline(p, {QPoint(right, top), QPoint(right, bottom), QPoint(left - 1, bottom)}, bottomColor);
        ++left;
        ++top;
        --right;
        --bottom;
    }
}

void TSystembar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_canvas = &p;
    p.setFont(font());
    const QFontMetrics metrics(font());
    computeCells(metrics);
    const QRect client = rect();
    const QColor background = palette().color(backgroundRole());
    p.fillRect(client, background);
    p.setPen(palette().color(foregroundRole()));
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    for (int m = 0; m < PanelModeCount; ++m) {
        if (m_texts[m].isEmpty())
            continue;
        const int x1 = m_lefts[m] + 2;
        const int x2 = m_lefts[m] + m_widths[m] + 2 * BevelWidth + 4;
        const QRect cell(x1, client.top(), x2 - x1, client.height());
        if (OnDrawPanel)
            OnDrawPanel(this, static_cast<TPanelMode>(m), cell);
        if (m_bevel != pbNone)
            drawBevel(p, cell);
        p.save();
        p.setClipRect(cell);
        p.setPen(palette().color(foregroundRole()));
        p.drawText(cell, flags, m_texts[m]);
        p.restore();
    }
    int from = 0, to = 0;
    if (m_alignment == paRight) {
        from = client.left() + 2;
        to = m_lefts[pmGDIResource] - BevelWidth - 2;
    } else {
        from = m_lefts[pmTime] + m_widths[pmTime] + 2 * BevelWidth + 6;
        to = client.right() + 1 - 2;
    }
    m_textRange = {from, to};
    if (!m_simpleText.isEmpty() && to > from) {
        const QRect area(from, client.top(), to - from, client.height());
        p.save();
        p.setClipRect(area);
        p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                   m_simpleText);
        p.restore();
    }
    m_canvas = nullptr;
}

void TSystembar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_loading && OnResize)
        OnResize(this);
    if (isVisible())
        repaint();
}
