/*
 * Sets up a QPdfWriter on the caller's device, with resolution, page size and zero margins fixed
 * before PrintSheet begins painting, and passes on PrintSheet's reason for failure, empty on
 * success.
 */
#include "render/sheet_pdf.h"

#include "render/sheet_printer.h"

#include <QPageSize>
#include <QPdfWriter>

namespace labelon {

QString WriteSheetPdf(QIODevice& out, const QPageSize& paper, const QString& title,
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
