// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/LinkedModule.h"

#include <QFile>

#include <link.h>

namespace LinkedModule {

// Searches the objects already loaded in the process for the first whose path ends in the file
// name, loading nothing.
QString path(const QString &file)
{
    struct Search
    {
        // The slash forces a whole-name match: x.so does not match /lib/ax.so.
        QString ending;
        QString found;
    } search{QLatin1Char('/') + file, {}};
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *s = static_cast<Search *>(data);
            const QString name = QFile::decodeName(info->dlpi_name);
            if (!name.endsWith(s->ending))
                return 0;
            s->found = name;
            return 1;
        },
        &search);
    return search.found;
}

} // namespace LinkedModule
