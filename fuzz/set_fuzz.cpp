// The in-place writer of set and of the editor on an arbitrary file and value:
// the input is a key number, the value (UTF-8, up to a NUL) and the file's
// bytes. Whenever the writer accepts the edit, the result must read back the
// value set, every other value as before, and keep every other line's bytes.
#include "definition/definition_format.h"
#include "definition/definition_loader.h"
#include "definition/definition_writer.h"
#include "definition/integer_value.h"

#include <QList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

using labelon::ValueChange;

const ValueChange kKeys[] = {
    {QStringLiteral("LabelPaper"), QStringLiteral("rows"), {}},
    {QStringLiteral("LabelPaper"), QStringLiteral("font_name"), {}},
    {QStringLiteral("Date"), QStringLiteral("days_to_add"), {}},
    {QStringLiteral("LabelString0"), QStringLiteral("caption"), {}},
    {QStringLiteral("LabelString7"), QStringLiteral("caption"), {}},
    // Added after the corpus's first bytes 0 to 4: they still pick the keys above.
    {QStringLiteral("Barcode0"), QStringLiteral("type"), {}},
    {QStringLiteral("Barcode0"), QStringLiteral("data"), {}},
    {QStringLiteral("Barcode9"), QStringLiteral("date"), {}},
};

// Stands in for fontconfig: the fuzzer looks at the writer, not at fonts.
QString AnyFace(const QString& name)
{
    return name;
}

labelon::LoadResult Load(const QByteArray& bytes)
{
    try {
        return labelon::LoadDefinitionBytes(
            QStringLiteral("fuzz.txt"), bytes, labelon::AcceptAnyFontName, AnyFace);
    } catch (...) {
        return {};
    }
}

// "Section.key" of a "Section.key=value" line.
QString KeyOf(const QString& line)
{
    return line.section(u'=', 0, 0);
}

// The values of every section in use, as "Section.key=value" lines.
QStringList Values(const labelon::LoadResult& load)
{
    QStringList values;
    if (!load.definition)
        return values;
    labelon::ForEachSection(labelon::LabelonFormat(), [&](const auto& section) {
        labelon::ForEachNumber(section, [&](int number) {
            const auto& record = labelon::RecordOf(section, *load.definition, number);
            if (!record.valid)
                return;
            for (const auto& key : section.keys) {
                values.append(labelon::SectionName(section, number) + u'.' + key.name + u'='
                    + labelon::ValueText(key, record));
            }
        });
    });
    return values;
}

// Lines of the original (cut at LF bytes) that the result does not hold any more.
int LinesGone(const QByteArray& original, const QByteArray& result)
{
    QList<QByteArray> kept = result.split('\n');
    int gone = 0;
    for (const QByteArray& line : original.split('\n')) {
        const auto found = std::find(kept.begin(), kept.end(), line);
        if (found == kept.end())
            ++gone;
        else
            kept.erase(found);
    }
    return gone;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input(
        reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const qsizetype end = input.indexOf('\0');
    ValueChange change = kKeys[data[0] % std::size(kKeys)];
    change.value = QString::fromUtf8(end < 0 ? QByteArray() : input.left(end));
    const QByteArray original = end < 0 ? input : input.mid(end + 1);

    const labelon::EditedBytes edited = labelon::EditDefinitionBytes(original, {change});
    if (!edited.bytes)
        return 0;
    const QString changed = change.section + u'.' + change.key;
    const QStringList before = Values(Load(original));
    const QStringList after = Values(Load(*edited.bytes));
    for (const QString& line : after) {
        if (KeyOf(line) != changed)
            continue;
        // The value set reads back as set (an integer by its value).
        const QString value = line.mid(changed.size() + 1);
        const std::optional<std::int32_t> number = labelon::ParseIntegerValue(change.value);
        if (value != change.value && !(number && value == QString::number(*number)))
            std::abort();
    }
    // Every other value reads as before, where its section is in use before and after.
    for (const QString& line : before) {
        const bool stillRead = std::any_of(after.begin(), after.end(),
            [&](const QString& other) { return KeyOf(other) == KeyOf(line); });
        if (KeyOf(line) != changed && stillRead && !after.contains(line))
            std::abort();
    }
    // Only the edited line changes; a new key or section only adds lines.
    if (LinesGone(original, *edited.bytes) > 1)
        std::abort();
    return 0;
}
