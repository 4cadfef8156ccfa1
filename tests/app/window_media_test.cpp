// A sheet whose definition names a unit is printed from the window on paper
// of its own size: the print dialog opens on that size, the job's pages have
// it, and the queue is asked for media of it. The tests that print need a
// scheduler: cups_print_test.sh runs them with its private one and names its
// queues in the environment; without them they are skipped.
//   LABELON_TEST_QUEUE        takes custom sizes (cups-pdf)
//   LABELON_TEST_SIZED_QUEUE  takes only its named sizes, none of them 62 x 29 mm
#include "app/main_window.h"
#include "app/window_printing.h"

#include "definition/test_files.h"
#include "modal_answer.h"
#include "qt_print.h"

#include <QAction>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <cmath>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <memory>

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace labelon {
namespace {

// A 62 x 29 mm roll label in the given unit (lengths scaled to it); no unit
// line for an empty unit.
QString RollLabel(const QString& unit, int perMm)
{
    const QString unitLine = unit.isEmpty() ? QString() : QStringLiteral("unit = %1\n").arg(unit);
    return QStringLiteral("[LabelPaper]\nfont_name = Noto Sans CJK JP\n%1"
                          "width = %2\nheight = %3\ntop_margin = 0\nleft_margin = 0\n"
                          "label_width = %2\nlabel_height = %3\ncolumns = 1\nrows = 1\n"
                          "column_margin = 0\nrow_margin = 0\n"
                          "[LabelString0]\ncaption = 賞味期限\nfont_height = %4\n"
                          "top = %5\nbottom = %6\nleft = %5\nright = %7\n")
        .arg(unitLine)
        .arg(62 * perMm)
        .arg(29 * perMm)
        .arg(8 * perMm)
        .arg(2 * perMm)
        .arg(10 * perMm)
        .arg(58 * perMm);
}

TLabelPaper RollPaper(const QString& unit, int perMm)
{
    TLabelPaper paper;
    paper.valid = true;
    paper.width = 62 * perMm;
    paper.height = 29 * perMm;
    paper.unit = unit;
    return paper;
}

QSizeF PageMm(const QPrinter& printer)
{
    return printer.pageLayout().pageSize().size(QPageSize::Millimeter);
}

bool IsNear(QSizeF a, QSizeF b, double limit)
{
    return std::abs(a.width() - b.width()) < limit && std::abs(a.height() - b.height()) < limit;
}

TEST(ShowPaperSize, TheDialogOpensOnThePapersOwnSizeOnlyWithAUnit)
{
    struct Case {
        const char* what;
        TLabelPaper paper;
        QSizeF shownMm;
    };
    const Case cases[] = {
        {"millimetres", RollPaper(QStringLiteral("mm"), 1), {62, 29}},
        {"hundredths of a millimetre", RollPaper(QStringLiteral("0.01mm"), 100), {62, 29}},
        {"no unit: the printer keeps its size", RollPaper(QString(), 1), {210, 297}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        const std::optional<QPageSize> before = ShowPaperSize(printer, c.paper);
        EXPECT_TRUE(IsNear(PageMm(printer), c.shownMm, 0.01))
            << PageMm(printer).width() << " x " << PageMm(printer).height();
        EXPECT_EQ(before.has_value(), !c.paper.unit.isEmpty());
        if (before) {
            EXPECT_EQ(before->id(), QPageSize::A4) << "the size to put back";
        }
    }
}

// The printer of the window's print dialog has the label's size while the
// dialog is open, and once it has closed its own size again for the sheets
// without a unit.
TEST(ShowPaperSize, TheWindowsPrintDialogHoldsTheLabelsSizeWhileOpen)
{
    testing::TestFiles files;
    TForm1 form {files.path(QStringLiteral("labelon.ini"))};
    form.setMessageSink(
        [](const Message& message) { ADD_FAILURE() << message.text.toStdString(); });
    form.LoadDefinitionFile(
        files.writeDefinition(QStringLiteral("roll.txt"), RollLabel(QStringLiteral("mm"), 1)));
    form.Printer().setOutputFormat(QPrinter::PdfFormat);
    form.Printer().setPageSize(QPageSize(QPageSize::A4));
    QSizeF shown;
    QString caption;
    const auto print = [&] {
        return testing::AnswerNextModal<QPrintDialog>([&] { form.mPrint->trigger(); },
            [&](QPrintDialog& dialog) {
                shown = PageMm(*dialog.printer());
                caption = dialog.windowTitle();
                dialog.reject();
            });
    };
    ASSERT_TRUE(print());
    EXPECT_TRUE(IsNear(shown, QSizeF(62, 29), 0.01)) << shown.width() << " x " << shown.height();
    EXPECT_EQ(form.Printer().pageLayout().pageSize().id(), QPageSize::A4);
    // The caption names the size, as the dialog's own page settings may not.
    EXPECT_EQ(caption, QStringLiteral("印刷 (用紙 62 × 29 mm)"));

    // A sheet without a unit: the printer's own size, and a plain caption.
    form.LoadDefinitionFile(
        files.writeDefinition(QStringLiteral("plain.txt"), RollLabel(QString(), 1)));
    ASSERT_TRUE(print());
    EXPECT_EQ(shown, PageMm(form.Printer()));
    EXPECT_EQ(caption, QStringLiteral("印刷"));
}

// The size of the first page's media box, in points; empty when unreadable.
QSizeF FirstPageSizePt(const QString& path)
{
    try {
        QPDF pdf;
        pdf.processFile(path.toLocal8Bit().constData());
        const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
        if (pages.empty())
            return {};
        QPDFPageObjectHelper first(pages.front());
        const QPDFObjectHandle::Rectangle box = first.getMediaBox().getArrayAsRectangle();
        return {box.urx - box.llx, box.ury - box.lly};
    } catch (const std::exception&) {
        return {};
    }
}

TEST(PrintFromWindow, AFilesPagesHaveThePapersSizeOnlyWithAUnit)
{
    struct Case {
        const char* what;
        QString unit;
        int perMm;
        QSizeF pagePt;
    };
    const Case cases[] = {
        {"a roll label in millimetres", QStringLiteral("mm"), 1, {175.75, 82.2}},
        {"a roll label in tenths", QStringLiteral("0.1mm"), 10, {175.75, 82.2}},
        {"no unit: the printer's A4", QString(), 1, {595.28, 841.89}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TestFiles files;
        const QString file = files.path(QStringLiteral("out.pdf"));
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
        SheetDocument document;
        document.definition.paper = RollPaper(c.unit, c.perMm);
        document.definition.paper.columns = 1;
        document.definition.paper.rows = 1;
        document.definition.paper.label_width = document.definition.paper.width;
        document.definition.paper.label_height = document.definition.paper.height;
        const WindowPrintOutcome outcome
            = PrintFromWindow(nullptr, printer, document, std::nullopt, 60000);
        EXPECT_EQ(outcome.problem, QString());
        const QSizeF page = FirstPageSizePt(file);
        // A PDF page is whole points in some writers: half a point either way.
        EXPECT_TRUE(IsNear(page, c.pagePt, 0.5)) << page.width() << " x " << page.height();
    }
}

QString Queue(const char* variable)
{
    return qEnvironmentVariable(variable);
}

#define NEEDS_QUEUE(variable)                                                                      \
    if (Queue(variable).isEmpty())                                                                 \
    GTEST_SKIP() << variable " is not set: no scheduler to print with"

// The media a job was given, as the scheduler keeps it; empty for none.
QByteArray JobMedia(int jobId)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QByteArrayLiteral("ipp://localhost/jobs/") + QByteArray::number(jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(
        request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "media");
    const std::unique_ptr<ipp_t, decltype(&ippDelete)> answer(
        cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/"), &ippDelete);
    ipp_attribute_t* media
        = answer ? ippFindAttribute(answer.get(), "media", IPP_TAG_ZERO) : nullptr;
    return media ? QByteArray(ippGetString(media, 0, nullptr)) : QByteArray();
}

// Every job the scheduler has or had for the queue.
int JobsOn(const QString& queue)
{
    cups_job_t* jobs = nullptr;
    const int count
        = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return count;
}

// A window with a roll label loaded, its boxes kept in a list.
struct RollWindow {
    testing::TestFiles files;
    TForm1 form {files.path(QStringLiteral("labelon.ini"))};
    QStringList boxes;

    explicit RollWindow(const QString& queue)
    {
        form.setMessageSink([this](const Message& message) { boxes.append(message.text); });
        form.LoadDefinitionFile(
            files.writeDefinition(QStringLiteral("roll.txt"), RollLabel(QStringLiteral("mm"), 1)));
        boxes.clear();
        form.Printer().setPrinterName(queue);
    }

    QString status() const { return form.MessageStatus->text(); }
};

TEST(WindowMedia, TheQueueIsAskedForTheLabelsSize)
{
    NEEDS_QUEUE("LABELON_TEST_QUEUE");
    RollWindow window(Queue("LABELON_TEST_QUEUE"));
    ShowPaperSize(window.form.Printer(), window.form.CurrentDefinition().paper);
    EXPECT_TRUE(IsNear(PageMm(window.form.Printer()), QSizeF(62, 29), 0.01))
        << "a queue's printer shows the label's size too";
    window.form.PrintLabels(window.form.CurrentDefinition(), 1);
    EXPECT_EQ(window.boxes, QStringList());
    const QRegularExpressionMatch sent
        = QRegularExpression(QStringLiteral("\\(ジョブ (\\d+)\\)$")).match(window.status());
    ASSERT_TRUE(sent.hasMatch()) << window.status().toStdString();
    EXPECT_EQ(JobMedia(sent.captured(1).toInt()).toStdString(), "Custom.62x29mm");
}

TEST(WindowMedia, AQueueThatCannotTakeTheSizeIsToldInABoxAndGetsNoJob)
{
    NEEDS_QUEUE("LABELON_TEST_SIZED_QUEUE");
    const QString queue = Queue("LABELON_TEST_SIZED_QUEUE");
    const int jobsBefore = JobsOn(queue);
    RollWindow window(queue);
    window.form.PrintLabels(window.form.CurrentDefinition(), 1);
    ASSERT_EQ(window.boxes.size(), 1);
    EXPECT_TRUE(window.boxes[0].contains(
        QStringLiteral("プリンタ「%1」は 62 × 29 mm の用紙に対応していません").arg(queue)))
        << window.boxes[0].toStdString();
    EXPECT_EQ(window.status(), QStringLiteral("印刷できませんでした"));
    EXPECT_EQ(JobsOn(queue), jobsBefore);
}

} // namespace
} // namespace labelon
