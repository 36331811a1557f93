// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Panel.h"

#include <array>

class QLocale;
class MeterRun;
class QCheckBox;
class QLabel;
class QPushButton;
class TNxNumberEdit;
class WindowPreferences;

// The configuration strip ("Settings"): its inputs and boxes, their order, what each input
// accepts, its arrangement in the font at hand, and what its controls show of the meter. It only
// reads the meter: a control that is left or clicked says so (changed), and the window's handler
// takes the value from here. It does not place itself in the window, nor show or hide itself.
class ConfigurationStrip : public TPanel
{
    Q_OBJECT
  public:
    // In the order of numberEdits() first, then the boxes, then the roles' button.
    enum Control {
        Rate,
        Budget,
        Attendees,
        Hours,
        Minutes,
        Warning,
        TimeLimit,
        TimeReset,
        CountDown,
        TrayClose,
        Clickstart,
        Roles
    };
    Q_ENUM(Control)

    // The height it is designed with, before its font asks for more.
    static constexpr int DesignedHeight = 108;

    ConfigurationStrip(const MeterRun &meter, const WindowPreferences &preferences, const QLocale &locale,
                       QWidget *window);
    ~ConfigurationStrip() override;

    double value(Control input) const;
    bool checked(Control box) const;

    // Arranges the controls for their texts: the height and width the strip then needs.
    void arrange();
    int neededHeight() const { return m_height; }
    int neededWidth() const { return m_width; }
    // Puts the strip with its bottom at `bottom`, as wide as the window.
    void place(int bottom, int width);

    // What the controls show of the meter. True when the rate's label or the money's unit
    // changed, and with them the room the strip needs.
    bool showInputs();
    void showBoxes();
    // The inputs of the mode in force enabled, the other mode's not.
    void showLimitInputs();

    // An input left with typed text still in it takes that text now (the window closes or ends).
    void takePendingEntry();
    // From the keyboard, on into the first input.
    void focusFirstInput();

  Q_SIGNALS:
    // An input left, a box changed (by a click or from code), the roles' button clicked.
    void changed(ConfigurationStrip::Control control, QObject *sender);

  private:
    std::array<TNxNumberEdit *, 6> numberEdits() const;
    std::array<QCheckBox *, 5> boxes() const;

    const MeterRun &m_meter;
    const WindowPreferences &m_preferences;
    const QLocale &m_locale;
    int m_height = DesignedHeight;
    int m_width = 0;

    // Components, named as in the window's design; tests find them by these object names.
    TPanel *Setup = nullptr;
    QLabel *Label1 = nullptr;
    TNxNumberEdit *edStunde = nullptr;
    QLabel *lbBudget = nullptr;
    TNxNumberEdit *edBudget = nullptr;
    QCheckBox *ckTimer = nullptr;
    QCheckBox *ckTimeReset = nullptr;
    QLabel *AlarmLabel = nullptr;
    TNxNumberEdit *edStunden = nullptr;
    QLabel *AlarmPlus = nullptr;
    TNxNumberEdit *edMinuten = nullptr;
    QCheckBox *cbCountDown = nullptr;
    QCheckBox *cbCloser = nullptr;
    QCheckBox *cbClickstart = nullptr;
    QLabel *lbTeilnehmer = nullptr;
    TNxNumberEdit *edTeilnehmer = nullptr;
    QLabel *lbVorwarnung = nullptr;
    TNxNumberEdit *edVorwarnung = nullptr;
    QPushButton *btRollen = nullptr;
};
