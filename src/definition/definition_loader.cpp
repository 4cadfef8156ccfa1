#include "definition/definition_loader.h"

#include "definition/definition_diagnostics.h"
#include "definition/definition_reader.h"
#include "definition/text_file.h"

namespace labelon {
namespace {

Message FileReadError(const QString& path)
{
    return {path + QStringLiteral(" を開けませんでした"), QStringLiteral("File Read Error"),
        MessageIcon::Error};
}

Message SectionReadError()
{
    return {QStringLiteral("'[LabelPaper]' が見つからないか値が無効です"),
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

// The optional sections that are present but invalid, Date first.
QStringList ReadOptionalSections(TLabelDefinition& definition, const QStringList& lines)
{
    QStringList ignored;
    if (SectionExists(lines, u"Date") && !ReadDateItem(definition.date, lines))
        ignored.append(QStringLiteral("Date"));
    for (int n = 0; n < kCaptionCount; ++n) {
        const QString name = LabelStringSectionName(n);
        if (SectionExists(lines, name) && !ReadLabelString(definition.captions[n], lines, n))
            ignored.append(name);
    }
    return ignored;
}

struct Checks {
    const FontCheck& fontCheck;
    const FaceLookup& faceFor;
};

// Everything after the text is in memory and decoded.
void LoadText(LoadResult& result, const QString& text, const Checks& checks)
{
    const QStringList lines = SplitLines(text);
    result.problems = DiagnoseDefinition(lines, checks.faceFor);
    TLabelDefinition& definition = result.definition.emplace();
    if (!ReadLabelPaper(definition.paper, lines)) {
        result.messages.push_back(SectionReadError());
        return;
    }
    if (const QStringList ignored = ReadOptionalSections(definition, lines); !ignored.isEmpty())
        result.messages.push_back(SectionReadWarning(ignored));
    if (!checks.fontCheck(definition.paper.font_name)) {
        result.messages.push_back(FontNameError(definition.paper.font_name));
        return;
    }
    result.loaded = true;
}

LoadResult LoadDecoded(const QString& path, const DecodedText& decoded, const Checks& checks)
{
    LoadResult result;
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

LoadResult LoadDefinition(
    const QString& path, const FontCheck& fontCheck, const FaceLookup& faceFor)
{
    return LoadFileBytes(path, ReadFileBytes(path), {fontCheck, faceFor});
}

LoadResult LoadDefinitionBytes(const QString& path, const QByteArray& bytes,
    const FontCheck& fontCheck, const FaceLookup& faceFor)
{
    return LoadFileBytes(path, FileBytesInMemory(bytes), {fontCheck, faceFor});
}

} // namespace labelon
