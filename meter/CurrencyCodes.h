// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <span>

// The currencies the meter can count in: their ISO 4217 codes, minor digits and symbols. The money
// itself stays in ten-thousandths whatever the currency; only its text differs. Nothing here
// converts one currency into another.
namespace CurrencyCodes {

struct Info
{
    const char16_t *code;
    int minorDigits;
    // The symbol as German and English texts write it where it is not the locale's own currency.
    const char16_t *symbol;
    // Its name in German, for the choice (QT_TRANSLATE_NOOP context "Currency").
    const char *name;

    QString Code() const { return QString::fromUtf16(code); }
    QString Symbol() const { return QString::fromUtf16(symbol); }
};

inline const QString Default = QStringLiteral("EUR");

// Every currency known, EUR first.
std::span<const Info> all();
// The currency of a code; a code that is not one of all() (malformed, unknown, empty) is EUR.
const Info &info(QStringView code);
// The code as kept: one of all(), EUR for any other text.
QString normalized(QStringView code);
// The currency's name in the locale's language: Qt's own where a locale of that language has it as
// its currency, the translation of the German name otherwise.
QString name(const Info &info, const QLocale &locale);

} // namespace CurrencyCodes
