// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HistoryExport.h"

#include "history/ExportFile.h"
#include "history/HistoryCsv.h"
#include "history/HistoryStore.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>
#include <optional>

namespace HistoryExport {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("HistoryExport", text);
}

int wrong(const QString &message)
{
    std::fprintf(stderr, "tarvo: %s\n", qPrintable(message));
    return 2;
}

} // namespace

int run(const QStringList &arguments, const QString &historyPath, const QStringList &ownFiles)
{
    QString file;
    std::optional<QDate> from, to;
    std::optional<QChar> separator;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QStringLiteral("--export-csv") || a == QStringLiteral("--from") ||
            a == QStringLiteral("--to") || a == QStringLiteral("--separator")) {
            if (i + 1 >= arguments.size())
                return wrong(tr("%1 braucht einen Wert").arg(a));
            const QString value = arguments[++i];
            if (a == QStringLiteral("--export-csv")) {
                file = value;
                continue;
            }
            if (a == QStringLiteral("--separator")) {
                separator = HistoryCsv::separatorNamed(value);
                if (!separator)
                    return wrong(
                        tr("ungültiges Trennzeichen: %1 (erwartet: \";\", \",\" oder tab)").arg(value));
                continue;
            }
            const QDate date = QDate::fromString(value, Qt::ISODate);
            if (!date.isValid())
                return wrong(tr("ungültiges Datum: %1 (erwartet: JJJJ-MM-TT)").arg(value));
            (a == QStringLiteral("--from") ? from : to) = date;
        }
    }
    if (file.isEmpty())
        return wrong(tr("--export-csv braucht eine Datei"));

    // No history yet: an export of no rows, and no history file made for it. One that is there is
    // read as it is and never changed; one that cannot be read is no export of nothing.
    std::optional<HistoryStore> store;
    if (QFileInfo::exists(historyPath))
        store.emplace(historyPath, HistoryStore::Access::ReadOnly);
    qint64 rows = 0;
    // The rows from the query to the file as they come, a bounded piece at a time.
    const ExportFile::Feed feed = [&](const ExportFile::Put &put) -> std::optional<QString> {
        HistoryCsv::Writer writer(QLocale::system(), separator, false, put);
        if (store && !store->forEach(from ? std::optional(from->startOfDay().toUTC()) : std::nullopt,
                                     to ? std::optional(to->addDays(1).startOfDay().toUTC()) : std::nullopt,
                                     [&writer](const StoredRun &r) { return writer.add(r); }))
            return store->takeReport().value_or(historyPath);
        writer.finish();
        rows = writer.rows();
        return std::nullopt;
    };
    if (file == QStringLiteral("-")) {
        bool written = true;
        const auto unmade = feed([&written](const char *data, qsizetype size) {
            written = std::fwrite(data, 1, std::size_t(size), stdout) == std::size_t(size);
            return written;
        });
        if (unmade)
            std::fprintf(stderr, "tarvo: %s\n", qPrintable(*unmade));
        return !unmade && written && std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Only where it may: never a file of the program's own, nor through a link.
    if (const auto refused = ExportFile::write(file, feed, ownFiles)) {
        std::fprintf(stderr, "tarvo: %s\n", qPrintable(*refused));
        return 1;
    }
    std::fprintf(stderr, "tarvo: %s\n", qPrintable(tr("%1 Einträge nach %2 exportiert").arg(rows).arg(file)));
    return 0;
}

} // namespace HistoryExport
