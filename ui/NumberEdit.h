#pragma once

#include <QLineEdit>

// A number input: a double Value shown with Precision decimals in the locale's form and a unit
// text after it. Typed text is taken when the input loses the focus; a text that is no number, or
// a number the meter cannot hold or the settings file cannot keep, is refused and the previous value comes
// back. Exit is emitted on every loss of focus, changed or not.
//
// Only what a number can be is taken as typed: a sign, digits, one decimal separator ("," or "."),
// and the unit; other keys are refused at once. Its size hint is what its shown text needs.
//
// Key combinations that are shortcuts of the window's actions are left to the window, so Ctrl+A
// starts the meter instead of selecting the text.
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

    // The text for a value: the number with Precision decimals, then TextAfter.
    QString displayText(double value) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  Q_SIGNALS:
    void Exit();

  protected:
    bool event(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    void takeTypedText();
    double m_value = 0;
    QString m_textAfter;
    int m_precision = 2;
};
