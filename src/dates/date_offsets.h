// How a date item's date follows from the base date (today, or the date
// that gives the picked print date): years, then months, then days.
#pragma once

#include <QDate>
#include <cstdint>

namespace labelon {

struct DateOffsets {
    std::int32_t years = 0;
    std::int32_t months = 0;
    std::int32_t days = 0;
};

// base plus the years, then the months (a day past the month's end becomes
// its last day: 2026-08-31 + 6 months is 2027-02-28), then the days.
QDate AddOffsets(QDate base, const DateOffsets& offsets);

// The base date from which offsets give date. Where month ends make several
// bases give date, the latest of them; where none does (date is the 29th of
// a month, and offsets of months land every base on the 28th), the base
// whose result comes nearest before date.
QDate BaseForDate(QDate date, const DateOffsets& offsets);

// For a year-and-month date: the last day of the last month that ends on or
// before date (2018-07-10 gives 2018-06-30, 2018-07-31 itself).
QDate EndOfLastWholeMonth(QDate date);

} // namespace labelon
