// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <span>

// The program's pictures, drawn as SVG (resources/icons) and rendered at the usual sizes, so each
// is sharp at any scale: the program icon (an alarm clock), the same clock with a pencil across
// it for the tray's animation, and the logo.
namespace Pictures {

// What a window manager and a notification area draw: up to 64 pixels (the build takes them from
// resources/icons/sizes). The larger renderings are for the installed launcher; decoding them at
// every start (and sending them with the window and the tray icon) cost a good part of the start-up.
std::span<const int> IconSizes();

// One picture by its name in resources/icons without ".png"; a null image if it is not built in.
QImage raw(const QString &name);

QIcon fromSizes(const QString &name);
QIcon programIcon();
QIcon pencilIcon();
// The program icon in the alarm's red, for the notification area during an overrun.
QIcon alarmIcon();
// The pictures, carrying the name of the installed theme icon they show: a notification area that
// draws themed icons (a StatusNotifierItem host) may take it in their place.
QIcon themed(const QIcon &pictures, const QString &themeName);

// 80 x 15 logical pixels, from the 2x picture on a screen that has twice the pixels.
QPixmap logo(qreal devicePixelRatio);

} // namespace Pictures
