// The date a sheet is printed with until the user picks another.
#pragma once

#include "definition/label_definition.h"

#include <QDate>

namespace labelon {

// The range of print dates: 0100-01-01 to 9999-12-31, what a date picker
// can show and a four-digit year can print.
QDate FirstPrintDate();
QDate LastPrintDate();

// Today plus the date item's years, months and days to add when it is
// valid, else today, kept within the range above.
QDate DefaultPrintDate(const TDateItem& date, QDate today);

} // namespace labelon
