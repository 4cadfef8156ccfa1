/*
 * Checks adding offsets to a date, finding a base that gives a picked date, and finding the last
 * day of the last whole month. One table serves both directions: AddOffsets is checked forward,
 * then BaseForDate is checked by adding the offsets again.
 */
#include "dates/date_offsets.h"

#include <gtest/gtest.h>

namespace labelon {
namespace {

struct OffsetCase {
    QDate base;
    DateOffsets offsets;
    QDate expected;
};

// Offsets are years, months, days. A day the target month lacks becomes its last: 2026-08-31 plus
// 6 months is 2027-02-28. The order matters: 2024-02-29 plus a year is 2025-02-28, and a month
// more is 2025-03-28, where 13 months at once would give 2025-03-29.
const OffsetCase kOffsetCases[] = {
    {QDate(2026, 12, 15), {0, 0, 30}, QDate(2027, 1, 14)},
    {QDate(2026, 8, 31), {0, 6, 0}, QDate(2027, 2, 28)},
    {QDate(2024, 2, 29), {1, 0, 0}, QDate(2025, 2, 28)},
    {QDate(2024, 1, 31), {0, 1, 0}, QDate(2024, 2, 29)},
    // Years, then months, then days: the month's end is taken before the days.
    {QDate(2026, 1, 31), {0, 1, 1}, QDate(2026, 3, 1)},
    {QDate(2024, 2, 29), {1, 1, 0}, QDate(2025, 3, 28)},
    {QDate(2026, 3, 31), {0, -1, 0}, QDate(2026, 2, 28)},
    {QDate(2018, 4, 1), {0, 0, 100}, QDate(2018, 7, 10)},
};

TEST(DateOffsets, YearsThenMonthsThenDays)
{
    for (const OffsetCase& c : kOffsetCases) {
        SCOPED_TRACE(c.base.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(AddOffsets(c.base, c.offsets), c.expected);
    }
}

TEST(DateOffsets, TheBaseGivesThePickedDate)
{
    // Picked 2027-01-14 with 30 days to add: the base is 2026-12-15.
    EXPECT_EQ(BaseForDate(QDate(2027, 1, 14), {0, 0, 30}), QDate(2026, 12, 15));
    for (const OffsetCase& c : kOffsetCases) {
        SCOPED_TRACE(c.base.toString(Qt::ISODate).toStdString());
        // Compared by its result, not with c.base, because several bases can give one date.
        const QDate base = BaseForDate(c.expected, c.offsets);
        EXPECT_EQ(AddOffsets(base, c.offsets), c.expected);
    }
    // 2027-02-28 comes from 2026-08-28 .. 2026-08-31 with 6 months: the latest.
    EXPECT_EQ(BaseForDate(QDate(2027, 2, 28), {0, 6, 0}), QDate(2026, 8, 31));
    // No base gives 2026-03-31 with one month: the nearest result before it.
    EXPECT_EQ(BaseForDate(QDate(2026, 3, 31), {0, 1, 0}), QDate(2026, 2, 28));
}

TEST(DateOffsets, EndOfTheLastWholeMonth)
{
    // A month counts as whole on its last day; one day earlier, 2018-07-30 falls back to
    // 2018-06-30.
    const std::pair<QDate, QDate> cases[] = {
        {QDate(2018, 7, 10), QDate(2018, 6, 30)},
        {QDate(2018, 7, 31), QDate(2018, 7, 31)},
        {QDate(2018, 7, 30), QDate(2018, 6, 30)},
        {QDate(2018, 8, 1), QDate(2018, 7, 31)},
        {QDate(2024, 2, 29), QDate(2024, 2, 29)},
        {QDate(2023, 2, 28), QDate(2023, 2, 28)},
        {QDate(2026, 1, 15), QDate(2025, 12, 31)},
    };
    for (const auto& [date, expected] : cases) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(EndOfLastWholeMonth(date), expected);
    }
}

} // namespace
} // namespace labelon
