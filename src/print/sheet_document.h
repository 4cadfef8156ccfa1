// The document of one job, for a printer or a PDF file: the sheet (or the
// alignment sheet) drawn once with a calibration, then one page per copy;
// or the sheets of a number of labels, each kind of sheet drawn once.
#pragma once

#include "definition/label_definition.h"
#include "print/calibration.h"
#include "print/pdf_copies.h"
#include "render/counted_labels.h"
#include "render/label_layout.h"

#include <QDate>
#include <QPageLayout>
#include <QString>
#include <cstdint>
#include <vector>

namespace labelon {

// The most copies a job may ask for, the limit common printers have: a
// larger count is a mistake, and its pages would fill memory.
inline constexpr int kMostCopies = 9999;

// Further sheets of a job, all printing the same labels: drawn once.
struct SheetRun {
    LabelSelection isSelected;
    int pages = 1;
};

struct SheetDocument {
    TLabelDefinition definition;
    QDate printDate;
    LabelSelection isSelected = [](int, int) { return true; };
    bool alignmentSheet = false; // frames, crosses and rulers instead of the texts
    Calibration calibration;
    int copies = 1;
    // Sheets after the copies, as a number of labels over several sheets
    // prints them; none for copies of one sheet.
    std::vector<SheetRun> furtherSheets;
    QPageLayout paper {QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()};
    QString title;
};

// The pages of the job: the copies and the further sheets.
std::int64_t PageCount(const SheetDocument& document);

// The document prints a number of labels, sheet after sheet, instead of
// copies of one sheet.
void PrintCountedSheets(SheetDocument& document, const CountedSheets& sheets);

// A PDF at 1200 dpi; its progress counts pages. More than kMostCopies
// copies, or pages, is refused with the reason.
PdfResult MakeSheetPdf(const SheetDocument& document, const PageProgress& progress = {});

} // namespace labelon
