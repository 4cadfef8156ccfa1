/*
 * Computes the date and text of each used date item, and the date that fills a barcode. DatedItems
 * first works back from the print date to the shared base date, then applies each extra item's
 * offsets to that base. BarcodeDate searches the same result, so a barcode and its date item
 * agree.
 */
#include "definition/date_items.h"

#include "dates/date_offsets.h"
#include "dates/date_text.h"
#include "definition/print_date.h"

#include <algorithm>
#include <cstdlib>

namespace labelon {
namespace {

// printf's "%.2d": at least two digits, the sign in front of them.
QString TwoDigits(int value)
{
    // Widened to 64 bits first, because abs of the smallest int overflows. -5 becomes -05.
    const QString digits
        = QString::number(std::abs(static_cast<qint64>(value))).rightJustified(2, u'0');
    return value < 0 ? u'-' + digits : digits;
}

DateOffsets OffsetsOf(const TDateItem& item)
{
    return {item.years_to_add, item.months_to_add, item.days_to_add};
}

// The base date from which [Date]'s offsets give printDate; printDate
// itself when [Date] is not used.
QDate BaseDate(const TLabelDefinition& definition, QDate printDate)
{
    if (!definition.date.valid)
        return printDate;
    return BaseForDate(printDate, OffsetsOf(definition.date));
}

} // namespace

QString FormatPrintDate(QDate date)
{
    // 2026-03-07 gives 26/03/07, but 1999 keeps four digits and 2100 gives 100.
    const int year = date.year() >= 2000 ? date.year() - 2000 : date.year();
    return TwoDigits(year) + u'/' + TwoDigits(date.month()) + u'/' + TwoDigits(date.day());
}

std::vector<DatedItem> DatedItems(const TLabelDefinition& definition, QDate printDate)
{
    std::vector<DatedItem> items;
    const auto add = [&](const TDateItem& item, QDate date) {
        // Done before the text is made, so the text and the stored date match.
        if (item.month_only == 1)
            date = EndOfLastWholeMonth(date);
        const QString text = item.format.isEmpty() ? FormatPrintDate(date) : FormatDate(item.format, date);
        // Stores the item's address, so the definition must outlive the returned list.
        items.push_back({&item, date, text});
    };
    if (definition.date.valid)
        add(definition.date, printDate);
    // Starts from the untouched print date, not from the month end that [Date] may have been moved
    // to.
    const QDate base = BaseDate(definition, printDate);
    for (const TDateItem& item : definition.extraDates) {
        if (item.valid)
            add(item, std::clamp(AddOffsets(base, OffsetsOf(item)), FirstPrintDate(), LastPrintDate()));
    }
    return items;
}

QDate BarcodeDate(const TLabelDefinition& definition, QDate printDate, int dateItem)
{
    const TDateItem* item = dateItem == 0 ? &definition.date
        : dateItem >= 1 && dateItem <= kExtraDateCount ? &definition.extraDates[dateItem - 1]
                                                         : nullptr;
    // Items are matched by address. A number outside the known range leaves a null pointer, which
    // matches nothing and ends at the base date.
    for (const DatedItem& dated : DatedItems(definition, printDate)) {
        if (dated.item == item)
            return dated.date;
    }
    return dateItem == 0 ? printDate : BaseDate(definition, printDate);
}

} // namespace labelon
