#include "platform/file_name.h"

#include <QFile>
#include <gtest/gtest.h>

namespace labelon {
namespace {

// Names as bytes, with what they must read as: UTF-8 as Qt reads it, every
// other byte kept as one escaped character, and always the same bytes back.
TEST(FileNameFromNative, KeepsEveryByteAndReadsUtf8AsQtDoes)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    const QChar e9(0xDCE9), x93(0xDC93), xfa(0xDCFA), x80(0xDC80), xff(0xDCFF), xed(0xDCED),
        xa0(0xDCA0), xc0(0xDCC0), xaf(0xDCAF), xf4(0xDCF4), x90(0xDC90);
    const Case cases[] = {
        {"ASCII", "sheet.txt", QStringLiteral("sheet.txt")},
        {"UTF-8 Japanese", "\xE8\xB3\x9E\xE5\x91\xB3.txt", QStringLiteral("賞味.txt")},
        {"UTF-8 outside the BMP", "\xF0\x9F\x98\x80", QStringLiteral("😀")},
        {"a Latin-1 letter", "r\xE9sum\xE9", QStringLiteral("r") + e9 + QStringLiteral("sum") + e9},
        {"Shift_JIS kanji", "\x93\xFA", QString(x93) + xfa},
        {"a lone continuation byte and FF", "\x80\xFF", QString(x80) + xff},
        {"a sequence cut short", "\xE8\xB3.", QString(QChar(0xDCE8)) + QChar(0xDCB3) + u'.'},
        {"an encoded surrogate", "\xED\xA0\x80", QString(xed) + xa0 + x80},
        {"an overlong slash", "\xC0\xAF", QString(xc0) + xaf},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", QString(xf4) + x90 + x80 + x80},
        // A byte-order mark is a character of the name, wherever it stands.
        {"a leading U+FEFF", "\xEF\xBB\xBFx.txt", QString(QChar(0xFEFF)) + QStringLiteral("x.txt")},
        {"U+FEFF inside", "a\xEF\xBB\xBF", QStringLiteral("a") + QChar(0xFEFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = FileNameFromNative(c.bytes);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(NativeFileName(text), c.bytes);
        if (QString::fromUtf8(c.bytes).toUtf8() == c.bytes && !c.bytes.startsWith("\xEF\xBB\xBF")) {
            EXPECT_EQ(text, QFile::decodeName(c.bytes));
        }
    }
}

} // namespace
} // namespace labelon
