// A printed sheet as a PDF file with every copy drawn as a page of its own:
// the way copies were made before they were shared (print/sheet_document.h),
// kept as the baseline of the PDF benchmark and of the tests that compare the two.
#pragma once

#include "definition/label_definition.h"
#include "render/label_layout.h"

#include <QDate>
#include <QString>

class QIODevice;
class QPageSize;

namespace labelon {

// Writes copies pages of the sheet, as printing draws them, on paper of the
// given size at 1200 dpi; texts stay text, their font embedded once.
// Empty on success, else why it failed.
QString WriteSheetPdf(QIODevice& out, const QPageSize& paper, const QString& title,
    const TLabelDefinition& definition, int copies, QDate printDate,
    const LabelSelection& isSelected);

} // namespace labelon
