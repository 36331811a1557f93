// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

#include <functional>

// A number input: a double Value shown with Precision decimals in the locale's form and a unit
// text after it. Typed text is taken when the focus moves to another control of the window; a text
// that is no number, or a number the owner does not accept (setAccepts), is refused and the
// previous value comes back. Exit is emitted then, changed or not. The window losing activation
// or being hidden is no exit: the typed text stays for later.
//
// Only what a number can be is taken as typed: a sign, digits, the separators "," and ".", and the
// unit; other keys are refused at once. Its size hint is what its shown text needs.
//
// Enter takes the typed text as leaving does, and the focus stays; Escape puts back the value's
// text. Key combinations that are shortcuts of the window's actions are left to the window, so
// Ctrl+A starts the meter instead of selecting the text; Escape with typed text, and the keys of
// the input's own context menu, stay with the input.
class TNxNumberEdit : public QLineEdit
{
    Q_OBJECT
  public:
    explicit TNxNumberEdit(QWidget *parent = nullptr);

    double Value() const { return m_value; }
    void setValue(double value);

    QString TextAfter() const { return m_textAfter; }
    void setTextAfter(const QString &text);

    int Precision() const { return m_precision; }
    void setPrecision(int decimals);

    // Which numbers the input takes; every finite one unless set.
    void setAccepts(std::function<bool(double)> accepts) { m_accepts = std::move(accepts); }

    // Takes the typed text (or refuses it) and emits Exit, as leaving the input does.
    void takeEntry();

    // The text for a value: the number with Precision decimals, then TextAfter.
    QString displayText(double value) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  Q_SIGNALS:
    void Exit();

  protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    void takeTypedText();
    double m_value = 0;
    QString m_textAfter;
    int m_precision = 2;
    std::function<bool(double)> m_accepts;
};
