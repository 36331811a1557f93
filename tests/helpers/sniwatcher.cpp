// SPDX-License-Identifier: GPL-3.0-or-later
// A StatusNotifierItem host for the end-to-end tests, on the test's own session bus.
//   sniwatcher serve LOG              takes org.kde.StatusNotifierWatcher, appends "SERVICE PATH"
//                                     to LOG for each item that registers; prints "ready"
//   sniwatcher show SERVICE PATH      prints the item as a panel reads it, one "Key=value" a line
//   sniwatcher activate SERVICE PATH  a left click on the item
//   sniwatcher click SERVICE PATH LABEL  clicks the item's menu entry of that label
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace {

// Runs one command per process, chosen in main by its first argument and the argument count.
// Serving keeps a Watcher on the session bus inside an event loop, while the other commands make
// blocking calls to an item and exit. Showing and clicking take the same way to the menu:
// property() reads the item's menu path, menu() fetches the layout, and readLayout() flattens it
// into MenuEntry values. Exit code 2 means wrong usage, and 1 a failed registration, call or label
// search.
const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString ItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString MenuInterface = QStringLiteral("com.canonical.dbusmenu");

class Watcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
  public:
    explicit Watcher(const QString &log) : m_log(log) {}
    QStringList items() const { return m_items; }
    // True from the start, so an item that asks first finds a host without one having to register.
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

  public Q_SLOTS:
    // Qt fills in the trailing QDBusMessage itself and leaves it out of the exported signature, so
    // callers send just the string.
    void RegisterStatusNotifierItem(const QString &serviceOrPath, const QDBusMessage &message)
    {
        // Either a bus name (the item at the usual path) or a path on the caller's connection.
        const bool isPath = serviceOrPath.startsWith(QLatin1Char('/'));
        // A path "/a/b" sent from connection ":1.42" gives service ":1.42" and path "/a/b"; a bare
        // name keeps itself as the service.
        const QString service = isPath ? message.service() : serviceOrPath;
        const QString path = isPath ? serviceOrPath : QStringLiteral("/StatusNotifierItem");
        // Joined without a space here, as in ":1.42/a/b"; the log separates the two so they can be
        // passed on as SERVICE and PATH.
        m_items << service + path;
        // The file closes when the slot ends, so the line is written before the caller gets its
        // reply.
        QFile f(m_log);
        if (f.open(QIODevice::Append))
            f.write((service + QLatin1Char(' ') + path + QLatin1Char('\n')).toUtf8());
    }
    void RegisterStatusNotifierHost(const QString &) {}

  private:
    QString m_log;
    QStringList m_items;
};

// Reads one property of the item with a blocking call. Any failure yields an invalid QVariant,
// which toString() turns into an empty string.
QVariant property(const QString &service, const QString &path, const QString &name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << ItemInterface << name;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Get wraps its value in a variant, removed here. Structures and arrays come out still as a
    // QDBusArgument, to be read piece by piece.
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// a(iiay): the sizes of the pictures.
QStringList pixmapSizes(const QDBusArgument &arg)
{
    QStringList sizes;
    arg.beginArray();
    while (!arg.atEnd()) {
        int w = 0, h = 0;
        QByteArray data;
        arg.beginStructure();
        arg >> w >> h >> data;
        arg.endStructure();
        // Lists a picture only if its data holds four bytes per pixel: 22x22 needs 1936. Widening
        // w first keeps the product from overflowing an int.
        if (data.size() == qsizetype(w) * h * 4)
            sizes << QStringLiteral("%1x%2").arg(w).arg(h);
    }
    arg.endArray();
    return sizes;
}

struct MenuEntry
{
    // The id is what click() sends back to the menu; the label is only for finding the entry.
    int id;
    QString label;
};

// (ia{sv}av), depth first.
void readLayout(const QDBusArgument &arg, QList<MenuEntry> &entries)
{
    int id = 0;
    QVariantMap props;
    arg.beginStructure();
    arg >> id >> props;
    // An entry without a label is left out, but its children are still read below. Each "&" is
    // dropped, so "&Start" is listed and matched as "Start".
    if (props.value(QStringLiteral("type")).toString() != QStringLiteral("separator") &&
        props.contains(QStringLiteral("label")))
        entries.append({id, props.value(QStringLiteral("label")).toString().remove(QLatin1Char('&'))});
    arg.beginArray();
    while (!arg.atEnd()) {
        // Each child comes wrapped in a variant of its own. Appending the parent before this loop
        // is what puts it ahead of its children.
        QDBusVariant child;
        arg >> child;
        readLayout(child.variant().value<QDBusArgument>(), entries);
    }
    arg.endArray();
    arg.endStructure();
}

QList<MenuEntry> menu(const QString &service, const QString &menuPath)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, menuPath, MenuInterface, QStringLiteral("GetLayout"));
    // From the root (0), to unlimited depth (-1), with all properties (an empty list).
    call << 0 << -1 << QStringList();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    QList<MenuEntry> entries;
    // The reply is the layout's revision, then the layout itself. On an error the list stays
    // empty, so show() prints no labels and click() finds no entry.
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2)
        readLayout(reply.arguments().at(1).value<QDBusArgument>(), entries);
    return entries;
}

int show(const QString &service, const QString &path)
{
    const QDBusArgument tip = property(service, path, QStringLiteral("ToolTip")).value<QDBusArgument>();
    QString tipIcon, tipTitle, tipText;
    // Without a structure to read, the three strings stay empty and the tooltip's line has no
    // value.
    if (tip.currentType() == QDBusArgument::StructureType) {
        tip.beginStructure();
        tip >> tipIcon;
        // Called only to move the read position past the pictures; without it the title would be
        // read from the wrong place.
        pixmapSizes(tip);
        tip >> tipTitle >> tipText;
        tip.endStructure();
    }
    const QString menuPath = property(service, path, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    QStringList labels;
    for (const MenuEntry &e : menu(service, menuPath))
        labels << e.label;
    // Each value is fetched by its own call, so the lines are not one snapshot. Picture sizes are
    // joined by commas, as in "16x16,22x22", and menu labels by "|".
    const QStringList lines{
        QStringLiteral("Title=") + property(service, path, QStringLiteral("Title")).toString(),
        QStringLiteral("Id=") + property(service, path, QStringLiteral("Id")).toString(),
        QStringLiteral("Status=") + property(service, path, QStringLiteral("Status")).toString(),
        QStringLiteral("IconName=") + property(service, path, QStringLiteral("IconName")).toString(),
        QStringLiteral("IconPixmap=") +
            pixmapSizes(property(service, path, QStringLiteral("IconPixmap")).value<QDBusArgument>())
                .join(QLatin1Char(',')),
        QStringLiteral("ToolTip=") + tipTitle,
        QStringLiteral("Menu=") + labels.join(QLatin1Char('|')),
    };
    std::printf("%s\n", qPrintable(lines.join(QLatin1Char('\n'))));
    return 0;
}

// Waits for the reply, so a true result means the item answered the call without an error.
bool sent(const QDBusMessage &call)
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    if (reply.type() == QDBusMessage::ErrorMessage)
        std::fprintf(stderr, "%s\n", qPrintable(reply.errorMessage()));
    return reply.type() == QDBusMessage::ReplyMessage;
}

int click(const QString &service, const QString &path, const QString &label)
{
    const QString menuPath = property(service, path, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    for (const MenuEntry &e : menu(service, menuPath)) {
        // The first match in depth-first order is clicked, entries of submenus included; later
        // ones with the same label are never reached.
        if (e.label != label)
            continue;
        QDBusMessage call =
            QDBusMessage::createMethodCall(service, menuPath, MenuInterface, QStringLiteral("Event"));
        // The argument types must match the method's signature: the data goes as a variant, and
        // the timestamp as an unsigned int, hence 0u.
        call << e.id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
        return sent(call) ? 0 : 1;
    }
    std::fprintf(stderr, "no menu entry %s\n", qPrintable(label));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == QStringLiteral("serve")) {
        Watcher watcher(args[1]);
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The object goes up before the name, so a client that sees the name appear already finds
        // the object behind it.
        if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) ||
            !bus.registerService(WatcherService))
            return 1;
        std::printf("ready\n");
        // Output to a pipe is buffered and exec() does not return while serving, so without the
        // flush a waiting test would not see the line.
        std::fflush(stdout);
        return app.exec();
    }
    if (args.size() == 3 && args[0] == QStringLiteral("show"))
        return show(args[1], args[2]);
    if (args.size() == 3 && args[0] == QStringLiteral("activate")) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(args[1], args[2], ItemInterface, QStringLiteral("Activate"));
        // The screen position of the click, x then y.
        call << 0 << 0;
        return sent(call) ? 0 : 1;
    }
    if (args.size() == 4 && args[0] == QStringLiteral("click"))
        return click(args[1], args[2], args[3]);
    std::fprintf(stderr,
                 "usage: sniwatcher serve LOG | show|activate SERVICE PATH | click SERVICE PATH LABEL\n");
    return 2;
}

#include "sniwatcher.moc"
