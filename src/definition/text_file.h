// Reads a whole text file whose encoding is told by its own bytes
// (Shift_JIS, EUC-JP, ISO-2022-JP, UTF-7, UTF-8, UTF-16 with a mark) and
// returns it as one string without a leading byte-order mark.
#pragma once

#include "definition/message.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace labelon {

// Bytes that the UTF-8 decoder rejects. Not a "cannot read" answer: it
// passes through the loader to whoever started the load.
class DecodeError : public std::runtime_error {
public:
    DecodeError(const QString& message, int encoding);
    QString message() const { return QString::fromUtf8(what()); }
    int encoding() const { return m_encoding; }

private:
    int m_encoding;
};

struct FileBytes {
    std::optional<QByteArray> bytes; // empty when the file could not be read
    std::vector<Message> messages;   // why not, as the user is told
};

struct DecodedText {
    int encoding;                // the detector's answer
    std::optional<QString> text; // empty when no decoder belongs to the answer
};

struct TextFileResult {
    std::optional<int> encoding; // empty when the bytes could not be read
    std::optional<QString> text; // the decoded text, when the file was read and decoded
    std::vector<Message> messages;
};

// Thousands of times any real definition; a larger file is a read failure.
inline constexpr qint64 kMaxDefinitionBytes = qint64 {1} << 20;

FileBytes ReadFileBytes(const QString& path);
// The bytes of a file already in memory, held to the same size rules.
FileBytes FileBytesInMemory(QByteArray bytes);
// Throws DecodeError for malformed UTF-8; its message names sourceName.
DecodedText DecodeText(const QByteArray& bytes, const QString& sourceName);
// Throws DecodeError for malformed UTF-8.
TextFileResult ReadTextFile(const QString& path);

} // namespace labelon
