/*
 * Checks the settings format in memory, without touching a disk: looking up a value, reading it as
 * an integer, and editing entries into existing bytes. The tests are tables of cases, each run
 * under its name through SCOPED_TRACE so that a failure says which row broke. Lookups compare
 * optional values, where a missing key differs from an empty one. Edits compare the whole result
 * byte for byte and then read the entries back through ProfileString, so writer and reader are
 * held to the same rules.
 */
#include "settings/profile_text.h"

#include "qt_print.h"

#include <gtest/gtest.h>

namespace labelon {
namespace {

const QString kMainForm = QStringLiteral("MainForm");

// Decodes the literals as UTF-8, so that Japanese names and values can be written directly in the
// tables.
ProfileEntry Entry(const char* section, const char* key, const char* value)
{
    return {QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(value)};
}

// Gives Width first and Height second, the order in which missing keys are expected to appear in
// the result.
std::vector<ProfileEntry> WindowSize(int width, int height)
{
    return {{kMainForm, QStringLiteral("Width"), QString::number(width)},
        {kMainForm, QStringLiteral("Height"), QString::number(height)}};
}

// Writes the byte-order mark, then two bytes for each UTF-16 unit. In little-endian order W
// (0x0057) becomes 57 00 and 幅 (0x5E45) becomes 45 5E; big-endian order swaps each pair. A
// character outside the basic plane is two units in a QString and so comes out as four bytes.
QByteArray Utf16(const QString& text, bool littleEndian)
{
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

TEST(ProfileString, ReadsAsTheProfileFunctionsDo)
{
    struct Case {
        const char* name;
        QByteArray profile;
        const char* section;
        const char* key;
        // nullopt means that the key was not found. A key with nothing after its '=' gives an
        // empty string instead.
        std::optional<QString> value;
    };
    // Two rules are easy to break. The first match wins without regard to case, so Width=1 hides a
    // later width=2. The search also ends with the first section of the name: a second [MainForm]
    // is not consulted even when the first lacks the key. Quotes are removed only as a matching
    // pair, and blanks inside them survive.
    const Case cases[] = {
        {"plain", "[MainForm]\nWidth=800\n", "MainForm", "Width", QStringLiteral("800")},
        {"names without regard to case", "[mainform]\nwidth=800\n", "MAINFORM", "WIDTH",
            QStringLiteral("800")},
        {"blanks around names and value", "  [ MainForm ]  \n \tWidth \t= \t800 \t\n", "MainForm",
            "Width", QStringLiteral("800")},
        {"text after a semicolon is part of the value", "[MainForm]\nWidth=800 ; wide\n",
            "MainForm", "Width", QStringLiteral("800 ; wide")},
        {"double quotes removed", "[MainForm]\nName=\" a b \"\n", "MainForm", "Name",
            QStringLiteral(" a b ")},
        {"single quotes removed", "[MainForm]\nName='x'\n", "MainForm", "Name",
            QStringLiteral("x")},
        {"unmatched quotes kept", "[MainForm]\nName=\"x'\n", "MainForm", "Name",
            QStringLiteral("\"x'")},
        {"empty value", "[MainForm]\nWidth=\n", "MainForm", "Width", QString()},
        {"CRLF line ends", "[MainForm]\r\nWidth=800\r\nHeight=600\r\n", "MainForm", "Height",
            QStringLiteral("600")},
        {"no line break at the end", "[MainForm]\nWidth=800", "MainForm", "Width",
            QStringLiteral("800")},
        {"first of two keys", "[MainForm]\nWidth=1\nwidth=2\n", "MainForm", "Width",
            QStringLiteral("1")},
        {"only the first section of the name", "[MainForm]\nA=1\n[Other]\n[MainForm]\nWidth=2\n",
            "MainForm", "Width", std::nullopt},
        {"key in another section", "[Other]\nWidth=800\n", "MainForm", "Width", std::nullopt},
        {"key before any section", "Width=800\n[MainForm]\n", "MainForm", "Width", std::nullopt},
        {"comment line is no key", "[MainForm]\n;Width=800\n", "MainForm", "Width", std::nullopt},
        {"line without '=' is no key", "[MainForm]\nWidth\n", "MainForm", "Width", std::nullopt},
        {"UTF-8 byte-order mark skipped", "\xEF\xBB\xBF[MainForm]\nWidth=800\n", "MainForm",
            "Width", QStringLiteral("800")},
        {"Japanese section and key", "[設定]\n幅=八百\n", "設定", "幅", QStringLiteral("八百")},
        {"UTF-16LE", Utf16(QStringLiteral("[MainForm]\r\nWidth=800\r\n"), true), "mainform",
            "width", QStringLiteral("800")},
        {"UTF-16BE", Utf16(QStringLiteral("[日本]\n鍵=値\n"), false), "日本", "鍵",
            QStringLiteral("値")},
        {"Shift_JIS bytes elsewhere do not disturb",
            "[\x93\xFA\x96\x7B]\nA=\x95\x5C\n[MainForm]\nWidth=800\n", "MainForm", "Width",
            QStringLiteral("800")},
        {"no file", QByteArray(), "MainForm", "Width", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProfileString(c.profile, QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
            c.value);
    }
}

// The whole value must be one integer once the blanks around it are dropped. Nothing is salvaged
// from the front, so 12px gives no result instead of 12.
TEST(ProfileInteger, TakesOnlyIntegers)
{
    struct Case {
        const char* name;
        QByteArray value;
        std::optional<int> expected;
    };
    // 40000000000 is above 2147483647, the largest 32-bit int, and must give no result instead of
    // a wrapped number.
    const Case cases[] = {
        {"decimal", "651", 651},
        {"negative", "-5", -5},
        {"blanks around", "  12  ", 12},
        {"trailing text", "12px", std::nullopt},
        {"trailing comment", "12 ; note", std::nullopt},
        {"not a number", "abc", std::nullopt},
        {"empty", "", std::nullopt},
        {"beyond 32 bits", "40000000000", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value is set into a complete profile, so the line is parsed as it would be in a real
        // file.
        EXPECT_EQ(ProfileInteger(
                      "[MainForm]\nWidth=" + c.value + "\n", kMainForm, QStringLiteral("Width")),
            c.expected);
    }
}

// A key that exists is changed on its own line; a missing one goes after the last key of its
// section, ahead of blank lines and comments that follow. In the case with Zoom, Height therefore
// lands after Zoom=150 and before the blank line. A missing section goes at the end of the file,
// after a line break if the last line had none.
TEST(WithProfileEntries, ChangesOnlyTheLinesOfTheKeysWritten)
{
    struct Case {
        const char* name;
        QByteArray before;
        std::vector<ProfileEntry> entries;
        // The complete bytes expected, including the byte-order mark, the encoding and the line
        // ends of the input.
        QByteArray after;
    };
    // Only the value is swapped on an existing line: "  width =  1  " becomes "  width =  640",
    // which keeps the spelling and the blanks before the value but not those after it. Text after
    // a semicolon belongs to the value, so "1 ; old" is replaced as a whole. New lines take the
    // line ends already in use, as the CRLF case shows, and plain \n in a new file.
    const Case cases[] = {
        {"new file: section, Width, then Height", QByteArray(), WindowSize(651, 358),
            "[MainForm]\nWidth=651\nHeight=358\n"},
        {"values replaced in place", "[MainForm]\nWidth=1\nHeight=2\n", WindowSize(651, 358),
            "[MainForm]\nWidth=651\nHeight=358\n"},
        {"other keys, comments and blank lines kept",
            "; settings\n\n[MainForm]\nWidth=1 ; old\nZoom=150 ; percent\n\n[Other]\nA = b ; c\n",
            WindowSize(640, 480),
            "; settings\n\n[MainForm]\nWidth=640\nZoom=150 ; percent\nHeight=480\n\n[Other]\n"
            "A = b ; c\n"},
        {"spelling and spacing of an existing key kept", "[mainform]\n  width =  1  \n",
            {Entry("MainForm", "Width", "640")}, "[mainform]\n  width =  640\n"},
        {"CRLF kept and used for new lines", "[Other]\r\nA=1\r\n", WindowSize(640, 480),
            "[Other]\r\nA=1\r\n[MainForm]\r\nWidth=640\r\nHeight=480\r\n"},
        {"missing section added at the end of a file without a last line break", "[Other]\nA=1",
            {Entry("MainForm", "Width", "640")}, "[Other]\nA=1\n[MainForm]\nWidth=640\n"},
        {"missing key added after the last key of its section",
            "[MainForm]\nWidth=1\n; about Other\n[Other]\nA=1\n", {Entry("MainForm", "Top", "5")},
            "[MainForm]\nWidth=1\nTop=5\n; about Other\n[Other]\nA=1\n"},
        {"key added straight after a section without keys", "[MainForm]\n\n[Other]\n",
            {Entry("MainForm", "Top", "5")}, "[MainForm]\nTop=5\n\n[Other]\n"},
        {"key added to the last line without a line break", "[MainForm]\nWidth=1",
            {Entry("MainForm", "Top", "5")}, "[MainForm]\nWidth=1\nTop=5\n"},
        {"only the first key and section of the name change",
            "[MainForm]\nWidth=1\nWidth=2\n[MainForm]\nWidth=3\n",
            {Entry("MainForm", "Width", "9")},
            "[MainForm]\nWidth=9\nWidth=2\n[MainForm]\nWidth=3\n"},
        {"Japanese keys and values elsewhere kept", "[設定]\n表示 名=ラベル\n[MainForm]\nWidth=1\n",
            {Entry("MainForm", "Width", "2")}, "[設定]\n表示 名=ラベル\n[MainForm]\nWidth=2\n"},
        {"bytes that are not UTF-8 kept", "[\x93\xFA]\nA=\x95\x5C\xFF\n",
            {Entry("MainForm", "Width", "2")}, "[\x93\xFA]\nA=\x95\x5C\xFF\n[MainForm]\nWidth=2\n"},
        {"UTF-8 byte-order mark kept", "\xEF\xBB\xBF[MainForm]\nWidth=1\n",
            {Entry("MainForm", "Width", "2")}, "\xEF\xBB\xBF[MainForm]\nWidth=2\n"},
        {"UTF-16LE stays UTF-16LE", Utf16(QStringLiteral("[MainForm]\r\nWidth=1\r\n"), true),
            {Entry("MainForm", "Width", "2"), Entry("MainForm", "幅", "広い")},
            Utf16(QStringLiteral("[MainForm]\r\nWidth=2\r\n幅=広い\r\n"), true)},
        {"UTF-16BE stays UTF-16BE", Utf16(QStringLiteral("[A]\n"), false),
            {Entry("MainForm", "Width", "2")},
            Utf16(QStringLiteral("[A]\n[MainForm]\nWidth=2\n"), false)},
        {"Japanese value written as UTF-8", QByteArray(),
            {Entry("MainForm", "OpenFolder", "/帳票")}, "[MainForm]\nOpenFolder=/帳票\n"},
        {"value with blanks at its ends quoted", QByteArray(), {Entry("A", "K", " x ")},
            "[A]\nK=\" x \"\n"},
        {"value in quotes quoted again", QByteArray(), {Entry("A", "K", "'x'")},
            "[A]\nK=\"'x'\"\n"},
        {"unchanged value leaves the bytes alone", "[MainForm]\r\nWidth=651\r\n",
            {Entry("MainForm", "Width", "651")}, "[MainForm]\r\nWidth=651\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileEdit edit = WithProfileEntries(c.before, c.entries);
        // The error text is printed on failure, since it tells why an entry was refused.
        EXPECT_TRUE(edit.error.isEmpty()) << edit.error.toStdString();
        EXPECT_EQ(edit.profile, c.after);
        // Reading back shows what the added quotes are for. The value 'x' is stored as "'x'", and
        // the reader strips only the outer pair; stored bare, it would come back as x.
        for (const ProfileEntry& entry : c.entries)
            EXPECT_EQ(ProfileString(edit.profile, entry.section, entry.key), entry.value);
    }
}

// Each of these entries would be read back as something else, or not at all. A value of
// "/a\n[Evil]" would open a new section, a key "a=b" would be split at its first '=', and "Width "
// would lose its blank and match Width.
TEST(WithProfileEntries, RefusesWhatTheFormatCannotHoldAndChangesNothing)
{
    struct Case {
        const char* name;
        ProfileEntry entry;
    };
    const Case cases[] = {
        {"line break in a value", Entry("MainForm", "OpenFolder", "/a\n[Evil]")},
        {"carriage return in a value", Entry("MainForm", "OpenFolder", "/a\rb")},
        {"'=' in a key", Entry("MainForm", "a=b", "1")},
        {"key read as a section", Entry("MainForm", "[x", "1")},
        {"empty key", Entry("MainForm", "", "1")},
        {"blank at the end of a key", Entry("MainForm", "Width ", "1")},
        {"']' in a section", Entry("Main]Form", "Width", "1")},
        {"empty section", Entry("", "Width", "1")},
    };
    // Holds a Width that the valid entry below would change, so a partial edit would show.
    const QByteArray before = "[MainForm]\nWidth=1\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The valid entry comes first on purpose: Width=2 must not be applied when a later entry
        // in the same call is refused.
        const ProfileEdit edit
            = WithProfileEntries(before, {Entry("MainForm", "Width", "2"), c.entry});
        EXPECT_FALSE(edit.error.isEmpty());
        // On refusal the result carries the input bytes unchanged alongside the error.
        EXPECT_EQ(edit.profile, before);
    }
}

} // namespace
} // namespace labelon
