// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Panel.h"

#include "ui/CachedText.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

TPanel::TPanel(QWidget *parent)
    : QWidget(parent), m_color(palette().color(QPalette::Window)),
      m_fontColor(palette().color(QPalette::WindowText))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect TPanel::captionRect(const QString &caption) const
{
    if (caption.isEmpty())
        return QRect();
    return QFontMetrics(font())
        .boundingRect(rect().adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextSingleLine, caption)
        .adjusted(-2, -2, 2, 2);
}

QRect TPanel::changedGlyphsRect(const QString &from, const QString &to) const
{
    // Only when both texts stand at the same place: same length, same width.
    const QFontMetricsF fm(font());
    if (from.size() != to.size() || from.isEmpty() || fm.horizontalAdvance(from) != fm.horizontalAdvance(to))
        return QRect();
    qsizetype first = 0, last = from.size() - 1;
    while (first <= last && from[first] == to[first])
        ++first;
    while (last >= first && from[last] == to[last])
        --last;
    if (first > last)
        return QRect();
    const QRectF area = rect().adjusted(1, 1, -1, -1);
    const qreal x = area.x() + (area.width() - fm.horizontalAdvance(from)) / 2;
    // The ink of the changed glyphs, old and new, which may reach past their advances.
    qreal left = area.right(), right = area.left();
    for (const QString *text : {&from, &to}) {
        for (qsizetype k = first; k <= last; ++k) {
            const QChar c = text->at(k);
            const qreal pen = x + fm.horizontalAdvance(text->left(k));
            left = std::min(left, pen + std::min(fm.leftBearing(c), qreal(0)));
            right = std::max(right, pen + fm.horizontalAdvance(c) - std::min(fm.rightBearing(c), qreal(0)));
        }
    }
    const qreal overhang = 2; // antialiasing and rounding
    left -= overhang;
    right += overhang;
    const QRect line = captionRect(from) | captionRect(to);
    return QRect(QPoint(static_cast<int>(std::floor(left)), line.top()),
                 QPoint(static_cast<int>(std::ceil(right)), line.bottom()));
}

void TPanel::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    // Only where the text changed: from one second to the next that is a glyph or two, and a large
    // readout need not be drawn whole. Else where the old or the new text stands.
    QRect dirty = changedGlyphsRect(m_caption, caption);
    if (dirty.isNull())
        dirty = captionRect(m_caption) | captionRect(caption);
    m_caption = caption;
    update(dirty.intersected(rect().adjusted(1, 1, -1, -1)));
    // A header's caption is its name: a screen reader hears it change (the overrun's). A readout's
    // seconds are read when asked, never announced.
    if (!spokenText && accessibleName().isEmpty() && QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void TPanel::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TPanel::setFontColor(const QColor &color)
{
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    update();
}

void TPanel::setRaisedBevel(bool on)
{
    m_bevel = on;
    update();
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, m_color);
    if (m_bevel && r.width() > 1 && r.height() > 1) {
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    }
    if (!m_caption.isEmpty()) {
        const QRect area = r.adjusted(1, 1, -1, -1);
        if (CachedText::appliesTo(font(), devicePixelRatioF())) {
            CachedText::draw(p, area, m_caption, font(), m_fontColor, devicePixelRatioF());
        } else {
            p.setPen(m_fontColor);
            p.setFont(font());
            p.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, m_caption);
        }
    }
}

void TPanel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void TPanel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        Q_EMIT clicked();
}

void TPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is no click: a double click toggles once.
    m_pressed = false;
    event->accept();
}
