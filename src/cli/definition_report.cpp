/*
 * Writes a definition out as JSON or as [section] and "key = value" lines. Both forms walk the
 * DefinitionFormat with ForEachSection, and templates on the record type let the same code serve
 * different sections, reading values through RecordOf and ValueText. The JSON shows values even at
 * their defaults, while the text leaves those out.
 */
#include "cli/definition_report.h"

#include "cli/json.h"

#include <type_traits>

namespace labelon::cli {
namespace {

// "valid", the numbers, then the texts: the order the report has always had.
template <typename Record>
QString RecordJson(const SectionFormat<Record>& section, const Record& record)
{
    std::vector<std::pair<QString, QString>> fields {
        {QStringLiteral("valid"), json::Bool(record.valid)}};
    // Two passes over the keys, numbers first: keys a (Integer), b (Text) and c (Integer) come out
    // as valid, a, c, b. A key of another kind would be left out of the object.
    for (const ValueKind kind : {ValueKind::Integer, ValueKind::Text}) {
        for (const KeyFormat<Record>& key : section.keys) {
            if (key.kind() == kind) {
                const QString value = ValueText(key, record);
                // An Integer's text goes in bare, as a JSON number; only Text needs quoting.
                fields.emplace_back(
                    key.name, kind == ValueKind::Text ? json::String(value) : value);
            }
        }
    }
    return json::Object(fields);
}

// One object, or an array of them for numbered sections.
template <typename Record>
QString SectionJson(const SectionFormat<Record>& section, const TLabelDefinition& definition)
{
    // A section without numbers has numbers at 0, and its one record is read as number 0.
    if (section.numbers == 0)
        return RecordJson(section, RecordOf(section, definition, 0));
    QStringList records;
    ForEachNumber(section, [&](int number) {
        records.append(RecordJson(section, RecordOf(section, definition, number)));
    });
    return json::Array(records);
}

template <typename Record>
QString SectionText(const SectionFormat<Record>& section, int number, const Record& record)
{
    QString text = QStringLiteral("[%1] ; %2\n")
                       .arg(SectionName(section, number), record.valid ? u"used" : u"not used");
    for (const KeyFormat<Record>& key : section.keys) {
        if (!IsAtDefault(key, record))
            text += QStringLiteral("%1 = %2\n").arg(key.name, ValueText(key, record));
    }
    return text;
}

// Barcodes came after the report's shape was fixed: a file without any
// barcode section gets the report it always had.
template <typename Record>
bool LeftOutOfJson(const SectionFormat<Record>& section, const TLabelDefinition& definition)
{
    // After this return the rest is still compiled for the other record types, so each needs an
    // operator==. For barcodes, one record that differs from a fresh one keeps the whole array in.
    if constexpr (!std::is_same_v<Record, TBarcodeItem>)
        return false;
    bool none = true;
    ForEachNumber(section, [&](int number) {
        none = none && RecordOf(section, definition, number) == Record {};
    });
    return none;
}

} // namespace

QString DefinitionJson(const TLabelDefinition& definition, const DefinitionFormat& format)
{
    std::vector<std::pair<QString, QString>> sections;
    ForEachSection(format, [&](const auto& section) {
        // This ends the lambda for one section only; the walk goes on with the next.
        if (LeftOutOfJson(section, definition))
            return;
        sections.emplace_back(
            QString::fromLatin1(section.jsonName), SectionJson(section, definition));
    });
    return json::Object(sections);
}

QString DefinitionText(const TLabelDefinition& definition, const DefinitionFormat& format)
{
    QStringList texts;
    ForEachSection(format, [&](const auto& section) {
        using Record = std::decay_t<decltype(RecordOf(section, definition, 0))>;
        // A required section still gets its header line when all its values are at their defaults.
        ForEachNumber(section, [&](int number) {
            const Record& record = RecordOf(section, definition, number);
            // Items that were never read are left out; they would be all zeros.
            if (section.required || record != Record {})
                texts.append(SectionText(section, number, record));
        });
    });
    return texts.join(u'\n');
}

} // namespace labelon::cli
