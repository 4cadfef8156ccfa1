/*
 * Checks that changing values in a definition alters only the bytes of those values, in whichever
 * encoding the file already has. Sheets are encoded, edited in memory by EditDefinitionBytes and
 * compared byte for byte with the same sheet after a plain text replacement, so the expected bytes
 * do not come from the writer. Refused edits must give no bytes and a problem text holding a given
 * fragment. SaveDefinitionChanges then runs on files in a temporary folder, where a refusal or a
 * failed write has to leave the earlier content as it was.
 */
#include "definition/definition_writer.h"

#include "definition/definition_loader.h"
#include "definition/test_files.h"
#include "file_size_limit.h"

#include <QDir>
#include <QStringEncoder>

namespace labelon {
namespace {

using testing::TestFiles;

// Written before UTF-8 sheets so that their encoding is told by the mark and not guessed from the
// Japanese in them.
const QByteArray kMark("\xEF\xBB\xBF");

// Comments, blanks, odd spacing and a key in capitals, all to be kept.
const QString kSheet = QStringLiteral("; 24面 シート\n"
                                      "[LabelPaper]   ; 用紙\n"
                                      "font_name = Noto Sans CJK JP\n"
                                      "  WIDTH=2100 ; 幅\n"
                                      "height = 2970\n"
                                      "top_margin = 0\nleft_margin = 0\n"
                                      "label_width = 700\nlabel_height = 371\n"
                                      "columns = 3\nrows = 8\ncolumn_margin = 0\nrow_margin = 0\n"
                                      "\n"
                                      "[Date]\nfont_height = 60\ntop = 40\nbottom = 140\n"
                                      "left = 0\nright = 700\ndays_to_add = 0\n\n"
                                      "[LabelString0]\ncaption = 賞味期限\nfont_height = 50\n"
                                      "top = 200\nbottom = 300\nleft = 0\nright = 700\n");

// A sheet whose only Japanese is its caption: what tells its encoding apart.
const QString kCaptionOnlyJapanese
    = QStringLiteral("[LabelPaper]\nfont_name = Noto Sans CJK JP\nwidth = 2100\nheight = 2970\n"
                     "top_margin = 0\nleft_margin = 0\nlabel_width = 700\nlabel_height = 371\n"
                     "columns = 3\nrows = 8\ncolumn_margin = 0\nrow_margin = 0\n"
                     "[LabelString0]\ncaption = 製造日\nfont_height = 50\n"
                     "top = 200\nbottom = 300\nleft = 0\nright = 700\n");

// Works on its own copy, so the shared sheets stay as they are. Each occurrence is replaced: a
// pattern has to be long enough to match one place only, as "top = 40" does beside "top = 200".
// The arguments are read as UTF-8 because some of them are Japanese.
QString Rep(QString text, const char* from, const char* to)
{
    return text.replace(QString::fromUtf8(from), QString::fromUtf8(to));
}

// toUtf8 writes no mark of its own, so it is put in front here.
QByteArray Utf8(const QString& text)
{
    return kMark + text.toUtf8();
}

// The flag makes the encoder write the mark. The byte order is fixed to little endian, whatever
// machine runs the test.
QByteArray Utf16(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// Shift_JIS is not one of Qt's built-in encodings, so it is asked for by name, and the tests that
// use it need a Qt build that offers it, for instance through ICU.
QByteArray ShiftJis(const QString& text)
{
    QStringEncoder encoder("Shift_JIS");
    return encoder.encode(text);
}

// For edits that must succeed. A refusal is reported with its reason, and the empty array returned
// then fails the caller's comparison too, without ending a loop over cases.
QByteArray Edited(const QByteArray& original, const std::vector<ValueChange>& changes)
{
    const EditedBytes edited = EditDefinitionBytes(original, changes);
    EXPECT_TRUE(edited.bytes.has_value()) << edited.problem.toStdString();
    return edited.bytes.value_or(QByteArray());
}

// Sections and keys are plain ASCII here, so Latin-1 is enough for them; values may be Japanese
// and come as QString.
ValueChange Set(const char* section, const char* key, const QString& value)
{
    return {QString::fromLatin1(section), QString::fromLatin1(key), value};
}

TEST(EditDefinitionBytes, OnlyTheChangedValuesBytesDiffer)
{
    struct Case {
        const char* name;
        QByteArray original;
        std::vector<ValueChange> changes;
        // The whole file, not just the changed line, so that a stray change anywhere else fails
        // the case.
        QByteArray expected;
    };
    // The sheet holds no CR, so each LF becomes exactly one CR LF pair.
    const QString crlf = Rep(kSheet, "\n", "\r\n");
    // The key width finds the line WIDTH, and labelstring1 lands in the same new section as
    // LabelString1: letter case does not count. A missing key goes straight after the last line of
    // its section, before the blank line that parts it from the next. In "4O" the last character
    // is a letter, which makes [Date] unusable until the value is mended. An empty value is filled
    // where it stands, so "top =" becomes "top =41" with no blank added.
    const Case cases[] = {
        {"value replaced, comment and spacing kept", Utf8(kSheet),
            {Set("LabelPaper", "width", QStringLiteral("2000"))},
            Utf8(Rep(kSheet, "WIDTH=2100 ;", "WIDTH=2000 ;"))},
        {"CR LF line ends kept", Utf8(crlf), {Set("Date", "top", QStringLiteral("45"))},
            Utf8(Rep(crlf, "top = 40", "top = 45"))},
        {"Shift_JIS stays Shift_JIS", ShiftJis(kSheet),
            {Set("LabelString0", "caption", QStringLiteral("消費期限"))},
            ShiftJis(Rep(kSheet, "賞味期限", "消費期限"))},
        {"missing key added at the end of its section", Utf8(Rep(kSheet, "days_to_add = 0\n", "")),
            {Set("Date", "days_to_add", QStringLiteral("3"))},
            Utf8(Rep(kSheet, "days_to_add = 0", "days_to_add = 3"))},
        {"an ignored section can be mended a value at a time",
            Utf8(Rep(kSheet, "top = 40", "top = 4O")), {Set("Date", "top", QStringLiteral("40"))},
            Utf8(kSheet)},
        {"new section appended after a blank line", Utf8(kSheet),
            {Set("LabelString1", "caption", QStringLiteral("ロット")),
                Set("labelstring1", "font_height", QStringLiteral("40")),
                Set("LabelString1", "top", QStringLiteral("300")),
                Set("LabelString1", "bottom", QStringLiteral("350")),
                Set("LabelString1", "left", QStringLiteral("0")),
                Set("LabelString1", "right", QStringLiteral("700"))},
            Utf8(kSheet
                + QStringLiteral("\n[LabelString1]\ncaption = ロット\nfont_height = 40\n"
                                 "top = 300\nbottom = 350\nleft = 0\nright = 700\n"))},
        {"first of two lines for a key is the one changed",
            Utf8(Rep(kSheet, "rows = 8\n", "rows = 8\nrows = 7\n")),
            {Set("LabelPaper", "rows", QStringLiteral("9"))},
            Utf8(Rep(kSheet, "rows = 8\n", "rows = 9\nrows = 7\n"))},
        {"empty value filled", Utf8(Rep(kSheet, "top = 40", "top =")),
            {Set("Date", "top", QStringLiteral("41"))}, Utf8(Rep(kSheet, "top = 40", "top =41"))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Edited(c.original, c.changes), c.expected) << c.name;
    }
}

// Shift_JIS has two codes for some characters (NEC's and IBM's): a comment
// on the changed line keeps the codes it was written with.
TEST(EditDefinitionBytes, BytesAroundTheValueStayAsTheyWere)
{
    // Decoding this comment and encoding it again could swap one code for its twin, so the test
    // handles it as raw bytes and never passes it through a codec.
    const QByteArray comment(" ; \x87\x90\xED\x40\xEE\xF9");
    const QByteArray line = ShiftJis(QStringLiteral("caption = 賞味期限"));
    // The replacement is made on encoded bytes: the caption line occurs once in the sheet and gets
    // the comment at its end.
    const QByteArray original = ShiftJis(kSheet).replace(line, line + comment);
    QByteArray expected = original;
    // Only the caption part is encoded anew; the comment bytes are joined on untouched.
    expected.replace(line + comment, ShiftJis(QStringLiteral("caption = 製造日")) + comment);
    EXPECT_EQ(
        Edited(original, {Set("LabelString0", "caption", QStringLiteral("製造日"))}), expected);
}

TEST(EditDefinitionBytes, Utf16KeepsItsMarkAndByteOrder)
{
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        const QByteArray original = encoder.encode(kSheet);
        // An encoder writes its mark only at the start of its output, so a second one is needed:
        // the first would encode the expected sheet without a mark.
        QStringEncoder expectedEncoder(encoding, QStringConverter::Flag::WriteBom);
        // The new value is one character longer than the old, so everything after it moves by two
        // bytes and must still come out unchanged.
        const QByteArray expected = expectedEncoder.encode(Rep(kSheet, "rows = 8", "rows = 10"));
        EXPECT_EQ(Edited(original, {Set("LabelPaper", "rows", QStringLiteral("10"))}), expected)
            << int(encoding);
    }
}

// A second mark after the file's own is a character of the first line, for
// the writer as for the reader: nothing there is a NUL.
TEST(EditDefinitionBytes, Utf16WithTwoMarksIsEdited)
{
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        SCOPED_TRACE(int(encoding));
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        // The encoder writes its own mark first and then this character, so the little endian file
        // begins FF FE FF FE.
        const QByteArray original = encoder.encode(u'\uFEFF' + kSheet);
        QStringEncoder expectedEncoder(encoding, QStringConverter::Flag::WriteBom);
        const QByteArray expected
            = expectedEncoder.encode(u'\uFEFF' + Rep(kSheet, "rows = 8", "rows = 10"));
        // Called directly, not through Edited, because the problem text itself is checked next.
        const EditedBytes edited
            = EditDefinitionBytes(original, {Set("LabelPaper", "rows", QStringLiteral("10"))});
        EXPECT_FALSE(edited.problem.contains(QStringLiteral("NUL")))
            << edited.problem.toStdString();
        EXPECT_EQ(edited.bytes.value_or(QByteArray()), expected);
    }
}

TEST(EditDefinitionBytes, RefusalsSayWhy)
{
    struct Case {
        const char* name;
        QByteArray original;
        std::vector<ValueChange> changes;
        // A fragment that only the intended reason should contain, so that a refusal for some
        // other cause does not pass.
        QString reasonPart;
    };
    // "21OO" ends in two letters O, so the paper width is no integer and the sheet would not load.
    // A bad value in [Date] would only make the loader ignore that section, yet it is refused as
    // well. Adding 'A' to UTF-16 gives an odd number of bytes. In Shift_JIS ｱｲ is the two bytes B1
    // B2, which EUC-JP reads as the single character 渦. The last caption takes 600 * 1024 * 3 =
    // 1843200 bytes in UTF-8, above the limit of 1048576.
    const Case cases[] = {
        {"result would not load", Utf8(kSheet),
            {Set("LabelPaper", "width", QStringLiteral("21OO"))}, QStringLiteral("「21OO」")},
        {"a changed optional section would be ignored", Utf8(kSheet),
            {Set("Date", "top", QStringLiteral("4.0"))}, QStringLiteral("[Date]")},
        {"new section left incomplete", Utf8(kSheet),
            {Set("LabelString4", "caption", QStringLiteral("ロット"))},
            QStringLiteral("font_height がありません")},
        {"caption not in Shift_JIS", ShiftJis(kSheet),
            {Set("LabelString0", "caption", QStringLiteral("賞味期限 ©"))},
            QStringLiteral("文字コード")},
        {"semicolon would start a comment", Utf8(kSheet),
            {Set("LabelString0", "caption", QStringLiteral("A;B"))}, QStringLiteral(";")},
        {"blank at the end would be trimmed", Utf8(kSheet),
            {Set("LabelString0", "caption", QStringLiteral("AB "))}, QStringLiteral("空白")},
        {"unknown key", Utf8(kSheet), {Set("LabelPaper", "colums", QStringLiteral("3"))},
            QStringLiteral("colums")},
        {"ISO-2022-JP is not rewritten", QByteArray("\x1B$B8+\x1B(B\n[LabelPaper]\n"),
            {Set("LabelPaper", "rows", QStringLiteral("3"))}, QStringLiteral("etJIS")},
        {"ASCII only cannot be told", kSheet.toLatin1().left(20),
            {Set("LabelPaper", "rows", QStringLiteral("3"))}, QStringLiteral("etUndecided")},
        {"UTF-16 that ends inside a character", Utf16(kSheet) + 'A',
            {Set("LabelPaper", "rows", QStringLiteral("3"))}, QStringLiteral("奇数バイト")},
        // Half-width kana alone make Shift_JIS bytes that read as EUC-JP (渦).
        {"a value that would read back otherwise", ShiftJis(kCaptionOnlyJapanese),
            {Set("LabelString0", "caption", QStringLiteral("ｱｲ"))},
            QStringLiteral("「ｱｲ」ではなく「渦」と読まれる")},
        {"a result larger than a file that loads", Utf8(kSheet),
            {Set("LabelString0", "caption", QString(600 * 1024, u'あ'))},
            QStringLiteral("1048576 バイト")},
    };
    for (const Case& c : cases) {
        const EditedBytes edited = EditDefinitionBytes(c.original, c.changes);
        EXPECT_FALSE(edited.bytes.has_value()) << c.name;
        EXPECT_TRUE(edited.problem.contains(c.reasonPart))
            << c.name << ": " << edited.problem.toStdString();
    }
}

// The way out the refusal names: with a line of Japanese beside it, the same
// value is written and reads back as set.
TEST(SaveDefinitionChanges, AJapaneseCommentKeepsTheEncodingTold)
{
    TestFiles files;
    // The caption is the only Japanese in the sheet itself, so once it is half-width kana this
    // first line is what still marks the file as Shift_JIS.
    const QString path = files.write(QStringLiteral("sheet.txt"),
        ShiftJis(QStringLiteral("; 製造日のラベル\n") + kCaptionOnlyJapanese));
    // An empty string means the file was saved. Without that there is nothing worth loading, so
    // the test stops here.
    ASSERT_EQ(SaveDefinitionChanges(path, {Set("LabelString0", "caption", QStringLiteral("ｱｲ"))}),
        QString());
    const LoadResult load = LoadDefinition(path);
    ASSERT_TRUE(load.loaded);
    EXPECT_EQ(load.definition->captions[0].caption, QStringLiteral("ｱｲ"));
}

TEST(SaveDefinitionChanges, WritesOrLeavesTheFileAsItWas)
{
    TestFiles files;
    const QString path = files.write(QStringLiteral("sheet.txt"), ShiftJis(kSheet));
    // "20x" is no integer, so the change must be refused with a reason, before the file is
    // touched.
    EXPECT_EQ(
        SaveDefinitionChanges(path, {Set("Date", "top", QStringLiteral("20x"))}).isEmpty(), false);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), ShiftJis(kSheet)) << "a refusal changed the file";
    // Closed before the next save, since some platforms do not let a file be replaced while it is
    // open.
    file.close();

    // The same file then takes a valid change, which shows that the refusal left it usable.
    EXPECT_EQ(SaveDefinitionChanges(path, {Set("Date", "top", QStringLiteral("20"))}), QString());
    const LoadResult load = LoadDefinition(path);
    ASSERT_TRUE(load.loaded);
    EXPECT_EQ(load.definition->date.top, 20);
    // An empty name gives the folder itself. The sheet must be the only file in it, so a working
    // copy left behind by the save would show here.
    EXPECT_EQ(QDir(files.path(QString())).entryList(QDir::Files), QStringList {"sheet.txt"});
}

#ifdef __unix__
TEST(SaveDefinitionChanges, FailedWriteLeavesNoPartialFile)
{
    TestFiles files;
    const QByteArray original = Utf8(kSheet);
    const QString path = files.write(QStringLiteral("sheet.txt"), original);
    QString problem;
    {
        // The limit lives only inside this block, so the checks below run without it. The sheet is
        // several hundred bytes long, far more than 64.
        const FileSizeLimit limit(64);
        problem = SaveDefinitionChanges(path, {Set("Date", "top", QStringLiteral("20"))});
    }
    // The message has to name the file. The brackets make an empty problem visible in the test
    // output.
    EXPECT_TRUE(problem.contains(path)) << "[" << problem.toStdString() << "]";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), original);
    // Hidden files are listed too, so that a leftover whose name starts with a dot is also found.
    EXPECT_EQ(QDir(files.path(QString())).entryList(QDir::Files | QDir::Hidden),
        QStringList {"sheet.txt"});
}
#endif

} // namespace
} // namespace labelon
