#include "cli/output_commands.h"

#include "cli/arguments.h"
#include "cli/loading.h"
#include "cli/output_file.h"
#include "cli/print_choice.h"
#include "render/sheet_pdf.h"
#include "render/sheet_printer.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace labelon::cli {
namespace {

const QString kDate = QStringLiteral("--date");
const QString kSkip = QStringLiteral("--skip");
const QString kCopies = QStringLiteral("--copies");
const QString kPaper = QStringLiteral("--paper");
const QString kOutput = QStringLiteral("-o");
const QString kPrinter = QStringLiteral("--printer");

// Everything a sheet on paper needs from the command line.
struct SheetRequest {
    QString file;
    PrintChoice choice;
    int copies = 1;
    QString problem;
};

std::optional<int> ParseCopies(const Arguments& parsed)
{
    const QStringList given = parsed.values.value(kCopies);
    if (given.isEmpty())
        return 1;
    const auto copies = ParseDecimal(given.last());
    if (!copies || *copies < 1)
        return std::nullopt;
    return *copies;
}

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
        request.problem = QStringLiteral("--copies takes a whole number of 1 or more");
    else
        request.copies = *copies;
    return request;
}

// Below a millimetre a page has no room for a glyph (PDF readers round it to nothing).
constexpr qreal kMinPaperMm = 1;
constexpr qreal kMaxPaperMm = 10000;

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
    if (!isPaperLength(millimetres.width()) || !isPaperLength(millimetres.height()))
        return std::nullopt;
    return QPageSize(millimetres, QPageSize::Millimeter);
}

QString WritePdf(const QString& path, const QPageSize& paper, const TLabelDefinition& definition,
    const SheetRequest& request)
{
    return WriteOutput(path, [&](QIODevice& out) {
        return WriteSheetPdf(out, paper, QFileInfo(request.file).fileName(), definition,
            request.copies, PrintDateFor(request.choice, definition),
            SelectionFor(request.choice, definition.paper));
    });
}

std::optional<QPrinterInfo> ChoosePrinter(const Arguments& parsed, QString& problem)
{
    const QStringList names = parsed.values.value(kPrinter);
    const QPrinterInfo printer = names.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                 : QPrinterInfo::printerInfo(names.last());
    if (!printer.isNull())
        return printer;
    problem = names.isEmpty()
        ? QStringLiteral("there is no default printer; name one with --printer")
        : QStringLiteral("there is no printer named '%1'").arg(names.last());
    return std::nullopt;
}

} // namespace

CliResult RunPdf(const QStringList& arguments)
{
    const Arguments parsed
        = ParseArguments(arguments, {}, {kDate, kSkip, kCopies, kPaper, kOutput});
    const SheetRequest request = ParseSheetRequest(parsed);
    if (!request.problem.isEmpty())
        return UsageError(request.problem);
    const QStringList outputs = parsed.values.value(kOutput);
    if (outputs.size() != 1)
        return UsageError(QStringLiteral("pdf needs one -o OUT.pdf"));
    const QStringList papers = parsed.values.value(kPaper);
    const auto paper = ParsePaper(papers.isEmpty() ? QStringLiteral("A4") : papers.last());
    if (!paper)
        return UsageError(
            QStringLiteral("--paper takes A4, Letter or WIDTHxHEIGHTmm, each 1 to 10000 mm"));
    if (const QString problem = OutputOverwritesInput(outputs.first(), request.file);
        !problem.isEmpty())
        return UsageError(problem);

    CliResult result;
    const auto definition = LoadSheet(request.file, result);
    if (!definition)
        return result;
    if (const QString problem = WritePdf(outputs.first(), *paper, *definition, request);
        !problem.isEmpty())
        return Failed(result, problem);
    return result;
}

CliResult RunPrint(const QStringList& arguments)
{
    const Arguments parsed = ParseArguments(arguments, {}, {kDate, kSkip, kCopies, kPrinter});
    const SheetRequest request = ParseSheetRequest(parsed);
    if (!request.problem.isEmpty())
        return UsageError(request.problem);

    CliResult result;
    const auto definition = LoadSheet(request.file, result);
    if (!definition)
        return result;
    QString problem;
    const auto printerInfo = ChoosePrinter(parsed, problem);
    if (!printerInfo)
        return Failed(result, problem);
    QPrinter printer(*printerInfo, QPrinter::HighResolution);
    printer.setDocName(QFileInfo(request.file).fileName());
    problem = PrintOnPrinter(printer, *definition, request.copies,
        PrintDateFor(request.choice, *definition), SelectionFor(request.choice, definition->paper));
    if (!problem.isEmpty())
        return Failed(result, problem);
    return result;
}

} // namespace labelon::cli
