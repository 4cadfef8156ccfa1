/*
 * Turns the command lines of pdf and print into a sheet document and sends it to a file or a
 * printer. Both refuse bad options before the definition is read, then load it, work out the
 * chosen labels against its paper, refuse a blank sheet, and build the document with its
 * calibration and page. Helpers hand trouble back as text, and the two commands decide whether it
 * counts as a usage error or a failure. One CliResult is passed along from the load on, so that
 * the load's messages can stay with a later refusal.
 */
#include "cli/output_commands.h"

#include "cli/arguments.h"
#include "cli/calibration_options.h"
#include "cli/loading.h"
#include "cli/output_file.h"
#include "cli/print_choice.h"
#include "cli/print_problem_text.h"
#include "definition/paper_unit.h"
#include "print/calibration_store.h"
#include "print/cups_job.h"
#include "print/sheet_document.h"
#include "render/sheet_printer.h"

#include <QDate>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace labelon::cli {
namespace {

const QString kDate = QStringLiteral("--date");
const QString kSkip = QStringLiteral("--skip");
const QString kStart = QStringLiteral("--start");
const QString kCopies = QStringLiteral("--copies");
const QString kPaper = QStringLiteral("--paper");
const QString kOutput = QStringLiteral("-o");
const QString kPrinter = QStringLiteral("--printer");
const QString kOffset = QStringLiteral("--offset");
const QString kScale = QStringLiteral("--scale");
const QString kCalibration = QStringLiteral("--calibration");
const QString kAlignment = QStringLiteral("--alignment");
const QString kWait = QStringLiteral("--wait");
const QString kCount = QStringLiteral("--count");

// Everything a sheet on paper needs from the command line.
struct SheetRequest {
    QString file;
    PrintChoice choice;
    int copies = 1;
    std::optional<int> count; // a number of labels instead of copies of one sheet
    // Set when the command line cannot be used; the other fields may then be filled only in part.
    QString problem;
};

// No --copies means 1, and the last of several counts. Nothing is returned for a value that is no
// number or lies outside 1 to kMostCopies; the caller words the message.
std::optional<int> ParseCopies(const Arguments& parsed)
{
    const QStringList given = parsed.values.value(kCopies);
    if (given.isEmpty())
        return 1;
    const auto copies = ParseDecimal(given.last());
    if (!copies || *copies < 1 || *copies > kMostCopies)
        return std::nullopt;
    return *copies;
}

// --count N: N labels from the first chosen one on, sheet after sheet. Copies
// would print the run again over the same partly used first sheet, and the
// alignment sheet has no labels to count: both are refused with it.
QString ParseCount(const Arguments& parsed, std::optional<int>& count)
{
    const QStringList given = parsed.values.value(kCount);
    if (given.isEmpty())
        return {};
    count = ParseDecimal(given.last());
    if (!count || *count < 1)
        return QStringLiteral("--count takes a whole number of labels from 1, not '%1'")
            .arg(given.last());
    // Presence is what counts, so even --copies 1, which equals the default, is refused beside
    // --count.
    if (parsed.values.contains(kCopies))
        return QStringLiteral("--count and --copies cannot be given together");
    if (parsed.flags.contains(kAlignment))
        return QStringLiteral("--count and --alignment cannot be given together");
    return {};
}

// The number of files is checked before anything else is parsed, as files.first() needs one to be
// there. A bad --copies replaces a problem found in the print choice, and --count is looked at
// only while no problem stands.
SheetRequest ParseSheetRequest(const Arguments& parsed)
{
    SheetRequest request;
    if (!parsed.problem.isEmpty()) {
        request.problem = parsed.problem;
        return request;
    }
    if (parsed.files.size() != 1) {
        request.problem = QStringLiteral("exactly one definition file is needed");
        return request;
    }
    request.file = parsed.files.first();
    request.choice = ParsePrintChoice(parsed);
    request.problem = request.choice.problem;
    const auto copies = ParseCopies(parsed);
    if (!copies)
        request.problem = QStringLiteral(
            "--copies takes a whole number from 1 to %1 (the most printers accept)")
                              .arg(kMostCopies);
    else
        request.copies = *copies;
    if (request.problem.isEmpty())
        request.problem = ParseCount(parsed, request.count);
    return request;
}

// Below a millimetre a page has no room for a glyph (PDF readers round it to nothing).
constexpr qreal kMinPaperMm = 1;
// Both limits are inclusive. The messages in PageForSheet and RunPdf spell them out as plain text,
// so a change here has to be made there as well.
constexpr qreal kMaxPaperMm = 10000;

// A4 and Letter are matched in any case, but the custom form needs a small x and mm and allows no
// spaces: "210x297mm" gives 210 by 297, while "210X297mm" gives nothing.
std::optional<QPageSize> ParsePaper(const QString& text)
{
    if (text.compare(u"A4", Qt::CaseInsensitive) == 0)
        return QPageSize(QPageSize::A4);
    if (text.compare(u"Letter", Qt::CaseInsensitive) == 0)
        return QPageSize(QPageSize::Letter);
    static const QRegularExpression custom(
        QStringLiteral("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)mm$"));
    const QRegularExpressionMatch match = custom.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QSizeF millimetres(match.captured(1).toDouble(), match.captured(2).toDouble());
    const auto isPaperLength = [](qreal mm) { return mm >= kMinPaperMm && mm <= kMaxPaperMm; };
    // The pattern lets through any unsigned number, so "0x297mm" matches it and is turned away
    // only here.
    if (!isPaperLength(millimetres.width()) || !isPaperLength(millimetres.height()))
        return std::nullopt;
    // Qt's default fuzzy matching applies, so a size very close to a standard one may become that
    // standard size, unlike in PageForSheet.
    return QPageSize(millimetres, QPageSize::Millimeter);
}

// The page for a sheet when --paper names none: the sheet's own size when
// its definition names a unit, else A4. Empty with the reason when the
// sheet's own size cannot be a page.
struct PageChoice {
    QPageSize size;
    // When this is set, size is only a filler A4 and callers must stop rather than use it.
    QString problem;
};

PageChoice PageForSheet(const TLabelPaper& paper)
{
    const std::optional<QSizeF> realMm = PaperSizeMm(paper);
    // A sheet that cannot be drawn gets A4 without a problem, so that the more telling reason
    // comes from the drawing step and not from a page size.
    if (!realMm || !UnprintablePaperReason(paper).isEmpty())
        return {QPageSize(QPageSize::A4), {}}; // printing says why a sheet cannot be drawn
    const auto isPaperLength = [](qreal mm) { return mm >= kMinPaperMm && mm <= kMaxPaperMm; };
    if (!isPaperLength(realMm->width()) || !isPaperLength(realMm->height()))
        return {QPageSize(QPageSize::A4),
            QStringLiteral("the paper's size %1 x %2 mm cannot be a page (each 1 to 10000 mm)")
                .arg(realMm->width())
                .arg(realMm->height())};
    // Exact: a near standard size would move the sheet's edge.
    return {QPageSize(*realMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch), {}};
}

// The drawing's own words, or the copies' problem in English; empty when the PDF was made.
QString PdfProblemText(const PdfResult& made)
{
    if (made.copiesProblem)
        return PrintProblemText(*made.copiesProblem);
    return made.problem;
}

// Overrides the calibration with --offset and --scale where given.
QString ApplyCalibrationOptions(const Arguments& parsed, Calibration& calibration)
{
    if (const QStringList offsets = parsed.values.value(kOffset); !offsets.isEmpty()) {
        if (QString problem = ParseOffsetOption(offsets.last(), calibration); !problem.isEmpty())
            return problem;
    }
    if (const QStringList scales = parsed.values.value(kScale); !scales.isEmpty())
        return ParseScaleOption(scales.last(), calibration);
    return {};
}

// The sheets that --count labels take, or why they cannot be printed in one job.
QString CountedSheetsFor(
    const SheetRequest& request, const SheetSelection& selection, SheetDocument& document)
{
    // Without --count the document stays as it is, and its copies apply.
    if (!request.count)
        return {};
    // The first sheet gives only its chosen labels, later ones all of theirs: with 10 labels a
    // sheet and 3 left out at first, --count 20 takes 7 + 10 + 3, which is 3 sheets.
    const CountedSheets sheets = SheetsForCount(selection, *request.count);
    // Tested before PrintCountedSheets, so a count that is too large leaves the document
    // unchanged.
    if (sheets.Pages() > kMostCopies)
        return QStringLiteral("--count %1 takes %2 sheets, more than %3 in one job; "
                              "at most %4 labels fit")
            .arg(*request.count)
            .arg(sheets.Pages())
            .arg(kMostCopies)
            .arg(MostLabelsOnPages(selection, kMostCopies));
    PrintCountedSheets(document, sheets);
    return {};
}

// Fills in what both commands share. Calibration and page are left to the caller, because pdf
// takes them from its options and print from the chosen printer; counted sheets are added by
// CountedSheetsFor.
SheetDocument DocumentFor(const TLabelDefinition& definition, const SheetRequest& request,
    const Arguments& parsed, const SheetSelection& selection)
{
    SheetDocument document;
    document.definition = definition;
    document.printDate = PrintDateFor(request.choice, definition);
    // The lambda holds its own copy of the selection, so the document does not depend on the
    // caller's object staying alive.
    document.isSelected
        = [selection](int column, int row) { return selection.IsSelected(column, row); };
    document.alignmentSheet = parsed.flags.contains(kAlignment);
    document.copies = request.copies;
    document.title = QFileInfo(request.file).fileName();
    return document;
}

// The PDF is made inside the callback, so WriteOutput can refuse the path before any drawing is
// done, and a problem returned from the callback keeps the target untouched.
QString WritePdf(const QString& path, const SheetDocument& document)
{
    return WriteOutput(path, [&](QIODevice& out) {
        const PdfResult made = MakeSheetPdf(document);
        if (const QString problem = PdfProblemText(made); !problem.isEmpty())
            return problem;
        // Catches a short write as well as an outright error, since -1 never equals the size.
        if (out.write(made.pdf) != made.pdf.size())
            return QStringLiteral("cannot write: %1").arg(out.errorString());
        return QString();
    });
}

// Returns a name or sets problem, never both. A name given with --printer is not looked up here,
// so a wrong one shows up only in the later steps that use it.
std::optional<QString> ChoosePrinter(const Arguments& parsed, QString& problem)
{
    const QStringList names = parsed.values.value(kPrinter);
    if (!names.isEmpty())
        return names.last(); // the scheduler says whether there is such a printer
    PrintProblem none;
    std::optional<QString> printer = DefaultPrinterName(none);
    if (!printer)
        problem = PrintProblemText(none) + QStringLiteral("; name one with --printer");
    return printer;
}

// The printer's own paper, A4 where it tells none.
QPageLayout PrinterPaper(const QString& printer)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    const QPageSize size = info.isNull() || !info.defaultPageSize().isValid()
        ? QPageSize(QPageSize::A4)
        : info.defaultPageSize();
    // Margins are zero, so the layout covers the whole sheet of paper.
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF());
}

// Why the sheet's texts would print as blank pages; empty when some label
// is printed. The alignment sheet prints its frames and rulers all the same.
QString BlankSheetText(
    const Arguments& parsed, const TLabelPaper& paper, const SheetSelection& selection)
{
    if (parsed.flags.contains(kAlignment))
        return {};
    const std::optional<BlankSheet> blank = WhyBlank(paper, selection);
    if (!blank)
        return {};
    if (*blank == BlankSheet::NoLabelOnPaper)
        return QStringLiteral("nothing to print: the sheet has no label on its paper "
                              "(columns = %1, rows = %2)")
            .arg(paper.columns)
            .arg(paper.rows);
    return QStringLiteral("nothing to print: every label of the sheet is left out");
}

// A warning for stderr when [Date] prints a date before today: such labels
// are seldom meant, yet a reprint of an old batch is, so it only warns.
QString PastDateWarning(const SheetDocument& document)
{
    // Only days strictly before today warn; a sheet dated today passes silently. Without a valid
    // date in the definition, or on the alignment sheet, there is nothing to warn about.
    if (!document.definition.date.valid || document.alignmentSheet
        || document.printDate >= QDate::currentDate())
        return {};
    return QStringLiteral("labelon-cli: warning: the print date %1 has passed\n")
        .arg(document.printDate.toString(Qt::ISODate));
}

// Empty only when the job completed, which RunPrint takes as success.
QString JobEndText(int jobId, const JobOutcome& outcome)
{
    const QString detail
        = outcome.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(outcome.detail);
    // No end means that following the job failed, which says nothing about the job itself: it may
    // still print. Hence the separate wording.
    if (!outcome.end)
        return QStringLiteral("cannot follow job %1: %2")
            .arg(jobId)
            .arg(outcome.problem ? PrintProblemText(*outcome.problem) : outcome.detail);
    // There is no default case. A new JobEnd value needs its own case here, or it would drop
    // through to the empty text and pass for a completed job.
    switch (*outcome.end) {
    case JobEnd::Completed:
        break;
    case JobEnd::Aborted:
        return QStringLiteral("job %1 was aborted%2").arg(jobId).arg(detail);
    case JobEnd::Cancelled:
        return QStringLiteral("job %1 was cancelled%2").arg(jobId).arg(detail);
    }
    return {};
}

} // namespace

// Options are checked first, then the stored calibration is read, then the definition. The output
// is written last, so each earlier refusal leaves the output file alone.
CliResult RunPdf(const QStringList& arguments)
{
    const Arguments parsed = ParseArguments(arguments, {kAlignment},
        {kDate, kSkip, kStart, kCopies, kCount, kPaper, kOutput, kOffset, kScale, kCalibration});
    const SheetRequest request = ParseSheetRequest(parsed);
    if (!request.problem.isEmpty())
        return UsageError(request.problem);
    const QStringList outputs = parsed.values.value(kOutput);
    if (outputs.size() != 1)
        return UsageError(QStringLiteral("pdf needs one -o OUT.pdf"));
    const QStringList papers = parsed.values.value(kPaper);
    // With no --paper the A4 here merely passes the check; the real page is chosen from the
    // definition further down, once it is loaded.
    const auto paper = ParsePaper(papers.isEmpty() ? QStringLiteral("A4") : papers.last());
    if (!paper)
        return UsageError(
            QStringLiteral("--paper takes A4, Letter or WIDTHxHEIGHTmm, each 1 to 10000 mm"));
    // Has to come before the write, which would replace the user's definition with the PDF.
    if (const QString problem = OutputOverwritesInput(outputs.first(), request.file);
        !problem.isEmpty())
        return UsageError(problem);
    // Applied to a fresh calibration, so a malformed --offset or --scale is a usage error before
    // any file is read. Without --calibration this is also the calibration that gets used.
    Calibration calibration;
    if (const QString problem = ApplyCalibrationOptions(parsed, calibration); !problem.isEmpty())
        return UsageError(problem);

    CliResult result;
    if (const QStringList names = parsed.values.value(kCalibration); !names.isEmpty()) {
        const StoredCalibration stored = ReadCalibration(CalibrationFilePath(), names.last());
        if (stored.problem)
            return Failed(result, PrintProblemText(*stored.problem));
        // The assignment throws away the options applied above, so they are applied again on top
        // of the stored values. With --scale alone, the stored offset is kept.
        calibration = stored.calibration;
        ApplyCalibrationOptions(parsed, calibration); // checked above
    }
    const auto definition = LoadSheet(request.file, result);
    if (!definition)
        return result;
    // The choice can be checked only against the sheet's own paper, so this usage error has to
    // wait for the load and carries the result with the load's messages.
    const ChosenLabels chosen = SelectionFor(request.choice, definition->paper);
    if (!chosen.problem.isEmpty())
        return UsageErrorAfter(result, chosen.problem);
    if (const QString blank = BlankSheetText(parsed, definition->paper, chosen.selection);
        !blank.isEmpty())
        return Failed(result, blank);
    SheetDocument document = DocumentFor(*definition, request, parsed, chosen.selection);
    if (const QString problem = CountedSheetsFor(request, chosen.selection, document);
        !problem.isEmpty())
        return UsageErrorAfter(result, problem);
    document.calibration = calibration;
    QPageSize page = *paper;
    // An explicit --paper skips the sheet's own size altogether, so it also gets past a size that
    // cannot be a page.
    if (papers.isEmpty()) {
        const PageChoice own = PageForSheet(definition->paper);
        if (!own.problem.isEmpty())
            return Failed(result, own.problem + QStringLiteral("; give --paper"));
        page = own.size;
    }
    document.paper = QPageLayout(page, QPageLayout::Portrait, QMarginsF());
    result.err += PastDateWarning(document);
    if (const QString problem = WritePdf(outputs.first(), document); !problem.isEmpty())
        return Failed(result, problem);
    return result;
}

// Everything that can be refused is settled before SubmitPdf, so a failure up to that point leaves
// no job behind. After it the job exists, and a failure while waiting does not take it back.
CliResult RunPrint(const QStringList& arguments, const LiveOutput& live)
{
    const Arguments parsed = ParseArguments(arguments, {kAlignment, kWait},
        {kDate, kSkip, kStart, kCopies, kCount, kPrinter, kOffset, kScale});
    const SheetRequest request = ParseSheetRequest(parsed);
    if (!request.problem.isEmpty())
        return UsageError(request.problem);
    // Used only to check the options early and then dropped; the real calibration depends on the
    // printer, which is not chosen yet.
    Calibration checked;
    if (const QString problem = ApplyCalibrationOptions(parsed, checked); !problem.isEmpty())
        return UsageError(problem);

    CliResult result;
    const auto definition = LoadSheet(request.file, result);
    if (!definition)
        return result;
    const ChosenLabels chosen = SelectionFor(request.choice, definition->paper);
    if (!chosen.problem.isEmpty())
        return UsageErrorAfter(result, chosen.problem);
    if (const QString blank = BlankSheetText(parsed, definition->paper, chosen.selection);
        !blank.isEmpty())
        return Failed(result, blank);
    SheetDocument document = DocumentFor(*definition, request, parsed, chosen.selection);
    if (const QString problem = CountedSheetsFor(request, chosen.selection, document);
        !problem.isEmpty())
        return UsageErrorAfter(result, problem);
    QString problem;
    // Chosen before calibration and paper, since both are looked up by the printer's name.
    const std::optional<QString> printer = ChoosePrinter(parsed, problem);
    if (!printer)
        return Failed(result, problem);
    const StoredCalibration stored = ReadCalibration(CalibrationFilePath(), *printer);
    if (stored.problem)
        return Failed(result, PrintProblemText(*stored.problem));

    // Stored values first, then the options over them; the other way round the stored ones would
    // wipe out --offset and --scale.
    document.calibration = stored.calibration;
    ApplyCalibrationOptions(parsed, document.calibration);
    // Stands only when the definition gives no real size. In that case no media option is sent
    // either, and the printer's own paper decides.
    document.paper = PrinterPaper(*printer);
    QList<QPair<QByteArray, QByteArray>> options;
    if (const std::optional<QSizeF> realMm = PaperSizeMm(definition->paper)) {
        const PageChoice own = PageForSheet(definition->paper);
        if (!own.problem.isEmpty())
            return Failed(result, own.problem);
        document.paper = QPageLayout(own.size, QPageLayout::Portrait, QMarginsF());
        // Asks for media by the sheet's real size and stops if the printer has no answer, before a
        // job is made for the wrong paper.
        const PaperMedia media = MediaForPaperOn(*printer, *realMm);
        if (media.problem)
            return Failed(result,
                QStringLiteral("cannot print on %1: %2")
                    .arg(*printer, PrintProblemText(*media.problem)));
        options.append({"media", media.media});
    }
    result.err += PastDateWarning(document);
    // Drawn in full before submitting, so a drawing problem never reaches the printer's queue.
    const PdfResult made = MakeSheetPdf(document);
    if (const QString problem = PdfProblemText(made); !problem.isEmpty())
        return Failed(result, problem);
    const SubmitResult submitted = SubmitPdf({*printer, document.title, made.pdf, options});
    // A job number of 0 means no job was made. The reason may be absent, hence the fallback text.
    if (submitted.jobId == 0)
        return Failed(result,
            QStringLiteral("cannot print on %1: %2")
                .arg(*printer,
                    submitted.problem ? PrintProblemText(*submitted.problem)
                                      : QStringLiteral("the job was not made")));
    const QString jobLine = QString::number(submitted.jobId) + u'\n';
    // The number goes either to live or into the result, not to both, so it is not reported twice.
    if (live)
        live(jobLine); // known now, while the wait may take long
    else
        result.out += jobLine;
    if (parsed.flags.contains(kWait)) {
        // The job number has been given out by now, so a script still learns which job failed.
        if (const QString ended = JobEndText(submitted.jobId, WaitForJob(submitted.jobId));
            !ended.isEmpty())
            return Failed(result, ended);
    }
    return result;
}

} // namespace labelon::cli
