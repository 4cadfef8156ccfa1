/*
 * Makes PDFs of label sheets and opens them again with qpdf to see what each page draws and which
 * objects the pages share. Sheet and Document give the tests one fixed job, which they vary by
 * copies, calibration, selected labels or the alignment flag before MakeSheetPdf turns it into
 * bytes. Drawings are compared with those of a page drawn on its own, so the expected content is
 * made by the same run, not kept as a file. The last tests cover jobs that end without a PDF: too
 * many pages, paper without a width, and a stop asked for through the progress callback.
 */
#include "print/sheet_document.h"

#include "page_by_page_pdf.h"
#include "qt_print.h"

#include <QBuffer>
#include <climits>
#include <sstream>
#include <QPageSize>
#include <QPdfWriter>
#include <gtest/gtest.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace labelon {
namespace {

// Equal contents mean that two pages share one stream object; equal drawings mean only that they
// look the same, perhaps from separate streams.
struct PdfPage {
    QPDFObjGen contents;   // the content stream's object
    std::string resources; // the resource dictionary as written, or its reference
    std::string drawing;   // the decoded content stream
};

// qpdf reads from the caller's bytes without copying them, so pdf has to outlive the QPDF object.
// The pages returned hold copies and depend on neither.
std::vector<PdfPage> PagesOf(const QByteArray& pdf)
{
    QPDF document;
    document.setSuppressWarnings(true);
    document.processMemoryFile("test", pdf.constData(), static_cast<size_t>(pdf.size()));
    std::vector<PdfPage> pages;
    for (QPDFObjectHandle page : document.getAllPages()) {
        QPDFObjectHandle contents = page.getKey("/Contents");
        QPDFObjectHandle resources = page.getKey("/Resources");
        std::string drawing;
        // The contents of a page may also be an array of streams; the drawing then stays empty.
        if (contents.isStream()) {
            // Decoding undoes the compression, so drawings are compared by their operators and not
            // by how they were packed.
            const std::shared_ptr<Buffer> data = contents.getStreamData(qpdf_dl_generalized);
            drawing.assign(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        }
        // An indirect dictionary is written as its reference, such as "5 0 R", so equal text means
        // the same object. A direct one is written out in full and compared by content.
        pages.push_back({contents.getObjGen(),
            resources.isIndirect() ? resources.unparse() : resources.unparseResolved(), drawing});
    }
    return pages;
}

// A4 paper with 3 x 8 = 24 labels, each with two texts, one date and one caption. The page and box
// counts expected further down rest on these numbers.
TLabelDefinition Sheet()
{
    TLabelDefinition definition;
    definition.paper
        = {true, 210, 297, 13, 7, 63, 33, 3, 8, 3, 0, QStringLiteral("Noto Sans CJK JP")};
    definition.date = {true, 6, 3, 12, 0, 63, 0};
    definition.captions[0] = {true, 5, 18, 26, 0, 63, QStringLiteral("賞味期限")};
    return definition;
}

// The print date is fixed because it is drawn in each label; today's date would change the drawing
// from day to day.
SheetDocument Document(int copies, const Calibration& calibration = {})
{
    SheetDocument document;
    document.definition = Sheet();
    document.printDate = QDate(2026, 12, 15);
    document.copies = copies;
    document.calibration = calibration;
    return document;
}

// The way every copy was drawn before copies were shared: each page drawn anew.
QByteArray DrawnPageByPage(int copies)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Sheet, paper size and date have to stay the same as in Document, or the comparison of
    // drawings fails for a reason that has nothing to do with sharing. The callback selects every
    // label.
    WritePageByPagePdf(buffer, QPageSize(QPageSize::A4), QString(), Sheet(), copies, QDate(2026, 12, 15),
        [](int, int) { return true; });
    return buffer.data();
}

TEST(SheetDocument, CopiesShareOnePagesDrawingAndResources)
{
    const PdfResult made = MakeSheetPdf(Document(5));
    ASSERT_EQ(made.problem, QString());
    const std::vector<PdfPage> pages = PagesOf(made.pdf);
    ASSERT_EQ(pages.size(), 5u);
    for (const PdfPage& page : pages) {
        EXPECT_EQ(page.contents, pages.front().contents);
        EXPECT_EQ(page.resources, pages.front().resources);
    }
}

TEST(SheetDocument, WithoutCalibrationEveryPageIsDrawnAsBefore)
{
    const std::vector<PdfPage> before = PagesOf(DrawnPageByPage(1));
    ASSERT_EQ(before.size(), 1u);
    // Two empty drawings would be equal too, so the comparison below means something only if this
    // one has content.
    ASSERT_FALSE(before.front().drawing.empty());
    for (int copies : {1, 3}) {
        SCOPED_TRACE(copies);
        const PdfResult made = MakeSheetPdf(Document(copies));
        ASSERT_EQ(made.problem, QString());
        for (const PdfPage& page : PagesOf(made.pdf))
            EXPECT_EQ(page.drawing, before.front().drawing);
    }
    // The counter-check: an offset of just 1 mm has to show up in the drawing.
    const PdfResult moved = MakeSheetPdf(Document(1, {1, 0, 100, 100}));
    EXPECT_NE(PagesOf(moved.pdf).front().drawing, before.front().drawing);
}

TEST(SheetDocument, AlignmentSheetHasOnePagePerCopy)
{
    for (int copies : {1, 4}) {
        SCOPED_TRACE(copies);
        SheetDocument document = Document(copies);
        document.alignmentSheet = true;
        const PdfResult made = MakeSheetPdf(document);
        ASSERT_EQ(made.problem, QString());
        const std::vector<PdfPage> pages = PagesOf(made.pdf);
        EXPECT_EQ(pages.size(), static_cast<size_t>(copies));
        // The same job without the flag draws something else, so the alignment sheet is not just
        // the labels again.
        EXPECT_NE(pages.front().drawing, PagesOf(MakeSheetPdf(Document(1)).pdf).front().drawing);
    }
}

// The window's print and labelon-cli share the bound of 9999 copies.
TEST(SheetDocument, MoreCopiesThanPrintersTakeAreRefusedWithTheReason)
{
    // The first value is one above the bound, the second the largest int, where adding even 1
    // before the check would overflow.
    for (int copies : {kMostCopies + 1, 2147483647}) {
        SCOPED_TRACE(copies);
        const PdfResult made = MakeSheetPdf(Document(copies));
        EXPECT_TRUE(made.pdf.isEmpty());
        EXPECT_TRUE(made.problem.contains(QStringLiteral("9999 部まで")))
            << made.problem.toStdString();
    }
}

// The boxes a page's texts cover with white, one for each text drawn: where
// the drawing puts its texts, whatever state the page starts with.
std::vector<std::string> TextBoxes(const std::string& drawing)
{
    std::vector<std::string> boxes;
    std::istringstream lines(drawing);
    for (std::string line; std::getline(lines, line);) {
        // In a PDF content stream "x y width height re" adds a rectangle to the path. This counts
        // on each operator ending its own line.
        if (line.ends_with(" re"))
            boxes.push_back(line);
    }
    return boxes;
}

// A number of labels over several sheets: the first sheet's labels, the
// whole sheets sharing one drawing, then the last sheet's first labels, each
// page with the texts that a one-sheet job of the same labels draws.
TEST(SheetDocument, CountedSheetsPrintEachSheetsOwnLabelsInOrder)
{
    SheetSelection firstSheet = SheetSelection::ForPaper(Sheet().paper); // 3 x 8
    // Indexes start at 0, so labels 20 to 23 are left on the first sheet: four of 24.
    firstSheet.StartAtIndex(20);
    // 57 labels in all: 4 on the first sheet, 24 on each of two whole sheets and 5 on the last,
    // which makes 4 pages.
    const CountedSheets sheets = SheetsForCount(firstSheet, 4 + 2 * 24 + 5);
    ASSERT_EQ(sheets.Pages(), 4);
    SheetDocument document = Document(1);
    PrintCountedSheets(document, sheets);
    EXPECT_EQ(PageCount(document), 4);
    const PdfResult made = MakeSheetPdf(document);
    ASSERT_EQ(made.problem, QString());
    const std::vector<PdfPage> pages = PagesOf(made.pdf);
    ASSERT_EQ(pages.size(), 4u);

    // Draws one sheet with just the given labels, as the measure for a page of the longer job.
    const auto drawnAlone = [](const SheetSelection& selection) {
        SheetDocument alone = Document(1);
        alone.isSelected = [selection](int column, int row) {
            return selection.IsSelected(column, row);
        };
        return PagesOf(MakeSheetPdf(alone).pdf).front().drawing;
    };
    EXPECT_EQ(pages[0].drawing, drawnAlone(sheets.first)); // the job's first page: the same bytes
    const std::string wholeSheet = PagesOf(MakeSheetPdf(Document(1)).pdf).front().drawing;
    // Later pages are compared by their boxes and not byte by byte, as they may set up the page's
    // state differently from a job's first page.
    EXPECT_EQ(TextBoxes(pages[1].drawing), TextBoxes(wholeSheet));
    EXPECT_EQ(pages[2].contents, pages[1].contents);
    EXPECT_EQ(TextBoxes(pages[3].drawing), TextBoxes(drawnAlone(*sheets.last)));
    // A date and a caption in each label.
    EXPECT_EQ(TextBoxes(pages[0].drawing).size(), 2u * 4);
    // The counts also rule out that the comparisons above matched two empty lists.
    EXPECT_EQ(TextBoxes(pages[1].drawing).size(), 2u * 24);
    EXPECT_EQ(TextBoxes(pages[3].drawing).size(), 2u * 5);
}

// As with copies, a count that takes more than 9999 sheets is refused.
TEST(SheetDocument, CountedSheetsBeyondTheMostPagesAreRefused)
{
    const SheetSelection firstSheet = SheetSelection::ForPaper(Sheet().paper); // 24 labels
    // 24 x 9999 = 239976 labels fill the most sheets allowed, so one more needs a 10000th. INT_MAX
    // labels would need 89478486 sheets.
    for (const std::int64_t count : {std::int64_t {24} * kMostCopies + 1, std::int64_t {INT_MAX}}) {
        SCOPED_TRACE(count);
        SheetDocument document = Document(1);
        PrintCountedSheets(document, SheetsForCount(firstSheet, count));
        const PdfResult made = MakeSheetPdf(document);
        EXPECT_TRUE(made.pdf.isEmpty());
        EXPECT_TRUE(made.problem.contains(QStringLiteral("9999 ページまで")))
            << made.problem.toStdString();
    }
    SheetDocument most = Document(1);
    // Exactly at the bound the count is accepted; only the pages are counted here, and no PDF is
    // made.
    PrintCountedSheets(most, SheetsForCount(firstSheet, std::int64_t {24} * kMostCopies));
    EXPECT_EQ(PageCount(most), kMostCopies);
}

TEST(SheetDocument, PaperWithoutSizeSaysWhy)
{
    SheetDocument document = Document(3);
    document.definition.paper.width = 0;
    // The labels and the alignment sheet both need the paper's size, so each has to give the
    // reason, with the field and its value.
    for (bool alignment : {false, true}) {
        document.alignmentSheet = alignment;
        const PdfResult made = MakeSheetPdf(document);
        EXPECT_TRUE(made.pdf.isEmpty());
        EXPECT_TRUE(made.problem.contains(QStringLiteral("width = 0")));
    }
}

// Stops when told at page 2 of 5, by each of the two ways pages are made.
TEST(PageProgress, StopStopsBetweenPages)
{
    struct Case {
        const char* name;
        std::function<QString(const PageProgress&)> run;
    };
    // Each way is set up to make five pages, which the loop below relies on. For the number of
    // labels, 4 x 24 + 1 = 97 fill four sheets and put one label on a fifth.
    const Case cases[] = {
        {"drawing page by page",
            [](const PageProgress& progress) {
                QBuffer buffer;
                buffer.open(QIODevice::WriteOnly);
                // Declared after the buffer, so the writer is destroyed first, while the device it
                // writes to still exists.
                QPdfWriter writer(&buffer);
                PageOptions options;
                options.progress = progress;
                return PrintSheet(
                    writer, Sheet(), 5, QDate(2026, 12, 15), [](int, int) { return true; },
                    options);
            }},
        {"copying the drawn page",
            [](const PageProgress& progress) {
                // The single page is made without the callback, so only the copying is reported.
                const PdfResult made = RepeatFirstPage(MakeSheetPdf(Document(1)).pdf, 5, progress);
                EXPECT_TRUE(made.pdf.isEmpty());
                return made.problem;
            }},
        {"the document of a job",
            [](const PageProgress& progress) {
                return MakeSheetPdf(Document(5), progress).problem;
            }},
        {"the sheets of a number of labels",
            [](const PageProgress& progress) {
                SheetDocument document = Document(1);
                PrintCountedSheets(document,
                    SheetsForCount(SheetSelection::ForPaper(Sheet().paper), 4 * 24 + 1));
                return MakeSheetPdf(document, progress).problem;
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> told;
        // Answers true after page 1 and false after page 2. The list {1, 2} then shows that the
        // pages were told in order and that nothing was reported after the stop.
        const QString problem = c.run([&](int done, int total) {
            told.push_back(done);
            EXPECT_EQ(total, 5);
            return done < 2;
        });
        EXPECT_EQ(problem, JobStoppedText());
        EXPECT_EQ(told, (std::vector<int> {1, 2}));
    }
}

} // namespace
} // namespace labelon
