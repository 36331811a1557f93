// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/ModuleLoader.h"

#include "live/LinkedModule.h"
#include "resources/Texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QPluginLoader>

// Tries up to three paths in order and returns an empty string once fits accepts a plugin, or
// otherwise a message for the user. The metadata is compared with iid before instance() loads the
// library, so a module with another IID ends the search without running any of its code.
QString ModuleLoader::load(const QString &file, const QString &iid,
                           const std::function<bool(QObject *)> &fits)
{
    const QString here = QCoreApplication::applicationDirPath();
    QString problem;
    for (const QString &path : {LinkedModule::path(file), here + QLatin1Char('/') + file,
                                here + QStringLiteral("/" TARVO_MODULE_DIR "/") + file}) {
        if (path.isEmpty() || !QFile::exists(path))
            continue;
        // Owned by qApp, so the accepted loader outlives this call; the rejected ones are deleted
        // here, after their error text is read.
        auto *loader = new QPluginLoader(path, qApp);
        const QJsonObject meta = loader->metaData();
        if (meta.isEmpty()) {
            problem = loader->errorString(); // no plugin of Qt's at all: the next place
            delete loader;
            continue;
        }
        // Another version's module: nothing of it is called.
        if (meta.value(QStringLiteral("IID")).toString() != iid) {
            delete loader;
            return Texts::liveModuleOther.arg(file);
        }
        if (fits(loader->instance()))
            return QString();
        problem = loader->errorString();
        delete loader;
    }
    // A later path's error replaces an earlier one.
    return problem.isEmpty() ? Texts::liveModuleMissing.arg(file) : problem;
}
