/*
 * Reads a definition so that an editor can show and mend it, even where the loader would refuse
 * it. Each section is read twice: the strict reader fills a throwaway copy and settles validity,
 * the lenient one fills the real record and names the keys it could not read. The path version
 * only decodes the file and passes the text on.
 */
#include "definition/definition_for_editing.h"

#include "definition/definition_diagnostics.h"
#include "definition/definition_reader.h"
#include "definition/installed_fonts.h"
#include "definition/text_file.h"

namespace labelon {

DefinitionForEditing ReadDefinitionTextForEditing(
    const QString& text, const DefinitionFormat& format)
{
    const QStringList lines = SplitLines(text);
    DefinitionForEditing read;
    read.problems = DiagnoseDefinition(lines, InstalledFaceFor, format);
    ForEachSection(format, [&](const auto& section) {
        ForEachNumber(section, [&](int number) {
            auto& record = section.record(read.definition, number);
            // The strict reader first, on a copy: it decides only the flag.
            auto strict = record;
            const bool valid = ReadSection(section, number, strict, lines);
            const QString name = SectionName(section, number);
            if (SectionExists(lines, name))
                read.shape.sections.append(name);
            for (const QString& key : ReadSectionLeniently(section, number, record, lines))
                read.shape.unreadable.push_back({name, key});
            // Set after the lenient reader has worked on the record, so that the strict verdict is
            // the one that stays.
            record.valid = valid;
        });
    });
    return read;
}

std::optional<DefinitionForEditing> ReadDefinitionForEditing(
    const QString& path, const DefinitionFormat& format)
{
    const FileBytes file = ReadFileBytes(path);
    if (!file.bytes)
        return std::nullopt;
    // DecodeText has two ways to fail, an absent text and a DecodeError; the caller sees the same
    // empty result for both.
    try {
        const DecodedText decoded = DecodeText(*file.bytes, path);
        if (!decoded.text)
            return std::nullopt;
        return ReadDefinitionTextForEditing(*decoded.text, format);
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}

} // namespace labelon
