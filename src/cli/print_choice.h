// What the window's options dialog holds, given on the command line instead:
// the print date (--date) and the labels left out (--skip ROW,COLUMN).
#pragma once

#include "cli/arguments.h"
#include "definition/label_definition.h"
#include "render/label_layout.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace labelon::cli {

struct GridCell {
    int row;
    int column;
};

struct PrintChoice {
    std::optional<QDate> date; // as given; else the definition's default
    QList<GridCell> skipped;
    QString problem; // non-empty when an option is malformed
};

PrintChoice ParsePrintChoice(const Arguments& arguments);

// The date given with --date, else the default the dialog starts with.
QDate PrintDateFor(const PrintChoice& choice, const TLabelDefinition& definition,
    QDate today = QDate::currentDate());

// As the dialog selects after a load with some boxes cleared: only labels of
// the 8 x 8 grid can be left out, and none on a sheet beyond that grid.
LabelSelection SelectionFor(const PrintChoice& choice, const TLabelPaper& paper);

} // namespace labelon::cli
