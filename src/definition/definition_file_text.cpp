/*
 * Turns a definition into file text by walking the sections and keys of the format, and turns text
 * into bytes in a chosen encoding. The two steps are separate: DefinitionFileText collects what
 * SectionText gives for the sections to be written, and EncodeDefinition works on whatever text it
 * is handed.
 */
#include "definition/definition_file_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace labelon {
namespace {

template <typename Record>
QString SectionText(const SectionFormat<Record>& section, int number, const Record& record)
{
    QString text = QStringLiteral("[%1]\n").arg(SectionName(section, number));
    // The two-argument arg() fills both places in one pass, so a value that itself holds %1 is
    // written unchanged.
    for (const KeyFormat<Record>& key : section.keys) {
        // Optional keys are written only where they change something.
        if (!IsAtDefault(key, record))
            text += QStringLiteral("%1 = %2\n").arg(key.name, ValueText(key, record));
    }
    return text;
}

} // namespace

QString DefinitionFileText(
    const TLabelDefinition& definition, const QString& comment, const DefinitionFormat& format)
{
    QString text = QStringLiteral("; ") + comment + u'\n';
    bool first = true;
    ForEachSection(format, [&](const auto& section) {
        ForEachNumber(section, [&](int number) {
            const auto& record = RecordOf(section, definition, number);
            // This return leaves just the visit of this number; the walk goes on.
            if (!section.required && !record.valid)
                return;
            if (!first)
                text += u'\n';
            text += SectionText(section, number, record);
            first = false;
        });
    });
    return text;
}

std::optional<QByteArray> EncodeDefinition(const QString& text, FileEncoding encoding)
{
    if (encoding == FileEncoding::Utf8WithMark)
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QStringEncoder encoder("Shift_JIS", QStringConverter::Flag::Stateless);
    // Assigning to QByteArray runs the conversion, which encode() alone puts off, so hasError()
    // below speaks of this text.
    const QByteArray bytes = encoder.encode(text);
    // The encoder puts a substitute in place of what it cannot map; reading back shows it.
    QStringDecoder decoder("Shift_JIS", QStringConverter::Flag::Stateless);
    if (encoder.hasError() || QString(decoder.decode(bytes)) != text)
        return std::nullopt;
    return bytes;
}

} // namespace labelon
