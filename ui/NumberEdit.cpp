// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/NumberEdit.h"

#include "settings/ValueForms.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

namespace {

// A number as a person types it, with or without the unit after it.
class NumberValidator : public QValidator
{
  public:
    explicit NumberValidator(TNxNumberEdit *edit) : QValidator(edit), m_edit(edit) {}

    // Never answers Intermediate, so an edit that leaves anything but a number's characters is
    // undone at once: with the unit "min", deleting the last letter of "12 min" would leave "12
    // mi" and is refused. Empty text, a lone sign or "1,2.3" pass here and are dealt with in
    // takeTypedText().
    State validate(QString &input, int &) const override
    {
        static const QRegularExpression number(QStringLiteral("^[+-]?[0-9.,]*$"));
        QString typed = input.trimmed();
        const QString unit = m_edit->TextAfter().trimmed();
        if (!unit.isEmpty() && typed.endsWith(unit))
            typed.chop(unit.size());
        return number.match(typed.trimmed()).hasMatch() ? Acceptable : Invalid;
    }

  private:
    const TNxNumberEdit *m_edit;
};

} // namespace

TNxNumberEdit::TNxNumberEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignCenter);
    setValidator(new NumberValidator(this));
    setText(displayText(m_value));
}

QSize TNxNumberEdit::sizeHint() const
{
    // The style may set the font when it polishes the widget, so this comes before measuring.
    ensurePolished();
    // As QLineEdit measures itself, but for the shown text instead of seventeen x's.
    const QFontMetrics fm(font());
    const QMargins margins = textMargins();
    constexpr int innerHorizontal = 2, innerVertical = 1, cursor = 2;
    const int w =
        fm.horizontalAdvance(text()) + 2 * innerHorizontal + cursor + margins.left() + margins.right();
    const int h = std::max(fm.height(), 14) + 2 * innerVertical + margins.top() + margins.bottom();
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, h), this);
}

QString TNxNumberEdit::displayText(double value) const
{
    QLocale locale;
    // Without grouping, 1234.5 at two decimals shows as 1234 and its decimals with no separator
    // between the thousands.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', m_precision) + m_textAfter;
}

void TNxNumberEdit::setValue(double value)
{
    // A value set by code is not put to m_accepts. setText() also clears the modified flag, so
    // leaving the input afterwards keeps this value in full.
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
        // With two decimals 1.256 shows as 1.26; reading that back would change the value just by
        // passing through the input.
        setText(displayText(m_value));
        return;
    }
    QString typed = text().trimmed();
    if (!m_textAfter.trimmed().isEmpty() && typed.endsWith(m_textAfter.trimmed()))
        typed.chop(m_textAfter.trimmed().size());
    typed = typed.trimmed();
    // An emptied input, or one with only the unit left, counts as 0, and m_accepts is not asked.
    if (typed.isEmpty()) {
        m_value = 0;
    } else if (const auto number = ValueForms::parseNumber(typed);
               number && (!m_accepts || m_accepts(*number))) {
        m_value = *number;
    }
    // Shows the accepted number in its standard form or, after a refusal, the previous value. It
    // also clears the modified flag, so taking the entry again leaves the value alone.
    setText(displayText(m_value));
}

bool TNxNumberEdit::event(QEvent *event)
{
    // Qt asks with this event before it matches shortcuts: accepting it sends the key to this
    // input, ignoring it lets the shortcut fire. QLineEdit would claim editing keys such as
    // Ctrl+A, so the window's actions are checked before it sees the event.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        const bool ownMenu = key->key() == Qt::Key_Menu ||
                             (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
        if ((key->key() == Qt::Key_Escape && isModified()) || ownMenu) {
            event->accept();
            return true;
        }
        for (const QAction *action : window()->actions()) {
            // The combination of a disabled action falls through to QLineEdit and keeps its
            // editing meaning.
            if (action->isEnabled() && action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    return QLineEdit::event(event);
}

void TNxNumberEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The text is selected afterwards, so the next digit typed replaces it. Returning here
        // keeps QLineEdit from handling Enter and emitting its own returnPressed().
        takeEntry();
        selectAll();
        return;
    case Qt::Key_Escape:
        // The first Escape only undoes the typing; with nothing typed, the key goes on to
        // QLineEdit.
        if (isModified()) {
            setText(displayText(m_value));
            setModified(false);
            selectAll();
            return;
        }
        break;
    case Qt::Key_F10:
        if (event->modifiers() == Qt::ShiftModifier) {
            // The input's own menu, as the menu key opens it.
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, cursorRect().center(),
                                   mapToGlobal(cursorRect().center()));
            contextMenuEvent(&menu);
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void TNxNumberEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window activated, the window hidden, or a menu opened over it: the focus has not
    // moved to another control, and comes back here.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    takeEntry();
}

void TNxNumberEdit::takeEntry()
{
    // The value is settled before Exit is emitted, so a handler reads the new one from Value().
    // Enter followed by leaving the input emits Exit twice.
    takeTypedText();
    Q_EMIT Exit();
}
