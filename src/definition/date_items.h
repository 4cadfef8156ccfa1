// The dates of a definition's date items, [Date] and [Date1] .. [Date3], and
// the texts they print. All share one base date: today, or the date from
// which [Date]'s offsets give the print date picked for [Date].
#pragma once

#include "definition/label_definition.h"

#include <QDate>
#include <QString>
#include <vector>

namespace labelon {

// "%.2d/%.2d/%.2d" of year, month, day, with 2000 taken off years from 2000
// on: the text of an item without a format.
QString FormatPrintDate(QDate date);

// A date item that is used, with the date it prints (a year-and-month
// item: the last day of its month) and its text.
struct DatedItem {
    const TDateItem* item;
    QDate date;
    QString text;
};

// [Date] for printDate, then [Date1] .. [Date3] for the base date; only
// items that are used, each date within the range of print dates.
std::vector<DatedItem> DatedItems(const TLabelDefinition& definition, QDate printDate);

// The date that fills a barcode's data: that of the date item numbered
// dateItem (0: [Date], 1 .. 3: [Date1] .. [Date3]) as DatedItems gives it;
// for an item that is not used, printDate for [Date], else the base date.
QDate BarcodeDate(const TLabelDefinition& definition, QDate printDate, int dateItem);

} // namespace labelon
