/*
 * Warns about barcodes that print the base date because the date item they name is not used.
 * UnusedBarcodeDateProblems takes its decision from the parsed definition alone and uses the raw
 * lines just to place the warning. Both arguments must therefore come from the same file text.
 */
#include "definition/barcode_date_problems.h"

#include "definition/definition_format.h"
#include "definition/definition_reader.h"

namespace labelon {
namespace {

// The 1-based line of the key in the section, or none.
std::optional<int> KeyLine(const QStringList& lines, const QString& section, const QString& key)
{
    const qsizetype header = FindSectionHeader(lines, section);
    if (header < 0)
        return std::nullopt;
    for (const qsizetype index : SectionBodyLines(lines, header)) {
        if (MatchKeyLine(lines[index], key))
            return static_cast<int>(index) + 1;
    }
    // The section exists without the key, so its header stands in.
    return static_cast<int>(header) + 1;
}

bool HasDateField(QString data)
{
    // Escaped braces go first, or they would pass for a field: {{x}} leaves x}} and gives false,
    // while {{{d} leaves {d} and gives true.
    return data.replace(QStringLiteral("{{"), QString()).contains(u'{');
}

} // namespace

Problems UnusedBarcodeDateProblems(const TLabelDefinition& definition, const QStringList& lines)
{
    Problems problems;
    const DefinitionFormat& format = LabelonFormat();
    for (int number = 0; number < kBarcodeCount; ++number) {
        const TBarcodeItem& item = definition.barcodes[number];
        // date counts from 1 but extraDates from 0, so the range test must precede the lookup.
        if (!item.valid || item.date < 1 || item.date > kExtraDateCount
            || definition.extraDates[item.date - 1].valid || !HasDateField(item.data))
            continue;
        const QString section = SectionName(format.barcodes, number);
        const QString dateSection = SectionName(format.extraDates, item.date);
        const QString key = QStringLiteral("date");
        problems.push_back({KeyLine(lines, section, key), section, key, Severity::Warning,
            QStringLiteral("[%1] の date = %2 は [%3] の日付を使いますが、[%3] が使われていないため、"
                           "data の日付は基準日で埋まります。[%3] を使うか、date を直してください。")
                .arg(section)
                .arg(item.date)
                .arg(dateSection)});
    }
    return problems;
}

} // namespace labelon
