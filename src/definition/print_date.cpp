/*
 * Works out the date a sheet starts with: today, moved by the item's offsets when it is valid,
 * then clamped between the two bounds.
 */
#include "definition/print_date.h"

#include "dates/date_offsets.h"

#include <algorithm>

namespace labelon {

QDate FirstPrintDate()
{
    return QDate(100, 1, 1);
}

QDate LastPrintDate()
{
    return QDate(9999, 12, 31);
}

QDate DefaultPrintDate(const TDateItem& date, QDate today)
{
    const QDate printDate = date.valid
        ? AddOffsets(today, {date.years_to_add, date.months_to_add, date.days_to_add})
        : today;
    return std::clamp(printDate, FirstPrintDate(), LastPrintDate());
}

} // namespace labelon
