// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <array>
#include <bitset>
#include <functional>

enum TPanelAlignment { paLeft, paRight };
enum TPanelBevel { pbNone, pbLowered, pbRaised };
enum TPanelMode {
    pmGDIResource,
    pmSystemResource,
    pmUserResource,
    pmTotalPageFile,
    pmAvailPageFile,
    pmTotalVirtual,
    pmAvailVirtual,
    pmTotalMemory,
    pmAvailMemory,
    pmMemoryInUse,
    pmKeyStatus,
    pmDate,
    pmTime
};
constexpr int PanelModeCount = 13;

// A set of modes; bit n is the mode with ordinal n.
class TPanelModes
{
  public:
    TPanelModes() = default;
    TPanelModes(std::initializer_list<TPanelMode> modes)
    {
        for (TPanelMode m : modes)
            m_bits.set(m);
    }
    bool Contains(TPanelMode m) const { return m_bits.test(m); }
    void Include(TPanelMode m) { m_bits.set(m); }
    void Exclude(TPanelMode m) { m_bits.reset(m); }
    bool operator==(const TPanelModes &other) const = default;

  private:
    std::bitset<PanelModeCount> m_bits;
};

using TPanels = std::array<QString, PanelModeCount>;

class TSystembar;
using TDrawPanelEvent = std::function<void(TSystembar *StatusBar, TPanelMode Panel, const QRect &Rect)>;

// A status bar: a free text beside a row of cells of system information (memory figures, lock
// keys, date, time). It refreshes the cell texts from its own timer, only when a shown text can
// change: every 200 ms while memory or lock-key cells are shown, else on the next whole second for
// date and time, whatever else the program does at other moments; and repaints only what changed.
// Hidden, it does not wake. It knows nothing of the window that holds it.
class TSystembar : public QWidget
{
    Q_OBJECT
  public:
    explicit TSystembar(QWidget *parent = nullptr);

    TPanelAlignment Alignment() const { return m_alignment; }
    void setAlignment(TPanelAlignment alignment);
    TPanelBevel PanelBevel() const { return m_bevel; }
    void setPanelBevel(TPanelBevel bevel);
    QString FormatDate() const { return m_formatDate; }
    void setFormatDate(const QString &format);
    QString FormatTime() const { return m_formatTime; }
    void setFormatTime(const QString &format);
    TPanelModes PanelModes() const { return m_modes; }
    void setPanelModes(const TPanelModes &modes);
    QString SimpleText() const { return m_simpleText; }
    void setSimpleText(const QString &text);

    TDrawPanelEvent OnDrawPanel;
    std::function<void(QObject *Sender)> OnResize;

    // While loading, size changes raise no OnResize (they still repaint).
    void setLoading(bool loading) { m_loading = loading; }

    // The painter of the paint in progress, for OnDrawPanel.
    QPainter *Canvas() const { return m_canvas; }

    const TPanels &panelTexts() const { return m_texts; }
    // What a cell shows: its text, but the date gives way to the free text (a shorter form of the
    // same date, then none) when its long form would cut it.
    QString cellText(TPanelMode m) const;
    // The cell table of the last paint: left edge and text width per mode.
    int cellLeft(TPanelMode m) const { return m_lefts[m]; }
    int cellWidth(TPanelMode m) const { return m_widths[m]; }
    // The free text's x range of the last paint, [from, to).
    QPair<int, int> simpleTextRange() const { return m_textRange; }
    static constexpr int BevelWidth = 1;

    // Where the date and time come from; the system clock unless replaced.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // The text update of one timer tick.
    void Tick();
    // Milliseconds until the next refresh, -1 when none is due.
    int nextTickIn() const { return m_timer.isActive() ? m_timer.remainingTime() : -1; }

    static const TPanels Labels;

  protected:
    void paintEvent(QPaintEvent *event) override;
    // Hidden (its window in the notification area, say), it makes no texts and wakes for nothing;
    // shown again, it shows the current ones at once.
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    void computeCells(const QFontMetrics &metrics);
    void placeCells(const QFontMetrics &metrics);
    // The free text's x range, [from, to), from the cells as placed.
    QPair<int, int> freeRange() const;
    // Where a cell is drawn, as the last layout placed it.
    QRect cellRect(int mode) const;
    void drawBevel(QPainter &p, QRect r) const;
    void scheduleTick();
    bool showsMemory() const;

    TPanelAlignment m_alignment = paRight;
    TPanelBevel m_bevel = pbLowered;
    QString m_formatDate = QStringLiteral("ddd dd-mmm-yyyy");
    QString m_formatTime = QStringLiteral("hh:nn");
    TPanelModes m_modes{pmTotalMemory, pmAvailMemory, pmKeyStatus, pmDate, pmTime};
    QString m_simpleText;
    TPanels m_texts;
    std::array<int, PanelModeCount> m_lefts{};
    std::array<int, PanelModeCount> m_widths{};
    QPair<int, int> m_textRange{0, 0};
    QTimer m_timer;
    std::function<QDateTime()> m_clock;
    QPainter *m_canvas = nullptr;
    bool m_loading = false;
    // The cells' widths and places are measured again only when a text's width, the font, the
    // size or the alignment changed.
    bool m_cellsDirty = true;
    QDate m_dateShown;
    QString m_dateKey;
    // The date's forms, longest first, and the one the last layout chose.
    enum DateForm { LongDate, ShortDate, NoDate };
    DateForm m_dateForm = LongDate;
    QString m_shortDate;
    std::array<int, 3> m_dateWidths{}; // each form's, as last laid out
};
