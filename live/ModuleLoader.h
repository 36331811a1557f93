// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A module of the program's own (a plugin of Qt's) found and loaded through QPluginLoader: linked in
// already (a test), else beside the program (the build, a copy taken with it), else where it is
// installed. The caller keeps what it found for the program's life.
#include <QObject>
#include <QString>

#include <functional>

namespace ModuleLoader {

template <class Interface> struct Module
{
    Interface *module = nullptr;
    QString problem; // why there is none, in the user's words
};

// The first place's module whose interface is iid and whose instance fits; the others are unloaded.
// Of another interface's module nothing is called and no other place is tried.
QString load(const QString &file, const QString &iid, const std::function<bool(QObject *)> &fits);

template <class Interface> Module<Interface> load(const char *file)
{
    Module<Interface> m;
    m.problem =
        load(QLatin1String(file), QLatin1String(qobject_interface_iid<Interface *>()), [&m](QObject *o) {
            m.module = qobject_cast<Interface *>(o);
            return m.module != nullptr;
        });
    return m;
}

} // namespace ModuleLoader
