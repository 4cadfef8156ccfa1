// What the options dialog holds, as a plain value: the print date and which
// labels to print. The window keeps one; the dialog shows and changes it.
#pragma once

#include "definition/label_definition.h"
#include "render/sheet_selection.h"

#include <QDate>
#include <QString>

namespace labelon {

struct TPrintOptions {
    QDate printDate {2021, 3, 10}; // as designed, until a sheet is loaded
    // Today plus days_to_add as last worked out; a print date equal to it
    // was not picked by the user and follows the day.
    QDate defaultDate {2021, 3, 10};
    TDateItem dateItem;
    bool dateItemValid = true; // the date can be chosen only for a sheet that prints one
    // Before any sheet: the 8 x 8 grid, nothing chosen.
    SheetSelection selection = [] {
        SheetSelection designed(8, 8);
        designed.SetAll(false);
        return designed;
    }();
};

// A newly loaded sheet: its default date, and every label selected.
void ApplyDefinition(TPrintOptions& options, const TLabelDefinition& definition, QDate today);

// Today is now this day: a default print date moves with it, one the user
// picked stays. True when the print date changed.
bool FollowToday(TPrintOptions& options, QDate today);

// "2026/12/18（+3日）": the date and how many days it lies after today.
QString DateWithOffset(QDate date, QDate today);

} // namespace labelon
