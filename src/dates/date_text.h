// The text of a date item from its format: each {…} in the format is a
// date pattern in the Unicode (CLDR/ICU) syntax, filled with the date, and
// everything else is printed as it stands; {{ and }} print a brace.
// A pattern with the era field G is written in the Japanese calendar (令和8年,
// R8; the first year of an era is 元 where the pattern writes y年), any other
// in the Gregorian one; names such as weekdays are Japanese.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace labelon {

struct DateFormatProblem {
    enum class Kind {
        UnclosedPattern, // a { with no } after it
        UnopenedPattern, // a lone } outside a pattern
        EmptyPattern,    // {}
        UnclosedQuote,   // a ' that opens quoted text and never closes it
        UnknownField,    // a letter that is no date field of the syntax
        TimeField,       // hours, minutes, seconds, zones: a date has none
    };
    Kind kind;
    qsizetype position; // where it breaks, from 0, in UTF-16 units of the format
};

// Why format cannot be used, or nothing when it can.
std::optional<DateFormatProblem> CheckDateFormat(const QString& format);

// The format filled with date. A format that CheckDateFormat refuses, or a
// date outside what a calendar can write, gives an empty text.
QString FormatDate(const QString& format, QDate date);

} // namespace labelon
