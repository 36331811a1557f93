// SPDX-License-Identifier: GPL-3.0-or-later
// A live view's module of another interface, as an older or newer build would leave beside a
// program: a plugin of Qt's whose id names an earlier interface, and nothing to call.
#include <QObject>

class OtherModule : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarvo.Tarvo.LiveModule/2")
};

#include "othermodule.moc"
