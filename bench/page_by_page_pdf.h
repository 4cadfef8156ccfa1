// A printed sheet as a PDF with every copy drawn as a page of its own: the
// way copies were made before print/sheet_document.h shared one page between
// them. The baseline of the PDF benchmark and of the tests that compare the two.
#pragma once

#include "definition/label_definition.h"
#include "render/label_layout.h"
#include "render/sheet_printer.h"

#include <QDate>
#include <QPageSize>
#include <QPdfWriter>
#include <QString>

namespace labelon {

// Writes copies pages of the sheet on paper of the given size at 1200 dpi,
// as printing draws them. Empty on success, else why it failed.
inline QString WritePageByPagePdf(QIODevice& out, const QPageSize& paper, const QString& title,
    const TLabelDefinition& definition, int copies, QDate printDate,
    const LabelSelection& isSelected)
{
    QPdfWriter writer(&out);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("labelon"));
    writer.setTitle(title);
    writer.setPageSize(paper);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    return PrintSheet(writer, definition, copies, printDate, isSelected);
}

} // namespace labelon
