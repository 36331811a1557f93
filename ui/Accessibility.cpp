// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Accessibility.h"

#include "statusbar/SMBar.h"
#include "ui/Panel.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QStringList>

namespace {

// Read-only text: what a reader needs to read it, nothing to select or move.
class ReadOnlyText : public QAccessibleWidget, public QAccessibleTextInterface
{
  public:
    // The role goes to Qt once, when the interface is made, while the text is fetched through
    // shown() at each query.
    ReadOnlyText(QWidget *w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    virtual QString shown() const = 0;

    // Both: the name and the like, and a range of the text.
    using QAccessibleWidget::text;

    // The result is a void *, which carries no base class offset, so the cast to the text base has
    // to happen here; other types are left to Qt.
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface *>(this)
                                               : QAccessibleWidget::interface_cast(t);
    }

    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // A negative end means up to the end of the text, and offsets outside it are pulled in: of a
    // five-character text, 3 to 9 gives the last two characters and 4 to 2 gives none.
    QString text(int start, int end) const override
    {
        const QString all = shown();
        // Comes first, because start is the lower bound for end below and std::clamp needs its
        // bounds in order.
        start = std::clamp(start, 0, int(all.size()));
        end = end < 0 ? int(all.size()) : std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return QString();
    }
};

// The role follows from the caption, spokenText and children at the moment the interface is made;
// setting them later changes the text but not the role.
class PanelAccessible : public ReadOnlyText
{
  public:
    // A panel that shows nothing of its own holds others: a pane, no text.
    explicit PanelAccessible(TPanel *panel)
        : ReadOnlyText(panel, panel->Caption().isEmpty() && !panel->spokenText && !panel->children().isEmpty()
                                  ? QAccessible::Pane
                                  : QAccessible::StaticText)
    {}
    TPanel *panel() const { return static_cast<TPanel *>(widget()); }

    QString shown() const override
    {
        return panel()->spokenText ? panel()->spokenText() : panel()->Caption();
    }
    // The caption stands in for the name only while no accessible name is set; the value is the
    // shown text either way.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return panel()->Caption();
        if (t == QAccessible::Value)
            return shown();
        return QAccessibleWidget::text(t);
    }
    using ReadOnlyText::text;
};

class StatusBarAccessible : public ReadOnlyText
{
  public:
    explicit StatusBarAccessible(TSystembar *bar) : ReadOnlyText(bar, QAccessible::StatusBar) {}

    QString shown() const override
    {
        const auto *bar = static_cast<const TSystembar *>(widget());
        QStringList parts;
        // Blank panels are left out, so that no empty field is read between two panel texts.
        for (const QString &t : bar->panelTexts())
            if (!t.trimmed().isEmpty())
                parts << t.trimmed();
        parts << bar->SimpleText().trimmed();
        return parts.join(QStringLiteral(" | "));
    }
    using ReadOnlyText::text;
};

// Qt asks with the object's class name, then with those of its base classes, until an interface
// comes back, so subclasses of these two are served as well. A null pointer leaves the object to
// Qt.
QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TPanel"))
        return new PanelAccessible(static_cast<TPanel *>(object));
    if (className == QLatin1String("TSystembar"))
        return new StatusBarAccessible(static_cast<TSystembar *>(object));
    return nullptr;
}

} // namespace

namespace Accessibility {

void install()
{
    // A static local is initialised once, so later calls do not reach installFactory again; the
    // comma gives its void call a value.
    static const bool once = (QAccessible::installFactory(factory), true);
    Q_UNUSED(once);
}

} // namespace Accessibility
