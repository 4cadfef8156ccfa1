#include "print/sheet_document.h"

#include <QBuffer>
#include <QPdfWriter>

namespace labelon {
namespace {

PdfResult DrawOnePage(const SheetDocument& document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString problem;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("labelon"));
        writer.setTitle(document.title);
        writer.setPageLayout(document.paper);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        PageOptions options;
        options.onPaperMm = CalibrationOnPaperMm(document.calibration);
        problem = document.alignmentSheet
            ? PrintAlignmentSheet(writer, document.definition.paper, 1, options)
            : PrintSheet(
                writer, document.definition, 1, document.printDate, document.isSelected, options);
    }
    if (!problem.isEmpty())
        return {{}, problem, {}};
    return {buffer.data(), {}, {}};
}

} // namespace

PdfResult MakeSheetPdf(const SheetDocument& document, const PageProgress& progress)
{
    if (document.copies > kMostCopies) {
        return {{},
            QStringLiteral("部数 %1 は多すぎます (%2 部まで)")
                .arg(document.copies)
                .arg(kMostCopies),
            {}};
    }
    PdfResult drawn = DrawOnePage(document);
    if (!drawn.problem.isEmpty() || document.copies <= 1) {
        if (drawn.problem.isEmpty() && progress)
            progress(1, 1);
        return drawn;
    }
    return RepeatFirstPage(drawn.pdf, document.copies, progress);
}

} // namespace labelon
