#include "definition/text_file.h"

#include "encoding/encoding_detect.h"
#include "platform/file_error_text.h"
#include "platform/regular_file.h"
#include "platform/utf8.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cstdint>

namespace labelon {
namespace {

// An empty file has nothing to detect. A real definition is a few kilobytes:
// anything larger than kMaxDefinitionBytes is refused before it is read.
bool IsReadableSize(qint64 size)
{
    return size > 0 && size <= kMaxDefinitionBytes;
}

Message PlainMessage(const QString& text)
{
    return {text, QString(), MessageIcon::None};
}

Message CannotOpenMessage(const QString& path, const QString& reason)
{
    return PlainMessage(QStringLiteral("ファイル %1 は開けません。 %2 ")
                            .arg(QFileInfo(path).absoluteFilePath(), reason));
}

Message ReadFailedMessage()
{
    return PlainMessage(QStringLiteral("File Read Error"));
}

constexpr auto kDecoderFlags
    = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

// Stateless: an incomplete sequence at the end is an error, not held back.
// ConvertInitialBom: the mark reaches the text, so exactly one is removed.
std::optional<QStringDecoder> DecoderFor(int encoding)
{
    switch (encoding) {
    case etSJIS:
        return QStringDecoder("Shift_JIS", kDecoderFlags);
    case etEUC:
        return QStringDecoder("EUC-JP", kDecoderFlags);
    case etJIS:
        return QStringDecoder("ISO-2022-JP", kDecoderFlags);
    case etUTF7:
        return QStringDecoder("UTF-7", kDecoderFlags);
    case et16LE:
        return QStringDecoder(QStringConverter::Utf16LE, kDecoderFlags);
    case et16BE:
        return QStringDecoder(QStringConverter::Utf16BE, kDecoderFlags);
    case etUTF8:
    case etUTF8BOM:
        return QStringDecoder(QStringConverter::Utf8, kDecoderFlags);
    default:
        return std::nullopt;
    }
}

bool IsUtf8(int encoding)
{
    return encoding == etUTF8 || encoding == etUTF8BOM;
}

} // namespace

DecodeError::DecodeError(const QString& message, int encoding, int line)
    : std::runtime_error(message.toStdString())
    , m_encoding(encoding)
    , m_line(line)
{
}

namespace {

// Lines begin after each CR LF, lone CR and lone LF.
int LineAt(const QByteArray& bytes, qsizetype offset)
{
    int line = 1;
    for (qsizetype i = 0; i < offset; ++i) {
        if (bytes[i] == '\n'
            || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    }
    return line;
}

} // namespace

int FirstMalformedUtf8Line(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<std::size_t>(bytes.size());
    for (std::size_t at = 0; at < size;) {
        const std::size_t length = Utf8SequenceLength(data, size, at);
        if (length == 0)
            return LineAt(bytes, static_cast<qsizetype>(at));
        at += length;
    }
    return 0;
}

FileBytes ReadFileBytes(const QString& path)
{
    // Only a regular file has a size to read; the check is made on the opened
    // file, which a named pipe or a device never keeps waiting.
    RegularFileRead read = ReadRegularFile(path, kMaxDefinitionBytes);
    switch (read.outcome) {
    case RegularFileOutcome::Ok:
        return FileBytesInMemory(std::move(read.bytes));
    case RegularFileOutcome::Missing:
    case RegularFileOutcome::Folder:
    case RegularFileOutcome::OpenFailed:
        return {std::nullopt, {CannotOpenMessage(path, SystemErrorText(read.error))}};
    case RegularFileOutcome::NotRegular:
    case RegularFileOutcome::TooLarge:
    case RegularFileOutcome::ReadFailed:
        break;
    }
    return {std::nullopt, {ReadFailedMessage()}};
}

FileBytes FileBytesInMemory(QByteArray bytes)
{
    if (!IsReadableSize(bytes.size()))
        return {std::nullopt, {ReadFailedMessage()}};
    return {std::move(bytes), {}};
}

DecodedText DecodeText(const QByteArray& bytes, const QString& sourceName)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const int encoding = CheckEncoding(data, static_cast<int>(bytes.size()) - 1);
    std::optional<QStringDecoder> decoder = DecoderFor(encoding);
    if (!decoder)
        return {encoding, std::nullopt};
    if (!decoder->isValid()) {
        throw DecodeError(QStringLiteral("%1 を読むための %2 の変換機能がありません")
                              .arg(sourceName, QString::fromLatin1(EncodingCodeName(encoding))),
            encoding);
    }

    QString text = decoder->decode(bytes);
    // Only UTF-8 must be well-formed; the other decoders substitute what they cannot map.
    if (IsUtf8(encoding) && decoder->hasError())
        throw DecodeError(QStringLiteral("%1 は UTF-8 として正しくないバイトを含むため読めません")
                              .arg(sourceName),
            encoding, FirstMalformedUtf8Line(bytes));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return {encoding, std::move(text)};
}

TextFileResult ReadTextFile(const QString& path)
{
    FileBytes file = ReadFileBytes(path);
    if (!file.bytes)
        return {std::nullopt, std::nullopt, std::move(file.messages)};
    DecodedText decoded = DecodeText(*file.bytes, path);
    return {decoded.encoding, std::move(decoded.text), {}};
}

} // namespace labelon
