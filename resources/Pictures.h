#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures, drawn as SVG (resources/icons) and rendered at the usual sizes, so each
// is sharp at any scale: the program icon (an alarm clock), the same clock with a pencil across
// it for the tray's animation, and the logo.
namespace Pictures {

// What a window manager and a notification area draw: up to 64 pixels. The larger renderings are
// for the installed launcher; decoding them at every start (and sending them with the window and
// the tray icon) cost a good part of the start-up.
inline QIcon fromSizes(const QString &name)
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/tarvo/%1-%2.png").arg(name).arg(size), QSize(size, size));
    return icon;
}

inline QIcon programIcon()
{
    return fromSizes(QStringLiteral("tarvo"));
}

inline QIcon pencilIcon()
{
    return fromSizes(QStringLiteral("tarvo-pencil"));
}

// 80 x 15 logical pixels, from the 2x picture on a screen that has twice the pixels.
inline QPixmap logo(qreal devicePixelRatio)
{
    QPixmap p(devicePixelRatio > 1 ? QStringLiteral(":/tarvo/logo@2x.png")
                                   : QStringLiteral(":/tarvo/logo.png"));
    p.setDevicePixelRatio(devicePixelRatio > 1 ? 2 : 1);
    return p;
}

} // namespace Pictures
