/*
 * Lists the stock catalogue and makes a new definition file from one of its entries. Both commands
 * load the catalogue themselves and put its problems in the result's err, so an entry that was
 * left out is reported without stopping the command. RunNew checks its options before loading,
 * then goes from entry to definition text to encoded bytes, and touches the output last.
 */
#include "cli/stock_commands.h"

#include "cli/arguments.h"
#include "cli/json.h"
#include "platform/file_error_text.h"
#include "platform/whole_file.h"
#include "stock/stock_catalogue.h"

namespace labelon::cli {
namespace {

QString Millimetres(double value)
{
    // Ten significant digits hide the rounding of binary fractions: 0.1 + 0.2 gives 0.3, not
    // 0.30000000000000004. The decimal sign is a point in every locale, as JSON needs.
    return QString::number(value, 'g', 10);
}

QString EntryJson(const StockEntry& entry)
{
    const auto pair = [](const char* a, double x, const char* b, double y) {
        // Members are given as finished JSON text, so the numbers go in bare, while names have to
        // pass through json::String.
        return json::Object({{a, Millimetres(x)}, {b, Millimetres(y)}});
    };
    return json::Object({
        {"id", json::String(entry.id)},
        {"name", json::String(entry.name)},
        {"paper", pair("width_mm", entry.paperWidth, "height_mm", entry.paperHeight)},
        {"label", pair("width_mm", entry.labelWidth, "height_mm", entry.labelHeight)},
        {"columns", json::Number(entry.columns)},
        {"rows", json::Number(entry.rows)},
        {"margins", pair("top_mm", entry.topMargin, "left_mm", entry.leftMargin)},
        {"pitch", pair("x_mm", entry.pitchX, "y_mm", entry.pitchY)},
    });
}

QString EntryLine(const StockEntry& entry)
{
    // Tabs part the id, the name and the description. Columns come before rows, so 2 columns of 5
    // labels read 2x5.
    return QStringLiteral("%1\t%2\t%3x%4 labels, top %5 left %6 mm, pitch %7 x %8 mm\n")
        .arg(entry.id, entry.name)
        .arg(entry.columns)
        .arg(entry.rows)
        .arg(Millimetres(entry.topMargin), Millimetres(entry.leftMargin), Millimetres(entry.pitchX),
            Millimetres(entry.pitchY));
}

QString CatalogueProblems(const StockCatalogue& catalogue)
{
    QString err;
    // Without problems the text stays empty, and so does err.
    for (const QString& problem : catalogue.problems)
        err += QStringLiteral("labelon-cli: stock left out: %1\n").arg(problem);
    return err;
}

} // namespace

std::optional<LengthUnit> ParseLengthUnit(const QString& text)
{
    // The unit must be typed exactly, so MM is refused, whereas ParseFileEncoding ignores case.
    if (text == u"mm")
        return LengthUnit::Millimetre;
    if (text == u"0.1mm")
        return LengthUnit::TenthMillimetre;
    return std::nullopt;
}

std::optional<FileEncoding> ParseFileEncoding(const QString& text)
{
    // Plain "utf-8" selects the variant with a byte order mark; no name here selects one without.
    if (text.compare(u"utf-8", Qt::CaseInsensitive) == 0)
        return FileEncoding::Utf8WithMark;
    if (text.compare(u"shift_jis", Qt::CaseInsensitive) == 0)
        return FileEncoding::ShiftJis;
    return std::nullopt;
}

CliResult RunStock(const QStringList& arguments)
{
    const Arguments parsed = ParseArguments(arguments, {QStringLiteral("--json")}, {});
    if (!parsed.problem.isEmpty())
        return UsageError(parsed.problem);
    if (!parsed.files.isEmpty())
        return UsageError(QStringLiteral("stock takes no file"));
    const StockCatalogue catalogue = LoadStockCatalogue();
    // Entries left out do not change the exit code. Their messages go to err, apart from out, so
    // the output of --json can still be parsed.
    CliResult result {kExitDone, QString(), CatalogueProblems(catalogue)};
    if (parsed.flags.contains(QStringLiteral("--json"))) {
        QStringList entries;
        for (const StockEntry& entry : catalogue.entries)
            entries.append(EntryJson(entry));
        result.out = json::Array(entries) + u'\n';
    } else {
        for (const StockEntry& entry : catalogue.entries)
            result.out += EntryLine(entry);
    }
    return result;
}

CliResult RunNew(const QStringList& arguments)
{
    const Arguments parsed = ParseArguments(arguments, {},
        {QStringLiteral("--stock"), QStringLiteral("--unit"), QStringLiteral("--encoding"),
            QStringLiteral("-o")});
    if (!parsed.problem.isEmpty())
        return UsageError(parsed.problem);
    // The last value wins when an option is repeated. The fallback stands in only for an option
    // that was not given; an empty value stays empty, and the check below refuses it for --stock
    // and -o.
    const auto single = [&](const char* name, const QString& fallback) {
        const QStringList values = parsed.values.value(QString::fromLatin1(name));
        return values.isEmpty() ? fallback : values.last();
    };
    const QString id = single("--stock", QString());
    const QString output = single("-o", QString());
    const auto unit = ParseLengthUnit(single("--unit", QStringLiteral("0.1mm")));
    const auto encoding = ParseFileEncoding(single("--encoding", QStringLiteral("utf-8")));
    if (id.isEmpty() || output.isEmpty() || !parsed.files.isEmpty())
        return UsageError(QStringLiteral("new needs --stock ID and -o FILE, and nothing else"));
    if (!unit)
        return UsageError(QStringLiteral("--unit is mm or 0.1mm"));
    if (!encoding)
        return UsageError(QStringLiteral("--encoding is utf-8 or shift_jis"));

    const StockCatalogue catalogue = LoadStockCatalogue();
    CliResult result {kExitDone, QString(), CatalogueProblems(catalogue)};
    // entry is a bare pointer used until the text is made, so the catalogue it was found in has to
    // live as long.
    const StockEntry* entry = FindStock(catalogue, id);
    if (!entry) {
        return Failed(
            result, QStringLiteral("no stock with id '%1' (labelon-cli stock lists them)").arg(id));
    }
    const QString unitName
        = *unit == LengthUnit::Millimetre ? QStringLiteral("1 mm") : QStringLiteral("0.1 mm");
    // The title names the stock, its id and the unit, as in "Name (id), 単位 0.1 mm". One call fills
    // all three markers, so a percent sign in a name does no harm.
    const QString text = DefinitionFileText(DefinitionForStock(*entry, *unit),
        QStringLiteral("%1 (%2), 単位 %3").arg(entry->name, entry->id, unitName));
    // The whole text is encoded before the output is touched, so a name that Shift_JIS cannot hold
    // leaves no file behind.
    const auto bytes = EncodeDefinition(text, *encoding);
    if (!bytes)
        return Failed(result, QStringLiteral("the stock's name cannot be written in Shift_JIS"));
    // Never replaces anything: a definition made by hand may be there.
    if (const WriteResult written = WriteWholeFile(output, *bytes, WriteMode::CreateNew);
        !written.written())
        return Failed(result, WriteFailureInEnglish(written));
    return result;
}

} // namespace labelon::cli
