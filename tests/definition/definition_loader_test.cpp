/*
 * Checks what loading a definition returns: the definition, whether it counts as loaded, the
 * encoding, and the exact messages. Loading reads the bytes within a size limit, decides the
 * encoding, decodes, reads the sections and then checks the font, and the earlier it fails, the
 * less the result holds. A bad paper refuses the definition, while a bad date or caption earns a
 * warning and the load goes on. Malformed UTF-8 is thrown as a DecodeError and gives no result.
 * LoadDefinitionBytes applies the same rules to bytes already in memory.
 */
#include "definition/definition_loader.h"

#include "definition/test_files.h"
#include "definition/text_file.h"
#include "encoding/encoding_detect.h"

#include <QDir>

namespace labelon {
namespace {

using testing::TestFiles;

// Ends with a line break and has no unit, so a test can append either another paper key or a new
// section. It is all ASCII, which matters where it is written without a BOM.
const QString kPaper
    = QStringLiteral("[LabelPaper]\n"
                     "font_name = Noto Sans CJK JP\n"
                     "width = 210\nheight = 297\ntop_margin = 13\nleft_margin = 7\n"
                     "label_width = 63\nlabel_height = 33\ncolumns = 3\nrows = 8\n"
                     "column_margin = 3\nrow_margin = 0\n");

// Valid in itself, though a file with nothing else still fails for want of a paper. Only
// days_to_add has a value starting with 2, so replacing "= 2" leaves "bottom = 12" alone.
const QString kGoodDate = QStringLiteral(
    "[Date]\nfont_height = 6\ntop = 3\nbottom = 12\nleft = 0\nright = 63\ndays_to_add = 2\n");

QString Caption(int n, const QString& caption)
{
    // Each arg fills the lowest numbered marker left, so n goes to %1 and the caption to %2. With
    // the caption put in last, a percent sign and digit inside it would not be taken for a marker.
    return QStringLiteral("[LabelString%1]\ncaption = %2\nfont_height = 5\ntop = 18\n"
                          "bottom = 26\nleft = 0\nright = 63\n")
        .arg(n)
        .arg(caption);
}

// The same message serves for a missing section and for a bad value in it, so the text alone does
// not tell which it was.
Message SectionReadError()
{
    return {QStringLiteral("'[LabelPaper]' が見つからないか値が無効です"),
        QStringLiteral("Section Read Error"), MessageIcon::Error};
}

// The list holds one section name per line, each ended by CR LF, the last one included.
Message Warning(const QString& list)
{
    return {QStringLiteral("セクションは見つかりましたが値が無効なので無視します\n\n") + list,
        QStringLiteral("Section Read Warning"), MessageIcon::Warning};
}

// Each section has a caption but none of its numbers, so all ten are found and all ten are
// invalid.
QString AllCaptionsInvalid()
{
    QString text = kPaper;
    for (int n = 0; n < 10; ++n)
        text += QStringLiteral("[LabelString%1]\ncaption = x\n").arg(n);
    return text;
}

TEST(LoadDefinition, OutcomesAndTheirMessages)
{
    struct Case {
        const char* name;
        QString text;
        std::vector<Message> messages;
        bool loaded;
    };
    // Some cases turn on fine points. The bad date and caption 3 share one message, and the valid
    // caption 5 is not named in it. The empty caption of LabelString10 would earn a warning under
    // an index from 0 to 9, yet here it passes in silence. In the last case "[Date" has no closing
    // bracket but still ends the paper's section, so the row_margin below it is not found and the
    // paper is invalid.
    const Case cases[] = {
        {"paper only loads silently", kPaper, {}, true},
        {"no paper section", kGoodDate, {SectionReadError()}, false},
        {"empty font name",
            QString(kPaper).replace(QStringLiteral("Noto Sans CJK JP"), QStringLiteral("")),
            {SectionReadError()}, false},
        {"row_margin missing", QString(kPaper).remove(QStringLiteral("row_margin = 0\n")),
            {SectionReadError()}, false},
        {"bad date and empty caption 3 warn once, in order",
            kPaper + QString(kGoodDate).replace(QStringLiteral("= 2"), QStringLiteral("= two"))
                + Caption(3, QString()) + Caption(5, QStringLiteral("賞味期限")),
            {Warning(QStringLiteral("Date\r\nLabelString3\r\n"))}, true},
        {"all ten captions invalid, listed by index", AllCaptionsInvalid(),
            {Warning(QStringLiteral("LabelString0\r\nLabelString1\r\nLabelString2\r\n"
                                    "LabelString3\r\nLabelString4\r\nLabelString5\r\n"
                                    "LabelString6\r\nLabelString7\r\nLabelString8\r\n"
                                    "LabelString9\r\n"))},
            true},
        {"LabelString10 is neither read nor reported", kPaper + Caption(10, QString()), {}, true},
        {"header without bracket ends the paper body",
            QString(kPaper).replace(
                QStringLiteral("row_margin"), QStringLiteral("[Date\nrow_margin")),
            {SectionReadError()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFiles files;
        const LoadResult result
            = LoadDefinition(files.writeDefinition(QStringLiteral("d.txt"), c.text));
        EXPECT_EQ(result.messages, c.messages);
        EXPECT_EQ(result.loaded, c.loaded);
        // The files from writeDefinition carry a BOM, so the encoding is known even when the
        // definition is then refused.
        EXPECT_EQ(result.encoding, etUTF8BOM);
        // A definition refused for its paper is still returned, so its presence does not mean that
        // the load succeeded; loaded does.
        EXPECT_TRUE(result.definition);
    }
}

TEST(LoadDefinition, KeepsWhatWasReadOfInvalidItems)
{
    TestFiles files;
    const LoadResult result = LoadDefinition(files.writeDefinition(QStringLiteral("d.txt"),
        kPaper + kGoodDate + Caption(3, QString()) + Caption(7, QStringLiteral("要冷蔵"))));
    // Must hold before the definition is dereferenced below.
    ASSERT_TRUE(result.loaded);
    const TLabelDefinition& d = *result.definition;
    EXPECT_EQ(d.paper,
        (TLabelPaper {
            true, 210, 297, 13, 7, 63, 33, 3, 8, 3, 0, QStringLiteral("Noto Sans CJK JP")}));
    EXPECT_EQ(d.date, (TDateItem {true, 6, 3, 12, 0, 63, 2}));
    // The empty caption switches off this one item; caption 7 further down the file is still read
    // in full.
    EXPECT_FALSE(d.captions[3].valid);
    EXPECT_EQ(d.captions[7], (TLabelItem {true, 5, 18, 26, 0, 63, QStringLiteral("要冷蔵")}));
    // A section the file lacks leaves its item at the default values.
    for (int n : {0, 1, 2, 4, 5, 6, 8, 9})
        EXPECT_EQ(d.captions[n], TLabelItem {});
}

// The paper's unit is optional and takes exactly mm, 0.1mm or 0.01mm; any
// other value makes [LabelPaper] invalid, so the definition does not load.
TEST(LoadDefinition, ThePapersUnit)
{
    struct Case {
        const char* line;
        bool loaded;
        QString unit;
    };
    // An absent unit and an empty one differ: without the line the paper is valid and its unit
    // stays empty, whereas "unit =" is refused. Case is ignored in the key but not in the value,
    // so UNIT passes and MM does not.
    const Case cases[] = {
        {"", true, QString()},
        {"unit = mm\n", true, QStringLiteral("mm")},
        {"unit = 0.1mm\n", true, QStringLiteral("0.1mm")},
        {"UNIT = 0.01mm\n", true, QStringLiteral("0.01mm")},
        {"unit = cm\n", false, QString()},
        {"unit = MM\n", false, QString()},
        {"unit = 1mm\n", false, QString()},
        {"unit =\n", false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TestFiles files;
        // The paper is the last section in the text, so a line appended to it still belongs to
        // [LabelPaper].
        const LoadResult result = LoadDefinition(files.writeDefinition(
            QStringLiteral("d.txt"), kPaper + QString::fromLatin1(c.line)));
        EXPECT_EQ(result.loaded, c.loaded);
        EXPECT_EQ(result.messages,
            c.loaded ? std::vector<Message> {} : std::vector<Message> {SectionReadError()});
        ASSERT_TRUE(result.definition);
        // After a refusal, what the unit holds is left open.
        if (c.loaded) {
            EXPECT_EQ(result.definition->paper.unit, c.unit);
        }
    }
}

TEST(LoadDefinition, UnreadableFilesLoadNothing)
{
    TestFiles files;
    const QString missing = files.path(QStringLiteral("missing.txt"));
    const LoadResult notThere = LoadDefinition(missing);
    ASSERT_EQ(notThere.messages.size(), 2u);
    // Only the start of this message is compared, up to the path; the rest of its wording is not
    // fixed here.
    EXPECT_TRUE(notThere.messages[0].text.startsWith(QStringLiteral("ファイル ") + missing));
    EXPECT_EQ(notThere.messages[1],
        (Message {missing + QStringLiteral(" を開けませんでした"),
            QStringLiteral("File Read Error"), MessageIcon::Error}));
    EXPECT_FALSE(notThere.loaded);
    EXPECT_FALSE(notThere.definition);
    // Empty because there were no bytes to judge. The ASCII file below gives etUndecided instead,
    // so the two failures can be told apart.
    EXPECT_FALSE(notThere.encoding);

    // Plain ASCII cannot be told apart from other encodings: not decoded, one box.
    const QString ascii = files.write(QStringLiteral("ascii.txt"), kPaper.toUtf8());
    const LoadResult undecided = LoadDefinition(ascii);
    EXPECT_EQ(undecided.messages,
        std::vector<Message>({{ascii + QStringLiteral(" を開けませんでした"),
            QStringLiteral("File Read Error"), MessageIcon::Error}}));
    EXPECT_EQ(undecided.encoding, etUndecided);
    EXPECT_FALSE(undecided.definition);
}

// A valid definition padded with comments past a mebibyte: refused before it
// is read, in the words of any other read failure; in memory too.
TEST(LoadDefinition, DefinitionsLargerThanAMebibyteAreReadErrors)
{
    TestFiles files;
    QByteArray padded = QByteArray("\xEF\xBB\xBF") + kPaper.toUtf8();
    // The size before the addition is subtracted, so the total is kMaxDefinitionBytes + 1 whatever
    // the length of kPaper. Since kPaper ends its last line, the semicolons form one long comment
    // and the paper stays valid, which leaves the size as the sole reason for a refusal.
    padded += QByteArray(kMaxDefinitionBytes + 1 - padded.size(), ';');
    const QString path = files.write(QStringLiteral("padded.txt"), padded);
    // The first message carries the error's name as its text, with no title and no icon; the
    // second is the usual box with the path.
    const std::vector<Message> expected
        = {{QStringLiteral("File Read Error"), QString(), MessageIcon::None},
            {path + QStringLiteral(" を開けませんでした"), QStringLiteral("File Read Error"),
                MessageIcon::Error}};
    for (const LoadResult& result : {LoadDefinition(path), LoadDefinitionBytes(path, padded)}) {
        EXPECT_EQ(result.messages, expected);
        EXPECT_FALSE(result.loaded);
        // Empty as for a missing file, because the size is refused before the encoding is looked
        // at.
        EXPECT_FALSE(result.encoding);
    }
    // One byte less is exactly kMaxDefinitionBytes, so the limit itself is still allowed.
    padded.chop(1);
    EXPECT_TRUE(LoadDefinitionBytes(path, padded).loaded) << "a mebibyte itself loads";
}

TEST(LoadDefinition, FailedFontCheckLoadsNothingAfterTheWarning)
{
    TestFiles files;
    // A [Date] without keys is invalid, which gives a warning ahead of the font check.
    const QString path
        = files.writeDefinition(QStringLiteral("d.txt"), kPaper + QStringLiteral("[Date]\n"));
    QString checked;
    // Keeps the name it was given, to show that the check receives the font name as read from the
    // file, and returns false as for a font that does not exist.
    const LoadResult result = LoadDefinition(path, [&](const QString& name) {
        checked = name;
        return false;
    });
    EXPECT_EQ(checked, QStringLiteral("Noto Sans CJK JP"));
    // The order shows that the sections are judged before the font. The font's name is joined to
    // the text without a space.
    EXPECT_EQ(result.messages,
        std::vector<Message>({Warning(QStringLiteral("Date\r\n")),
            {QStringLiteral("フォントが存在しません!!Noto Sans CJK JP"),
                QStringLiteral("Font Name Error"), MessageIcon::Error}}));
    EXPECT_FALSE(result.loaded);
}

TEST(LoadDefinition, MalformedUtf8PassesTheDecodeErrorOn)
{
    TestFiles files;
    const QString path = files.write(QStringLiteral("bad.txt"),
        kPaper.toUtf8() + "caption = \xE6\x97\xA5\xE6\x9C\xAC\xE3"); // 日本, a lone lead byte last
    // The error is not turned into a message, so a caller of LoadDefinition has to catch it.
    EXPECT_THROW(LoadDefinition(path), DecodeError);
}

TEST(LoadDefinition, ShippedExamplesLoadWithoutMessages)
{
    // LABELON_EXAMPLES must expand to a string literal, because QStringLiteral takes nothing else.
    const QDir examples(QStringLiteral(LABELON_EXAMPLES));
    const QStringList names = examples.entryList({QStringLiteral("*.txt")}, QDir::Files);
    // Without this, a wrong directory would give an empty list and the loop would pass with
    // nothing checked.
    ASSERT_GE(names.size(), 4);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const LoadResult result = LoadDefinition(examples.filePath(name));
        EXPECT_TRUE(result.loaded);
        EXPECT_TRUE(result.messages.empty());
        // A file added to the examples therefore needs a valid [Date] and [LabelString0], not just
        // a paper that loads.
        EXPECT_TRUE(result.definition->date.valid);
        EXPECT_TRUE(result.definition->captions[0].valid);
    }
}

} // namespace
} // namespace labelon
