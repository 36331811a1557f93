// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a test finds the program, its helpers and the checkout: CTest names them in the test's
// environment. Compiled in, the paths of one clone would keep a compiler cache from serving the
// next clone at another path.
#include <QString>
#include <QtGlobal>

namespace TestPaths {

inline QString fromEnvironment(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        qWarning("%s is not set: run the tests through ctest", name);
    return value;
}

inline QString program()
{
    return fromEnvironment("TARVO_PROGRAM");
}

inline QString lockholder()
{
    return fromEnvironment("TARVO_LOCKHOLDER");
}

inline QString teamSender()
{
    return fromEnvironment("TARVO_TEAMSENDER");
}

// A file of the checkout, by its path inside it.
inline QString source(const QString &relative)
{
    return fromEnvironment("TARVO_SOURCE_DIR") + QLatin1Char('/') + relative;
}

inline QString testData(const QString &name)
{
    return source(QStringLiteral("tests/data/") + name);
}

} // namespace TestPaths
