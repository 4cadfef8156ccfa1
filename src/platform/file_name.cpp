/*
 * Converts names piece by piece: what is well-formed UTF-8 goes through Qt, and each byte that is
 * not becomes a code unit of its own, 0xDC00 above its value.
 */
#include "platform/file_name.h"

#include "platform/utf8.h"

#include <QFile>

namespace labelon {
namespace {

constexpr char16_t kEscapedByteBase = 0xDC00;

bool IsEscapedByte(char16_t unit)
{
    // The range starts at 0x80 because a lower byte is well-formed UTF-8 by itself.
    return unit >= kEscapedByteBase + 0x80 && unit <= kEscapedByteBase + 0xFF;
}

} // namespace

QString FileNameFromNative(const QByteArray& name)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.constData());
    const auto size = static_cast<std::size_t>(name.size());
    QString text;
    for (std::size_t i = 0; i < size;) {
        if (const std::size_t length = Utf8SequenceLength(bytes, size, i); length > 0) {
            // QString::fromUtf8 drops U+FEFF as a byte-order mark; in a name it is a character.
            const QString character
                = QString::fromUtf8(name.constData() + i, static_cast<qsizetype>(length));
            text += character.isEmpty() ? QString(QChar(0xFEFF)) : character;
            i += length;
        } else {
            // Only one byte is passed over, so decoding resumes right after it: the bytes 61 FF 62
            // give a, U+DCFF, b.
            text += QChar(static_cast<char16_t>(kEscapedByteBase + bytes[i]));
            ++i;
        }
    }
    return text;
}

QByteArray NativeFileName(const QString& name)
{
    QByteArray bytes;
    qsizetype plainStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!IsEscapedByte(name[i].unicode()))
            continue;
        // The text since the last escape, empty when two escapes are adjacent.
        bytes += QFile::encodeName(name.mid(plainStart, i - plainStart));
        bytes += static_cast<char>(name[i].unicode() - kEscapedByteBase);
        plainStart = i + 1;
    }
    return bytes + QFile::encodeName(name.mid(plainStart));
}

} // namespace labelon
