/*
 * Turns a SheetDocument into PDF bytes. MakeSheetPdf first refuses jobs that are too large, then
 * draws each different sheet once into memory and leaves the repeating of pages to pdf_copies.
 * PrintCountedSheets is called before that, to rewrite the document's selections and page counts.
 * The first sheet followed by furtherSheets, in that order, is what ties each drawn page to its
 * count.
 */
#include "print/sheet_document.h"

#include <QBuffer>
#include <QPdfWriter>

#include <algorithm>

namespace labelon {
namespace {

void SetUpWriter(QPdfWriter& writer, const SheetDocument& document)
{
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("labelon"));
    writer.setTitle(document.title);
    writer.setPageLayout(document.paper);
    // Must follow setPageLayout, which brings margins of its own.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

// Each kind of page once: the alignment sheet, or the first sheet and each
// further run's sheet.
PdfResult DrawEachSheetOnce(const SheetDocument& document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString problem;
    {
        // The inner block destroys the writer before the buffer it writes to is read.
        QPdfWriter writer(&buffer);
        SetUpWriter(writer, document);
        PageOptions options;
        options.onPaperMm = CalibrationOnPaperMm(document.calibration);
        std::vector<LabelSelection> sheets {document.isSelected};
        for (const SheetRun& run : document.furtherSheets)
            sheets.push_back(run.isSelected);
        problem = document.alignmentSheet
            ? PrintAlignmentSheet(writer, document.definition.paper, 1, options)
            : PrintSheets(writer, document.definition, sheets, document.printDate, options);
    }
    if (!problem.isEmpty())
        return {{}, problem, {}};
    return {buffer.data(), {}, {}};
}

} // namespace

// Counts below one are taken as one, as RepeatPages does: copies 3 with runs of 2 and 0 give 6.
// The sum is 64-bit so that many runs cannot overflow it.
std::int64_t PageCount(const SheetDocument& document)
{
    std::int64_t pages = std::max(document.copies, 1);
    for (const SheetRun& run : document.furtherSheets)
        pages += std::max(run.pages, 1);
    return pages;
}

void PrintCountedSheets(SheetDocument& document, const CountedSheets& sheets)
{
    // Beyond the most pages a job may have the count only needs to stay too many.
    const auto pagesOf = [](std::int64_t count) {
        // A count of 5,000,000,000 becomes 10000, which MakeSheetPdf still refuses; a bare cast to
        // int could wrap to an acceptable number.
        return static_cast<int>(std::min<std::int64_t>(count, kMostCopies + 1));
    };
    document.isSelected
        = [first = sheets.first](int column, int row) { return first.IsSelected(column, row); };
    document.copies = 1;
    document.furtherSheets.clear();
    // A run of zero pages would still print once, so it is left out.
    if (sheets.fullSheets > 0)
        document.furtherSheets.push_back(
            {[](int, int) { return true; }, pagesOf(sheets.fullSheets)});
    if (sheets.last) {
        document.furtherSheets.push_back(
            {[last = *sheets.last](int column, int row) { return last.IsSelected(column, row); },
                1});
    }
}

PdfResult MakeSheetPdf(const SheetDocument& document, const PageProgress& progress)
{
    if (document.copies > kMostCopies) {
        return {{},
            QStringLiteral("部数 %1 は多すぎます (%2 部まで)")
                .arg(document.copies)
                .arg(kMostCopies),
            {}};
    }
    if (const std::int64_t pages = PageCount(document); pages > kMostCopies) {
        return {{},
            QStringLiteral("%1 ページは多すぎます (%2 ページまで)").arg(pages).arg(kMostCopies),
            {}};
    }
    PdfResult drawn = DrawEachSheetOnce(document);
    if (!drawn.problem.isEmpty())
        return drawn;
    // An alignment sheet is a single drawn page even if further sheets are set; RepeatPages would
    // then find fewer pages than counts and fail.
    if (document.alignmentSheet || document.furtherSheets.empty()) {
        if (document.copies <= 1) {
            // The answer is ignored, as no page is left to stop.
            if (progress)
                progress(1, 1);
            return drawn;
        }
        return RepeatFirstPage(drawn.pdf, document.copies, progress);
    }
    // Same order as the sheets drawn: one copy with runs of 4 and 1 gives {1, 4, 1}, six pages
    // from three drawn.
    std::vector<int> times {document.copies};
    for (const SheetRun& run : document.furtherSheets)
        times.push_back(run.pages);
    return RepeatPages(drawn.pdf, times, progress);
}

} // namespace labelon
