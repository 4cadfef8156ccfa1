/*
 * Loads one definition file and reports on it, as JSON or as text. RunCheck settles the command
 * line first, then loads, then hands the one LoadOutcome to ReportJson or ReportText and to the
 * standard error lines. The JSON side is built from small helpers that return finished pieces of
 * JSON text for the next one to nest. Only that side computes a layout, which is why CheckDraws
 * looks for --json, with the same parser RunCheck uses.
 */
#include "cli/check_command.h"

#include "cli/arguments.h"
#include "cli/definition_report.h"
#include "cli/json.h"
#include "cli/loading.h"
#include "cli/print_choice.h"
#include "definition/date_items.h"
#include "definition/definition_loader.h"
#include "encoding/encoding_detect.h"
#include "render/barcode_drawing.h"
#include "render/sheet_preview.h"

namespace labelon::cli {
namespace {

QString MessageJson(const Message& message)
{
    return json::Object({
        {"caption", json::String(message.caption)},
        {"text", json::String(message.text)},
        {"icon", json::String(QString::fromLatin1(MessageIconName(message.icon)))},
    });
}

QString EncodingJson(const std::optional<int>& encoding)
{
    if (!encoding)
        return json::Null();
    return json::String(QString::fromLatin1(EncodingCodeName(*encoding)));
}

QString PlacedTextJson(const TPlacedText& item)
{
    return json::Object({
        {"x", json::Number(item.x)},
        {"y", json::Number(item.y)},
        {"font_height", json::Number(item.font_height)},
        {"width", json::Number(item.width)},
        {"text", json::String(item.text)},
    });
}

QString ProblemJson(const Problem& problem)
{
    // An empty section or key becomes null, not an empty string; line is null when the problem has
    // none.
    const auto textOrNull
        = [](const QString& text) { return text.isEmpty() ? json::Null() : json::String(text); };
    return json::Object({
        {"line", problem.line ? json::Number(*problem.line) : json::Null()},
        {"section", textOrNull(problem.section)},
        {"key", textOrNull(problem.key)},
        {"severity", json::String(QString::fromLatin1(SeverityName(problem.severity)))},
        {"text", json::String(problem.text)},
    });
}

// Each barcode in use with its data as printed on printDate, and whether
// the encoder takes that data (a refused symbol is not drawn).
QString BarcodesJson(const TLabelDefinition& definition, QDate printDate)
{
    QStringList barcodes;
    for (int number = 0; number < kBarcodeCount; ++number) {
        const TBarcodeItem& item = definition.barcodes[number];
        // Skipped numbers leave no gap in the array: with barcodes 0 and 2 in use it has two
        // objects, so a reader must go by "section", which is made from the number, and not by the
        // position.
        if (!item.valid)
            continue;
        const QString data
            = FilledBarcodeData(item.data, BarcodeDate(definition, printDate, item.date));
        barcodes.append(json::Object({
            {"section", json::String(SectionName(LabelonFormat().barcodes, number))},
            {"type", json::String(item.type)},
            {"data", json::String(data)},
            {"drawn", json::Bool(PlaceBarcode(item, definition, printDate).has_value())},
        }));
    }
    return json::Array(barcodes);
}

QString LayoutJson(const TLabelDefinition& definition, QDate printDate)
{
    const TLabelLayout layout = PreviewLayout(definition, printDate);
    QStringList items;
    for (int i = 0; i < layout.count; ++i)
        items.append(PlacedTextJson(layout.items[i]));
    // When definition.date is valid, the first entry here is taken as [Date]'s text below, so the
    // list must then start with that item and not be empty.
    const std::vector<DatedItem> dated = DatedItems(definition, printDate);
    QStringList dates;
    for (const DatedItem& item : dated)
        dates.append(json::String(item.text));
    // [Date]'s text; without [Date], the print date as it has always been shown.
    const QString date = definition.date.valid ? dated.front().text : FormatPrintDate(printDate);
    return json::Object({
        {"date", json::String(date)},
        {"dates", json::Array(dates)},
        {"items", json::Array(items)},
        {"barcodes", BarcodesJson(definition, printDate)},
    });
}

QString ReportJson(const LoadOutcome& report, const PrintChoice& choice)
{
    QStringList messages;
    for (const Message& message : report.load.messages)
        messages.append(MessageJson(message));
    QStringList problems;
    for (const Problem& problem : report.load.problems)
        problems.append(ProblemJson(problem));
    const auto& definition = report.load.definition;
    // The definition is reported whenever there is one, even if the load failed. The layout needs
    // loaded to be true, and loaded must imply a definition, because it is dereferenced there
    // without a further test.
    return json::Object({
               {"file", json::String(report.file)},
               {"encoding", EncodingJson(report.load.encoding)},
               {"loaded", json::Bool(report.load.loaded)},
               {"messages", json::Array(messages)},
               {"error", report.error ? json::String(*report.error) : json::Null()},
               {"definition", definition ? DefinitionJson(*definition) : json::Null()},
               {"layout",
                   report.load.loaded ? LayoutJson(*definition, PrintDateFor(choice, *definition))
                                      : json::Null()},
               {"problems", json::Array(problems)},
           })
        + u'\n';
}

QString ReportText(const LoadOutcome& report)
{
    // The three values go in through one arg call, which fills the places in a single pass, so a
    // file name holding "%2" is printed as it is.
    QString text = QStringLiteral("; %1\n; encoding: %2\n; %3\n")
                       .arg(report.file,
                           report.load.encoding
                               ? QString::fromLatin1(EncodingCodeName(*report.load.encoding))
                               : QStringLiteral("unknown (not read)"),
                           report.load.loaded ? u"loaded" : u"not loaded");
    if (report.load.definition)
        text += u'\n' + DefinitionText(*report.load.definition);
    return text;
}

Arguments ParseCheckArguments(const QStringList& arguments)
{
    return ParseArguments(arguments, {QStringLiteral("--json")}, {QStringLiteral("--date")});
}

} // namespace

bool CheckDraws(const QStringList& arguments)
{
    // A parse problem is passed over here; RunCheck parses the same arguments again and reports
    // it.
    return ParseCheckArguments(arguments).flags.contains(QStringLiteral("--json"));
}

CliResult RunCheck(const QStringList& arguments)
{
    const Arguments parsed = ParseCheckArguments(arguments);
    if (!parsed.problem.isEmpty())
        return UsageError(parsed.problem);
    if (parsed.files.size() != 1)
        return UsageError(QStringLiteral("check needs exactly one file"));
    // The date is checked in text mode too, though only the JSON report uses it.
    const PrintChoice choice = ParsePrintChoice(parsed);
    if (!choice.problem.isEmpty())
        return UsageError(choice.problem);

    // Nothing is loaded until the command line has passed, so a usage error is reported whatever
    // state the file is in.
    const LoadOutcome report = LoadForCommand(parsed.files.first());
    const bool asJson = parsed.flags.contains(QStringLiteral("--json"));
    // A file that did not load still gets its report on standard output, with exit code 1.
    return {report.load.loaded ? kExitDone : kExitFailed,
        asJson ? ReportJson(report, choice) : ReportText(report),
        MessagesForStderr(report) + ProblemLines(report)};
}

} // namespace labelon::cli
