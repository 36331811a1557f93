#include "ui/NumberEdit.h"

#include "meter/Currency.h"
#include "settings/ValueForms.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>

TNxNumberEdit::TNxNumberEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignCenter);
    setText(displayText(m_value));
}

QString TNxNumberEdit::displayText(double value) const
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', m_precision) + m_textAfter;
}

void TNxNumberEdit::setValue(double value)
{
    m_value = value;
    setText(displayText(m_value));
}

void TNxNumberEdit::setTextAfter(const QString &text)
{
    m_textAfter = text;
    setText(displayText(m_value));
}

void TNxNumberEdit::setPrecision(int decimals)
{
    m_precision = decimals;
    setText(displayText(m_value));
}

void TNxNumberEdit::takeTypedText()
{
    // Untouched text is only the shown form of the value, rounded to Precision: keep the value.
    if (!isModified()) {
        setText(displayText(m_value));
        return;
    }
    QString typed = text().trimmed();
    if (!m_textAfter.trimmed().isEmpty() && typed.endsWith(m_textAfter.trimmed()))
        typed.chop(m_textAfter.trimmed().size());
    typed = typed.trimmed();
    if (typed.isEmpty()) {
        m_value = 0;
    } else if (const auto number = ValueForms::parseNumber(typed); number && Currency::fromUnits(*number)) {
        m_value = *number;
    }
    setText(displayText(m_value));
}

bool TNxNumberEdit::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction *action : window()->actions()) {
            if (action->isEnabled() && action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    return QLineEdit::event(event);
}

void TNxNumberEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    takeTypedText();
    Q_EMIT Exit();
}
