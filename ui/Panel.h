// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <functional>

// A panel as the window uses it: an opaque background, an optional one-pixel raised bevel, and a
// caption drawn on one line, centred. Tag holds a small integer of the window's (alarm state,
// count-down flag, mode flag). A left click is reported as clicked().
class TPanel : public QWidget
{
    Q_OBJECT
  public:
    explicit TPanel(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

    QColor Color() const { return m_color; }
    void setColor(const QColor &color);
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color);

    bool raisedBevel() const { return m_bevel; }
    void setRaisedBevel(bool on);

    std::int32_t Tag = 0;

    // What a screen reader reads as the panel's text when it is not the caption (a readout that
    // is not refitted while hidden); asked when read, so a running readout announces nothing.
    std::function<QString()> spokenText;

  Q_SIGNALS:
    void clicked();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

  private:
    QRect captionRect(const QString &caption) const;
    QRect changedGlyphsRect(const QString &from, const QString &to) const;
    QString m_caption;
    QColor m_color;
    QColor m_fontColor;
    bool m_bevel = true;
    bool m_pressed = false;
};
