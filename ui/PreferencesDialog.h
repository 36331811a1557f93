// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class HandlerGuard;
class MeterRun;

// "Einstellungen": the choices that hold for every run rather than for one, taken with OK. The
// currency applies from the next run on: a stored run keeps the one it was counted in until it is
// restarted, and the dialog says so. Nothing is converted from one currency into another.
class PreferencesDialog : public QDialog
{
    Q_OBJECT
  public:
    // The meter's choices through its operations, each inside the window's guard.
    PreferencesDialog(MeterRun &meter, HandlerGuard &guard, QWidget *parent);

    // The choices anew from the meter's.
    void refresh();
    QComboBox *currencyBox() const { return m_currency; }
    QLabel *currencyNote() const { return m_currencyNote; }

  private:
    void showCurrencyNote();
    void take();

    MeterRun &m_meter;
    HandlerGuard &m_guard;
    QComboBox *m_currency;
    QLabel *m_currencyNote;
    QDialogButtonBox *m_buttons;
};
