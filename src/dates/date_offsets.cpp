#include "dates/date_offsets.h"

namespace labelon {

QDate AddOffsets(QDate base, const DateOffsets& offsets)
{
    return base.addYears(offsets.years).addMonths(offsets.months).addDays(offsets.days);
}

QDate BaseForDate(QDate date, const DateOffsets& offsets)
{
    const QDate guess
        = date.addDays(-std::int64_t {offsets.days}).addMonths(-offsets.months).addYears(-offsets.years);
    // Month ends move a result by at most three days (the 31st to the 28th):
    // the best base lies within a few days of the plain inverse.
    QDate best;
    for (int shift = 3; shift >= -3; --shift) {
        const QDate base = guess.addDays(shift);
        const QDate result = AddOffsets(base, offsets);
        if (result == date)
            return base;
        if (result < date && (!best.isValid() || AddOffsets(best, offsets) < result))
            best = base;
    }
    return best.isValid() ? best : guess;
}

QDate EndOfLastWholeMonth(QDate date)
{
    if (!date.isValid() || date.day() == date.daysInMonth())
        return date;
    return QDate(date.year(), date.month(), 1).addDays(-1);
}

} // namespace labelon
