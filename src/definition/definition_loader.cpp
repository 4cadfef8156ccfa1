/*
 * Loads a definition in stages: bytes, decoded text, required sections, optional sections, font
 * check. A stage that fails adds its message and returns, with loaded still false and the earlier
 * results kept. Invalid optional sections and barcode warnings do not stop the load. Messages and
 * problems are separate lists, filled side by side in one LoadResult. Both public loaders meet in
 * LoadFileBytes and differ just in where the bytes come from.
 */
#include "definition/definition_loader.h"

#include "definition/barcode_date_problems.h"
#include "definition/barcode_size.h"
#include "definition/definition_diagnostics.h"
#include "definition/definition_reader.h"
#include "definition/text_file.h"

#include <algorithm>

namespace labelon {
namespace {

Message FileReadError(const QString& path)
{
    return {path + QStringLiteral(" を開けませんでした"), QStringLiteral("File Read Error"),
        MessageIcon::Error};
}

Message SectionReadError(const QString& section)
{
    return {QStringLiteral("'[%1]' が見つからないか値が無効です").arg(section),
        QStringLiteral("Section Read Error"), MessageIcon::Error};
}

Message SectionReadWarning(const QStringList& ignoredSections)
{
    QString text = QStringLiteral("セクションは見つかりましたが値が無効なので無視します\n\n");
    for (const QString& name : ignoredSections)
        text += name + QStringLiteral("\r\n");
    return {text, QStringLiteral("Section Read Warning"), MessageIcon::Warning};
}

Message FontNameError(const QString& fontName)
{
    return {QStringLiteral("フォントが存在しません!!") + fontName,
        QStringLiteral("Font Name Error"), MessageIcon::Error};
}

// The first required section that is missing or invalid; empty when none is.
QString ReadRequiredSections(
    TLabelDefinition& definition, const QStringList& lines, const DefinitionFormat& format)
{
    QString failed;
    ForEachSection(format, [&](const auto& section) {
        // After a failure the remaining sections are walked but not read.
        if (!section.required || !failed.isEmpty())
            return;
        ForEachNumber(section, [&](int number) {
            if (failed.isEmpty()
                && !ReadSection(section, number, section.record(definition, number), lines))
                failed = SectionName(section, number);
        });
    });
    return failed;
}

// The optional sections that are present but invalid, in the order of the file format.
QStringList ReadOptionalSections(
    TLabelDefinition& definition, const QStringList& lines, const DefinitionFormat& format)
{
    QStringList ignored;
    ForEachSection(format, [&](const auto& section) {
        if (section.required)
            return;
        ForEachNumber(section, [&](int number) {
            const QString name = SectionName(section, number);
            // Presence is tested first, so a section that the file simply lacks is not listed as
            // ignored.
            if (SectionExists(lines, name)
                && !ReadSection(section, number, section.record(definition, number), lines))
                ignored.append(name);
        });
    });
    return ignored;
}

// Holds references, so it must not outlive the arguments of the public loader that fills it.
struct Checks {
    const FontCheck& fontCheck;
    const FaceLookup& faceFor;
    const DefinitionFormat& format;
};

// Kept in the order of the file, as the rest of the list is.
void AddBarcodeWarnings(
    Problems& problems, const TLabelDefinition& definition, const QStringList& lines)
{
    Problems warnings = SmallBarcodeProblems(definition, lines);
    const Problems dates = UnusedBarcodeDateProblems(definition, lines);
    warnings.insert(warnings.end(), dates.begin(), dates.end());
    if (warnings.empty())
        return;
    problems.insert(problems.end(), warnings.begin(), warnings.end());
    std::stable_sort(problems.begin(), problems.end(),
        [](const Problem& a, const Problem& b) { return a.line.value_or(0) < b.line.value_or(0); });
}

// Everything after the text is in memory and decoded.
void LoadText(LoadResult& result, const QString& text, const Checks& checks)
{
    result.lines = SplitLines(text);
    const QStringList& lines = result.lines;
    // Runs before the sections are read, so the problems are there even when a required section
    // fails and the function returns early.
    result.problems = DiagnoseDefinition(lines, checks.faceFor, checks.format);
    // Created before reading, so a failed load still hands out what was read up to then.
    TLabelDefinition& definition = result.definition.emplace();
    if (const QString failed = ReadRequiredSections(definition, lines, checks.format);
        !failed.isEmpty()) {
        result.messages.push_back(SectionReadError(failed));
        return;
    }
    result.ignoredSections = ReadOptionalSections(definition, lines, checks.format);
    if (!result.ignoredSections.isEmpty())
        result.messages.push_back(SectionReadWarning(result.ignoredSections));
    // Works on the barcodes just read into definition, so it has to follow the optional sections.
    AddBarcodeWarnings(result.problems, definition, lines);
    // On refusal the definition stays in the result, so callers must go by loaded and not by
    // whether definition has a value.
    if (!checks.fontCheck(definition.paper.font_name)) {
        result.messages.push_back(FontNameError(definition.paper.font_name));
        return;
    }
    result.loaded = true;
}

LoadResult LoadDecoded(const QString& path, const DecodedText& decoded, const Checks& checks)
{
    LoadResult result;
    // Set before the text is tested, so the caller learns the encoding even when there is no text.
    result.encoding = decoded.encoding;
    if (!decoded.text) {
        result.messages.push_back(FileReadError(path));
        result.problems = EncodingProblems(decoded.encoding);
        return result;
    }
    LoadText(result, *decoded.text, checks);
    return result;
}

LoadResult LoadFileBytes(const QString& path, FileBytes file, const Checks& checks)
{
    if (!file.bytes) {
        LoadResult result;
        // What the reading step reported comes first, then the general message that the file could
        // not be opened.
        result.messages = std::move(file.messages);
        result.messages.push_back(FileReadError(path));
        return result;
    }
    return LoadDecoded(path, DecodeText(*file.bytes, path), checks);
}

} // namespace

bool AcceptAnyFontName(const QString&)
{
    return true;
}

LoadResult LoadDefinition(const QString& path, const FontCheck& fontCheck,
    const FaceLookup& faceFor, const DefinitionFormat& format)
{
    return LoadFileBytes(path, ReadFileBytes(path), {fontCheck, faceFor, format});
}

LoadResult LoadDefinitionBytes(const QString& path, const QByteArray& bytes,
    const FontCheck& fontCheck, const FaceLookup& faceFor, const DefinitionFormat& format)
{
    return LoadFileBytes(path, FileBytesInMemory(bytes), {fontCheck, faceFor, format});
}

} // namespace labelon
