// SPDX-License-Identifier: GPL-3.0-or-later
// The value text forms against a model of their grammar, and the Money and Number round trips.
#include "meter/Currency.h"
#include "settings/ValueForms.h"

#include <QLocale>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

namespace {

// Optional sign, digits with at most one separator (at least one digit), optional exponent with
// at least one digit; blanks around it.
const std::regex number(R"(^ *[+-]?([0-9]+[.,]?[0-9]*|[.,][0-9]+)([eE][+-]?[0-9]+)? *$)");
// Or both separators: groups of three digits after a first of one to three, then the other one as
// the decimal mark.
const std::regex groupedByPoints(R"(^ *[+-]?[0-9]{1,3}(\.[0-9]{3})+,[0-9]*([eE][+-]?[0-9]+)? *$)");
const std::regex groupedByCommas(R"(^ *[+-]?[0-9]{1,3}(,[0-9]{3})+\.[0-9]*([eE][+-]?[0-9]+)? *$)");

void checkGrammar(const std::string &text)
{
    const auto parsed =
        ValueForms::parseNumber(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    const bool points = std::regex_match(text, groupedByPoints),
               commas = std::regex_match(text, groupedByCommas);
    bool expected = points || commas || std::regex_match(text, number);
    double model = 0;
    if (expected) {
        const char group = points ? '.' : commas ? ',' : '\0';
        std::string plain;
        for (char c : text)
            if (c != ' ' && c != group)
                plain += c == ',' ? '.' : c;
        model = std::strtod(plain.c_str(), nullptr);
        expected = std::isfinite(model);
    }
    if (parsed.has_value() != expected)
        std::abort();
    if (parsed && *parsed != model)
        std::abort();
}

void checkRoundTrips(const std::uint8_t *data, std::size_t size)
{
    if (size < 8)
        return;
    std::int64_t raw = 0;
    std::memcpy(&raw, data, 8);
    double d = 0;
    std::memcpy(&d, data, 8);
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German)}) {
        // Every finite number written reads back as a finite one.
        if (std::isfinite(d) && !ValueForms::parseNumber(ValueForms::formatNumber(d, locale)))
            std::abort();
        // Money below 100 000 000 000 units keeps its four decimals.
        const std::int64_t money = raw % 1000000000000000;
        const auto back = ValueForms::parseNumber(ValueForms::formatNumber(Currency::toUnits(money), locale));
        if (!back || Currency::fromUnits(*back) != money)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const char alphabet[] = "0123456789+-.,eE x";
    std::string text;
    for (std::size_t i = 0; i < size && i < 64; ++i)
        text += alphabet[data[i] % (sizeof alphabet - 1)];
    checkGrammar(text);
    checkRoundTrips(data, size);
    return 0;
}
