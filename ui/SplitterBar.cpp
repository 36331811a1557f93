// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SplitterBar.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The hatched line shown during a drag.
class DragLine : public QWidget
{
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};

} // namespace

TSplitter::TSplitter(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::SplitVCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSplitter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Highlight));
}

// Takes the grab point within the bar and the target's top edge off the mouse position. Grabbed 3
// pixels down, with the target's top at 200 and the mouse at 453, the proposal is 250, before the
// clamp.
int TSplitter::proposedHeight(int globalY) const
{
    const int top = target->mapToGlobal(QPoint(0, 0)).y();
    const int proposed = globalY - m_pressOffset - top;
    return clampHeight ? clampHeight(proposed) : proposed;
}

void TSplitter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !target || height() == 0)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_pressOffset = event->position().toPoint().y();
    if (!m_line) {
        // A child of the bar's parent, since a child of the bar would be clipped to it. Made on
        // the first drag and reused after that.
        m_line = new DragLine(parentWidget());
        m_line->setObjectName(QStringLiteral("SplitterDragLine"));
    }
    m_line->setGeometry(x(), y(), width(), height());
    m_line->raise();
    m_line->show();
}

void TSplitter::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    const int h = proposedHeight(event->globalPosition().toPoint().y());
    // target->y() counts from the target's parent, so the line lands right only while target and
    // bar are siblings.
    m_line->move(x(), target->y() + h);
}

void TSplitter::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    m_line->hide();
    Q_EMIT released(proposedHeight(event->globalPosition().toPoint().y()));
}
