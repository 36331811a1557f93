// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/CurrencyCodes.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <iterator>

namespace CurrencyCodes {

namespace {

// The most used currencies. The symbols are the short forms CLDR gives German and English texts
// (a code where both write the code).
constexpr Info Table[] = {
    {u"EUR", 2, u"€", QT_TRANSLATE_NOOP("Currency", "Euro")},
    {u"USD", 2, u"$", QT_TRANSLATE_NOOP("Currency", "US-Dollar")},
    {u"GBP", 2, u"£", QT_TRANSLATE_NOOP("Currency", "Britisches Pfund")},
    {u"CHF", 2, u"CHF", QT_TRANSLATE_NOOP("Currency", "Schweizer Franken")},
    {u"JPY", 0, u"¥", QT_TRANSLATE_NOOP("Currency", "Japanischer Yen")},
    {u"CNY", 2, u"CN¥", QT_TRANSLATE_NOOP("Currency", "Renminbi Yuan")},
    {u"CAD", 2, u"CA$", QT_TRANSLATE_NOOP("Currency", "Kanadischer Dollar")},
    {u"AUD", 2, u"AU$", QT_TRANSLATE_NOOP("Currency", "Australischer Dollar")},
    {u"NZD", 2, u"NZ$", QT_TRANSLATE_NOOP("Currency", "Neuseeland-Dollar")},
    {u"SEK", 2, u"SEK", QT_TRANSLATE_NOOP("Currency", "Schwedische Krone")},
    {u"NOK", 2, u"NOK", QT_TRANSLATE_NOOP("Currency", "Norwegische Krone")},
    {u"DKK", 2, u"DKK", QT_TRANSLATE_NOOP("Currency", "Dänische Krone")},
    {u"ISK", 0, u"ISK", QT_TRANSLATE_NOOP("Currency", "Isländische Krone")},
    {u"PLN", 2, u"PLN", QT_TRANSLATE_NOOP("Currency", "Polnischer Złoty")},
    {u"CZK", 2, u"CZK", QT_TRANSLATE_NOOP("Currency", "Tschechische Krone")},
    {u"HUF", 2, u"HUF", QT_TRANSLATE_NOOP("Currency", "Ungarischer Forint")},
    {u"RON", 2, u"RON", QT_TRANSLATE_NOOP("Currency", "Rumänischer Leu")},
    {u"BGN", 2, u"BGN", QT_TRANSLATE_NOOP("Currency", "Bulgarischer Lew")},
    {u"TRY", 2, u"TRY", QT_TRANSLATE_NOOP("Currency", "Türkische Lira")},
    {u"UAH", 2, u"UAH", QT_TRANSLATE_NOOP("Currency", "Ukrainische Hrywnja")},
    {u"ILS", 2, u"₪", QT_TRANSLATE_NOOP("Currency", "Israelischer Neuer Schekel")},
    {u"AED", 2, u"AED", QT_TRANSLATE_NOOP("Currency", "VAE-Dirham")},
    {u"SAR", 2, u"SAR", QT_TRANSLATE_NOOP("Currency", "Saudi-Rial")},
    {u"KWD", 3, u"KWD", QT_TRANSLATE_NOOP("Currency", "Kuwait-Dinar")},
    {u"BHD", 3, u"BHD", QT_TRANSLATE_NOOP("Currency", "Bahrain-Dinar")},
    {u"OMR", 3, u"OMR", QT_TRANSLATE_NOOP("Currency", "Omanischer Rial")},
    {u"JOD", 3, u"JOD", QT_TRANSLATE_NOOP("Currency", "Jordanischer Dinar")},
    {u"TND", 3, u"TND", QT_TRANSLATE_NOOP("Currency", "Tunesischer Dinar")},
    {u"INR", 2, u"₹", QT_TRANSLATE_NOOP("Currency", "Indische Rupie")},
    {u"KRW", 0, u"₩", QT_TRANSLATE_NOOP("Currency", "Südkoreanischer Won")},
    {u"SGD", 2, u"SGD", QT_TRANSLATE_NOOP("Currency", "Singapur-Dollar")},
    {u"HKD", 2, u"HK$", QT_TRANSLATE_NOOP("Currency", "Hongkong-Dollar")},
    {u"TWD", 2, u"NT$", QT_TRANSLATE_NOOP("Currency", "Neuer Taiwan-Dollar")},
    {u"THB", 2, u"฿", QT_TRANSLATE_NOOP("Currency", "Thailändischer Baht")},
    {u"IDR", 2, u"IDR", QT_TRANSLATE_NOOP("Currency", "Indonesische Rupiah")},
    {u"VND", 0, u"₫", QT_TRANSLATE_NOOP("Currency", "Vietnamesischer Dong")},
    {u"BRL", 2, u"R$", QT_TRANSLATE_NOOP("Currency", "Brasilianischer Real")},
    {u"MXN", 2, u"MX$", QT_TRANSLATE_NOOP("Currency", "Mexikanischer Peso")},
    {u"CLP", 0, u"CLP", QT_TRANSLATE_NOOP("Currency", "Chilenischer Peso")},
    {u"ZAR", 2, u"ZAR", QT_TRANSLATE_NOOP("Currency", "Südafrikanischer Rand")},
};

} // namespace

// A view of the static table, not a copy: it and the entries' addresses stay valid for the life of
// the program.
std::span<const Info> all()
{
    return Table;
}

// Returns a reference into the table, so the caller may keep it. There is no failure result: a
// caller that must know whether a code was recognised has to compare the returned code with its
// own.
const Info &info(QStringView code)
{
    // Codes are three capital letters; anything longer is no code, and nothing is looked at twice.
    if (code.size() == 3) {
        // The comparison is exact, with no trimming and no change of case: "USD" finds the dollar,
        // while "usd" passes the length test, matches no row and ends as EUR.
        for (const Info &i : Table) {
            if (code == QStringView(i.code))
                return i;
        }
    }
    // The fallback is whatever stands first, so EUR has to remain the first row of the table.
    return Table[0];
}

// Goes through info(), so "CHF" comes back as "CHF", while "", "chf" and "XYZ" come back as "EUR".
QString normalized(QStringView code)
{
    return info(code).Code();
}

// Only the language of the locale counts here, not its country: Austrian and German locales give
// the same name.
QString name(const Info &info, const QLocale &locale)
{
    // Qt knows a currency's name only as some locale's own: a language's few, the rest translated.
    const QString code = info.Code();
    // Walks every locale of the language, whatever its script or territory. For German and CHF,
    // the Swiss locale has the franc as its currency, so Qt's name for it is used; for German and
    // JPY no locale matches, and the table's name is taken below.
    for (const QLocale &l :
         QLocale::matchingLocales(locale.language(), QLocale::AnyScript, QLocale::AnyTerritory)) {
        if (l.currencySymbol(QLocale::CurrencyIsoCode) == code) {
            // An empty name does not end the search, as another territory with the same currency
            // may still supply one.
            const QString own = l.currencySymbol(QLocale::CurrencyDisplayName);
            if (!own.isEmpty())
                return own;
        }
    }
    // This looks in the translators installed in the application, not in the locale passed in, so
    // the two should be of the same language. With no translation found, the German name from the
    // table is returned.
    return QCoreApplication::translate("Currency", info.name);
}

} // namespace CurrencyCodes
