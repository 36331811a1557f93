#include "ui/Panel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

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

void TPanel::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    // Only where the old or the new text stands: a large readout need not be drawn whole every second.
    const QRect dirty = captionRect(m_caption) | captionRect(caption);
    m_caption = caption;
    update(dirty.intersected(rect().adjusted(1, 1, -1, -1)));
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
        p.setPen(m_fontColor);
        p.setFont(font());
        p.drawText(r.adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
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
