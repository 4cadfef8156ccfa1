// What the window's options and view hold, given on the command line instead:
// the print date (--date), the labels left out (--skip ROW,COLUMN) and the
// label to start from on a partly used sheet (--start N).
#pragma once

#include "cli/arguments.h"
#include "definition/label_definition.h"
#include "render/sheet_selection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace labelon::cli {

struct PrintChoice {
    std::optional<QDate> date; // as given; else the definition's default
    QList<LabelCell> skipped;
    std::optional<std::int64_t> start; // counted from 1, row by row
    QString problem;                   // non-empty when an option is malformed
};

PrintChoice ParsePrintChoice(const Arguments& arguments);

// The date given with --date, else the default the dialog starts with.
QDate PrintDateFor(const PrintChoice& choice, const TLabelDefinition& definition,
    QDate today = QDate::currentDate());

struct ChosenLabels {
    SheetSelection selection;
    QString problem; // a label that is not on the sheet: a wrong command line
};

// Every label of the sheet, less those before --start and those skipped.
ChosenLabels SelectionFor(const PrintChoice& choice, const TLabelPaper& paper);

// As ParseDecimal, for numbers beyond int (labels of a sheet count up to
// 2^62), within [minimum, maximum].
std::optional<std::int64_t> ParseDecimal64(
    const QString& text, std::int64_t minimum, std::int64_t maximum);

} // namespace labelon::cli
