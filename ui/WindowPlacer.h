// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>

#include <memory>
#include <optional>

class FrameExtentsWatch;
class QWidget;

// Where the window stands and how: centred on its screen with the frame the window manager gives
// it, which may become known only after the window is shown, until the user moves it; full screen
// and back to the state it had; above other windows or not. It knows nothing of what the window
// shows: the minimum size, which the window works out, is asked for when a frame becomes known.
class WindowPlacer : public QObject
{
    Q_OBJECT
  public:
    explicit WindowPlacer(QWidget *window);
    ~WindowPlacer() override;

    // The window was shown: placed now, and again as its frame becomes known.
    void shown();
    // The frame the window was last placed with; none before it was placed.
    const std::optional<QMargins> &frame() const { return m_placedFrame; }

    void toggleFullScreen();
    void keepOnTop(bool onTop);

  Q_SIGNALS:
    // A frame other than the last became known: the window's minimum size is of the outer window.
    void framed();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void place();

    QWidget *m_window;
    std::unique_ptr<FrameExtentsWatch> m_frameWatch;
    std::optional<QMargins> m_placedFrame; // the frame the window was last placed with
    QPoint m_placedAt;                     // where its outer top left was put
    bool m_userPlaced = false;             // moved by the user since: no more centring
    Qt::WindowStates m_stateBeforeFullScreen = Qt::WindowNoState;
};
