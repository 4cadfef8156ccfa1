// A printed sheet as a PDF file, for labelon-cli pdf and the benchmarks.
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
