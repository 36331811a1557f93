// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

// The bar between the money area and the time header. A press grabs the control above it; while
// the button is held a hatched line follows the mouse, and on release the window gives the control
// the new height. The limits are the window's: it supplies the clamp, and released() comes on every
// release, moved or not.
class TSplitter : public QWidget
{
    Q_OBJECT
  public:
    explicit TSplitter(QWidget *parent = nullptr);

    // Turns a dragged height into the height the control above takes.
    std::function<int(int proposed)> clampHeight;
    // The control above whose height is dragged.
    QWidget *target = nullptr;

  Q_SIGNALS:
    void released(int height);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    int proposedHeight(int globalY) const;
    QWidget *m_line = nullptr;
    int m_pressOffset = 0;
    bool m_dragging = false;
};
