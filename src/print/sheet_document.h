// The document of one job, for a printer or a PDF file: the sheet (or the
// alignment sheet) drawn once with a calibration, then one page per copy.
#pragma once

#include "definition/label_definition.h"
#include "print/calibration.h"
#include "print/pdf_copies.h"
#include "render/label_layout.h"

#include <QDate>
#include <QPageLayout>
#include <QString>

namespace labelon {

// The most copies a job may ask for, the limit common printers have: a
// larger count is a mistake, and its pages would fill memory.
inline constexpr int kMostCopies = 9999;

struct SheetDocument {
    TLabelDefinition definition;
    QDate printDate;
    LabelSelection isSelected = [](int, int) { return true; };
    bool alignmentSheet = false; // frames, crosses and rulers instead of the texts
    Calibration calibration;
    int copies = 1;
    QPageLayout paper {QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()};
    QString title;
};

// A PDF at 1200 dpi; its progress counts pages. More than kMostCopies
// copies is refused with the reason.
PdfResult MakeSheetPdf(const SheetDocument& document, const PageProgress& progress = {});

} // namespace labelon
