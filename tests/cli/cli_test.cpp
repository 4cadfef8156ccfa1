/*
 * Runs the command-line program inside the test process: RunCli takes an argument list and hands
 * back a CliResult with the text for standard output, the text for standard error and the exit
 * status, and the tests compare these with exact strings or fragments. Input comes either from
 * stored sample sheets or from small definitions a test writes through TestFiles. The png and pdf
 * tests also look at the file left on disk, or check that there is none. Small helpers build the
 * repeated argument lists and load pictures. Two tests at the end run no command: one asks which
 * arguments need the GUI layer, the other holds the command table against the manual page and the
 * shell completion.
 */
#include "cli/cli.h"

#include "definition/test_files.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

namespace labelon::cli {
namespace {

using testing::DataFile;
using testing::TestFiles;

// Lets a test write its arguments as a braced list. Tests that build or join a QStringList first
// call RunCli directly.
CliResult Cli(std::initializer_list<QString> arguments)
{
    return RunCli(QStringList(arguments));
}

// Compares the report as text, not as parsed JSON, because a QJsonObject sorts its keys and would
// hide a change in their order. Spacing counts as well, so a new field in the output must be added
// here at the same place.
TEST(CheckCommand, JsonHasEveryFieldInOrder)
{
    const QString file = DataFile("sheet.sjis.txt");
    const CliResult result = Cli({QStringLiteral("check"), QStringLiteral("--json"),
        QStringLiteral("--date"), QStringLiteral("2026-12-15"), file});
    // A caption slot the file does not fill is still listed, with valid false and zeros, so
    // readers of the JSON can index the slots by number.
    const QString blankCaption = QStringLiteral(
        R"({"valid": false, "font_height": 0, "top": 0, "bottom": 0, "left": 0, "right": 0, "caption": ""})");
    QStringList captions {QStringLiteral(
        R"({"valid": true, "font_height": 5, "top": 18, "bottom": 26, "left": 0, "right": 63, "caption": "賞味期限"})")};
    // One used caption and nine blank ones: the array has ten entries for this sheet.
    for (int n = 1; n < 10; ++n)
        captions.append(blankCaption);
    // The tail that the main date and the extra dates share. It follows days_to_add, where both
    // objects go on with the same fields and values.
    const QString offsetsAndForm = QStringLiteral(
        R"("months_to_add": 0, "years_to_add": 0, "month_only": 0, "format": "")");
    const QString blankDate
        = QStringLiteral(R"({"valid": false, "font_height": 0, "top": 0, "bottom": 0, )"
                         R"("left": 0, "right": 0, "days_to_add": 0, )")
        + offsetsAndForm + u'}';
    // Ends right after the definition object, with its comma and blank, so startsWith leaves the
    // layout and the problems out of the exact comparison.
    const QString expected = QStringLiteral(R"({"file": ")") + file
        + QStringLiteral(
            R"(", "encoding": "etSJIS", "loaded": true, "messages": [], "error": null, )"
            R"("definition": {"paper": {"valid": true, "width": 210, "height": 297, )"
            R"("top_margin": 13, "left_margin": 7, "label_width": 63, "label_height": 33, )"
            R"("columns": 3, "rows": 8, "column_margin": 3, "row_margin": 0, )"
            R"("font_name": "Noto Sans CJK JP", "unit": ""}, )"
            R"("date": {"valid": true, "font_height": 6, "top": 3, "bottom": 12, )"
            R"("left": 0, "right": 63, "days_to_add": 0, )")
        + offsetsAndForm + QStringLiteral(R"(}, "extra_dates": [)")
        + QStringList {blankDate, blankDate, blankDate}.join(u", ")
        + QStringLiteral(R"(], "captions": [)") + captions.join(u", ") + QStringLiteral("]}, ");
    EXPECT_TRUE(result.out.startsWith(expected)) << result.out.toStdString();

    // The layout's widths depend on the installed face; its shape does not.
    const QJsonObject layout
        = QJsonDocument::fromJson(result.out.toUtf8()).object()[u"layout"].toObject();
    // The sample's date format is empty and its offsets are 0, so the day given with --date comes
    // out in the default form: two-digit year, month, day.
    EXPECT_EQ(layout[u"date"].toString(), QStringLiteral("26/12/15"));
    const QJsonArray items = layout[u"items"].toArray();
    // Must stop the test on a wrong count, since the lines below index items 0 and 1.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0][u"text"].toString(), QStringLiteral("26/12/15"));
    EXPECT_EQ(items[1][u"text"].toString(), QStringLiteral("賞味期限"));
    EXPECT_EQ(items[1][u"y"].toInt(), 19); // 18 + (8 - 5) / 2
    EXPECT_EQ(items[1][u"font_height"].toInt(), 5);
    // Centred in the label using the width reported in the same output, so this holds with
    // whatever face is installed. A width of 40 would give (63 - 40) / 2 = 11.
    EXPECT_EQ(items[1][u"x"].toInt(), (63 - items[1][u"width"].toInt()) / 2);
    // Shows that the text was really measured: a width of 0 would still pass the centring check
    // above with x = 31.
    EXPECT_GT(items[1][u"width"].toInt(), 10);
    EXPECT_EQ(result.err, QString());
    EXPECT_EQ(result.exitCode, kExitDone);
}

// Leaves out --date, so the start is a default the test does not set. The result is the same
// whenever it runs, because 2147483647 days lead far past the year 9999 from any present day.
TEST(CheckCommand, DefaultDateStopsWhereTheDialogsDoes)
{
    TestFiles files;
    const QString file = files.writeDefinition(QStringLiteral("far.txt"),
        QStringLiteral("[LabelPaper]\nwidth=100\nheight=100\ntop_margin=0\nleft_margin=0\n"
                       "label_width=50\nlabel_height=50\ncolumns=1\nrows=1\ncolumn_margin=0\n"
                       "row_margin=0\nfont_name=x\n"
                       "[Date]\nfont_height=5\ntop=0\nbottom=10\nleft=0\nright=50\n"
                       "days_to_add=2147483647\n"));
    const CliResult result = Cli({QStringLiteral("check"), QStringLiteral("--json"), file});
    ASSERT_EQ(result.exitCode, kExitDone) << result.err.toStdString();
    const QJsonObject layout
        = QJsonDocument::fromJson(result.out.toUtf8()).object()[u"layout"].toObject();
    // The year is printed less 2000: 2026 gives 26 in the test above, and the last year, 9999,
    // gives 7999.
    EXPECT_EQ(layout[u"date"].toString(), QStringLiteral("7999/12/31")); // 9999-12-31
}

TEST(CheckCommand, FailedLoadsExitOneWithTheirMessages)
{
    TestFiles files;
    const QString missing = files.path(QStringLiteral("missing.txt"));
    // A file that cannot be opened still yields a complete JSON object on standard output. What
    // was never reached, the encoding, definition and layout, is null there, while problems stays
    // an empty array.
    const CliResult notThere = Cli({QStringLiteral("check"), QStringLiteral("--json"), missing});
    EXPECT_EQ(notThere.exitCode, kExitFailed);
    EXPECT_TRUE(notThere.out.contains(QStringLiteral(R"("encoding": null, "loaded": false)")));
    EXPECT_TRUE(notThere.out.contains(QStringLiteral(R"({"caption": "File Read Error", "text": ")")
        + missing
        + QStringLiteral(
            R"( を開けませんでした", "icon": "error"}], "error": null, "definition": null, "layout": null, )"
            R"("problems": []})")));
    EXPECT_TRUE(notThere.out.contains(QStringLiteral(R"({"caption": "", "text": "ファイル )")));
    // The same message goes to standard error as caption, colon and text. endsWith allows for the
    // other message, the one with an empty caption, before it.
    EXPECT_TRUE(notThere.err.endsWith(
        QStringLiteral("File Read Error: ") + missing + QStringLiteral(" を開けませんでした\n")));

    // Seven bytes holding only a [Date] header, so the file can be read but has no [LabelPaper].
    // fromRawData does not copy, which is fine here as a string literal lives as long as the
    // program.
    const QString warned = files.writeDefinition(
        QStringLiteral("w.txt"), QString::fromUtf8(QByteArray::fromRawData("[Date]\n", 7)));
    const CliResult noPaper = Cli({QStringLiteral("check"), QStringLiteral("--json"), warned});
    EXPECT_EQ(noPaper.exitCode, kExitFailed);
    EXPECT_TRUE(noPaper.out.contains(QStringLiteral(
        R"("messages": [{"caption": "Section Read Error", "text": "'[LabelPaper]' が見つからないか値が無効です", "icon": "error"}])")));
    // Unlike the missing file, this one was read, so the definition is an object whose paper is
    // marked invalid, not null. The exit status is a failure in both cases.
    EXPECT_TRUE(noPaper.out.contains(QStringLiteral(R"("definition": {"paper": {"valid": false)")));
}

TEST(CheckCommand, ProblemsPointAtTheLine)
{
    TestFiles files;
    const QString file = files.writeDefinition(QStringLiteral("typo.txt"),
        QStringLiteral("[LabelPaper]\nfont_name = Noto Sans CJK JP\nwidth = 21OO\n"));
    const CliResult plain = Cli({QStringLiteral("check"), file});
    EXPECT_EQ(plain.exitCode, kExitFailed);
    // The form is file:line: section.key: text, and the bad value is quoted as it was written.
    EXPECT_TRUE(
        plain.err.contains(file + QStringLiteral(":3: LabelPaper.width: width の値「21OO」")))
        << plain.err.toStdString();
    EXPECT_TRUE(plain.err.contains(file + QStringLiteral(":1: LabelPaper: ")));

    const CliResult asJson = Cli({QStringLiteral("check"), QStringLiteral("--json"), file});
    const QJsonArray problems
        = QJsonDocument::fromJson(asJson.out.toUtf8()).object()[u"problems"].toArray();
    // Searches by line because other problems are listed too and their order is not fixed here.
    // toInt gives 0 for a value that is not a number, so an entry without a line cannot match 3.
    const auto onLine3 = std::find_if(problems.begin(), problems.end(),
        [](const QJsonValue& problem) { return problem[u"line"].toInt() == 3; });
    // Must come before onLine3 is dereferenced, and must end the test if nothing was found.
    ASSERT_NE(onLine3, problems.end());
    const QJsonObject width = onLine3->toObject();
    EXPECT_EQ(width[u"line"].toInt(), 3);
    EXPECT_EQ(width[u"section"].toString(), QStringLiteral("LabelPaper"));
    EXPECT_EQ(width[u"key"].toString(), QStringLiteral("width"));
    EXPECT_EQ(width[u"severity"].toString(), QStringLiteral("error"));

    // The opposite case: a good sheet has the problems key with an empty array, and the report
    // ends with one newline.
    const CliResult clean
        = Cli({QStringLiteral("check"), QStringLiteral("--json"), DataFile("sheet.sjis.txt")});
    EXPECT_TRUE(clean.out.endsWith(QStringLiteral(R"("problems": []})"
                                                  "\n")));
}

TEST(CheckCommand, DecodeErrorIsReportedAsError)
{
    TestFiles files;
    // The first three bytes are one whole UTF-8 character. The last, E3, opens another three-byte
    // character whose remaining bytes are absent, so the text is recognised as UTF-8 and then
    // fails to decode.
    const QString bad = files.write(QStringLiteral("bad.txt"), "\xE6\x97\xA5\xE3");
    const CliResult result = Cli({QStringLiteral("check"), QStringLiteral("--json"), bad});
    EXPECT_EQ(result.exitCode, kExitFailed);
    // A decoding failure is told in the error field and leaves messages empty, the reverse of the
    // unopened file above.
    EXPECT_TRUE(result.out.contains(
        QStringLiteral(R"("encoding": "etUTF8", "loaded": false, "messages": [], "error": ")")));
    EXPECT_TRUE(
        result.out.contains(QStringLiteral(R"(", "definition": null, "layout": null, )"
                                           R"("problems": [{"line": 1, "section": null, )"
                                           R"("key": null, "severity": "error", "text": ")")));
    // The fragments above would also match broken JSON. This makes sure the error text in the
    // middle leaves the whole output parseable.
    EXPECT_FALSE(QJsonDocument::fromJson(result.out.toUtf8()).isNull());
    EXPECT_TRUE(result.err.startsWith(QStringLiteral("ラベロン: ")));
}

// Remarks in the text report follow a semicolon, even behind a section header, so that the rest
// keeps the form of a definition file. Caption sections that are not used are left out, unlike in
// the JSON.
TEST(CheckCommand, TextReportRoundTripsAsADefinition)
{
    const CliResult result = Cli({QStringLiteral("check"), DataFile("sheet.euc-jp.txt")});
    EXPECT_EQ(result.exitCode, kExitDone);
    EXPECT_TRUE(result.out.contains(QStringLiteral("; encoding: etEUC\n; loaded\n")));
    EXPECT_TRUE(result.out.contains(QStringLiteral("[LabelString0] ; used\ncaption = 賞味期限\n")));
    EXPECT_FALSE(result.out.contains(QStringLiteral("[LabelString1]")));
}

TEST(Cli, WrongCommandLinesExitTwoWithUsage)
{
    const QString file = DataFile("sheet.sjis.txt");
    // No command, an unknown one, no file, two files, an unknown option, a day that February does
    // not have, a year of two digits, an option without its value, and detect without files.
    const std::vector<QStringList> wrong = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("check")},
        {QStringLiteral("check"), file, file},
        {QStringLiteral("check"), QStringLiteral("--jsn"), file},
        {QStringLiteral("check"), QStringLiteral("--date"), QStringLiteral("2026-02-30"), file},
        {QStringLiteral("check"), QStringLiteral("--date=26-1-1"), file},
        {QStringLiteral("check"), file, QStringLiteral("--date")},
        {QStringLiteral("detect")},
    };
    for (const QStringList& arguments : wrong) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CliResult result = RunCli(arguments);
        EXPECT_EQ(result.exitCode, kExitUsage);
        EXPECT_TRUE(result.err.contains(QStringLiteral("usage: labelon-cli check")));
        // Usage after a mistake belongs on standard error only, so a pipe reading standard output
        // gets nothing.
        EXPECT_TRUE(result.out.isEmpty());
    }
    // The --date=VALUE form is itself accepted, so the similar entry in the list above is refused
    // for its value, not for its spelling.
    EXPECT_EQ(Cli({QStringLiteral("check"), QStringLiteral("--date=2026-12-15"), file}).exitCode,
        kExitDone);
}

TEST(DetectCommand, OneLinePerFileAndFailureForUnreadable)
{
    TestFiles files;
    const QString missing = files.path(QStringLiteral("missing.txt"));
    const QString sjis = DataFile("sheet.sjis.txt");
    const QString utf16 = DataFile("sheet.utf-16be.txt");
    // The unreadable file stands between two good ones to show that detect goes on after a failure
    // and still reports it in the exit status.
    const CliResult result = Cli({QStringLiteral("detect"), sjis, missing, utf16});
    // The arg call with two values fills both places in one pass, so a percent sign in the first
    // path cannot be taken for a place marker.
    EXPECT_EQ(result.out, QStringLiteral("etSJIS\t%1\net16BE\t%2\n").arg(sjis, utf16));
    EXPECT_TRUE(result.err.startsWith(QStringLiteral("labelon-cli: ") + missing));
    EXPECT_EQ(result.exitCode, kExitFailed);

    const QString empty = files.write(QStringLiteral("empty.txt"), QByteArray());
    EXPECT_EQ(Cli({QStringLiteral("detect"), empty}).out,
        QStringLiteral("etUndecided\t") + empty + u'\n');
}

// The 44-label example: 4 columns x 11 rows.
QString FortyFourLabels()
{
    // LABELON_EXAMPLES has to be a string literal, since it is joined to the file name at compile
    // time.
    return QStringLiteral(LABELON_EXAMPLES "/a4-4x11-48.3x25.4.sjis.txt");
}

// The picture labelon-cli png writes with these options.
QImage Png(TestFiles& files, const QStringList& options)
{
    const QString out = files.path(QStringLiteral("out.png"));
    // Every call in a test writes the same path. Without the removal, a run that wrote nothing
    // would return the picture of the call before.
    QFile::remove(out);
    // The date is fixed so that two pictures can be compared pixel by pixel, whatever day the
    // tests run on.
    const CliResult result = RunCli(QStringList {QStringLiteral("png"), QStringLiteral("--date"),
                                        QStringLiteral("2026-12-15"), QStringLiteral("-o"), out}
        + options + QStringList {FortyFourLabels()});
    // Does not end the test, since the fatal form cannot be used in a function that returns a
    // value. After a failure the caller gets a null picture.
    EXPECT_EQ(result.exitCode, kExitDone) << result.err.toStdString();
    return QImage(out);
}

// Repeats the option for each cell, written as row,column from 0: "0,0" and "0,1" become --skip
// 0,0 --skip 0,1.
QStringList Skips(const std::vector<const char*>& cells)
{
    QStringList options;
    for (const char* cell : cells)
        options << QStringLiteral("--skip") << QString::fromLatin1(cell);
    return options;
}

TEST(PngCommand, SkipAndStartLeaveOutAnyLabelOfTheSheet)
{
    TestFiles files;
    const QImage all = Png(files, {});
    // Two null pictures compare equal, so the reference must be a real one before anything is
    // compared with it.
    ASSERT_FALSE(all.isNull());
    // Row 10, column 3: the last label, far below the options dialog's grid.
    const QImage lastSkipped = Png(files, Skips({"10,3"}));
    EXPECT_NE(lastSkipped, all);
    // Only that label changed: at 2 pixels per unit it spans x 2 * (84 + 3 * 483)
    // onwards and y 2 * (88 + 10 * 254) onwards.
    const QRect last(2 * (84 + 3 * 483), 2 * (88 + 10 * 254), 2 * 483, 2 * 254);
    // Painted on copies because the full picture is still needed unchanged for the comparisons
    // further down.
    QImage outside = lastSkipped.copy();
    QImage outsideAll = all.copy();
    // Blackens the same rectangle in both pictures, from 3066, 5256 and 966 x 508 pixels in size,
    // so the comparison after it sees only what lies outside that label. Each painter ends with
    // its turn of the loop, before the pictures are compared.
    for (QImage* picture : {&outside, &outsideAll}) {
        QPainter painter(picture);
        painter.fillRect(last, Qt::black);
    }
    EXPECT_EQ(outside, outsideAll);

    // --start 6 is --skip for labels 1 to 5, and both combine.
    EXPECT_EQ(Png(files, {QStringLiteral("--start"), QStringLiteral("6")}),
        Png(files, Skips({"0,0", "0,1", "0,2", "0,3", "1,0"})));
    // Start numbers count from 1 along the rows, while cells count from 0: with 4 columns, label 5
    // is cell 1,0 and label 44 is cell 10,3.
    EXPECT_EQ(Png(files, QStringList {QStringLiteral("--start=6")} + Skips({"10,3"})),
        Png(files, Skips({"0,0", "0,1", "0,2", "0,3", "1,0", "10,3"})));
    // The two ends of the range: 1 leaves nothing out, and 44 is still accepted, with only the
    // last label drawn.
    EXPECT_EQ(Png(files, {QStringLiteral("--start"), QStringLiteral("1")}), all);
    EXPECT_NE(Png(files, {QStringLiteral("--start"), QStringLiteral("44")}), all);
}

TEST(PngCommand, ScaleSetsPixelsPerUnit)
{
    struct Case {
        const char* name;
        QStringList options;
        QSize size;
    };
    // The sheet is 2100 x 2970 units of 0.1 mm, so a scale of 0.2 gives 420 x 594 pixels. A number
    // may begin with its decimal point.
    const Case cases[] = {
        {"two pixels per unit without --scale", {}, QSize(4200, 5940)},
        {"--scale 0.2", {QStringLiteral("--scale"), QStringLiteral("0.2")}, QSize(420, 594)},
        {"--scale=.5", {QStringLiteral("--scale=.5")}, QSize(1050, 1485)},
        {"--scale 1", {QStringLiteral("--scale"), QStringLiteral("1")}, QSize(2100, 2970)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFiles files;
        EXPECT_EQ(Png(files, c.options).size(), c.size);
    }
}

// A4 in 0.1 mm at two pixels per unit is 4200 x 5940 pixels; 2.31 is the
// largest scale at which its picture stays within 33554432 pixels.
TEST(PngCommand, AScaleTooLargeForAPictureIsRefusedWithTheLargestThatFits)
{
    struct Case {
        const char* scale;
        const char* says;
    };
    // At 2.32 the height is 6890.4, rounded up to 6891, and 4872 x 6891 is 33572952 pixels, just
    // over the limit. At 2.31, 4851 x 6861 is 33282711 and fits.
    const Case cases[] = {
        {"10", "the largest scale that shows this sheet whole is 2.31"},
        {"2.32", "a picture of 4872 x 6891 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        TestFiles files;
        const QString out = files.path(QStringLiteral("out.png"));
        const CliResult result = RunCli({QStringLiteral("png"), QStringLiteral("--scale"),
            QString::fromLatin1(c.scale), QStringLiteral("-o"), out, FortyFourLabels()});
        EXPECT_EQ(result.exitCode, kExitUsage) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromLatin1(c.says))) << result.err.toStdString();
        // The refusal has to come before the output file is created.
        EXPECT_FALSE(QFile::exists(out));
    }
}

// Without --scale, a sheet wider than a picture shows its left part and says so.
TEST(PngCommand, APartOfTheSheetIsShownWithAWord)
{
    TestFiles files;
    // 20000 units wide, so 40000 x 200 pixels at the default two per unit.
    const QString sheet = files.writeDefinition(QStringLiteral("wide.txt"),
        QStringLiteral("[LabelPaper]\nfont_name = Noto Sans CJK JP\nwidth = 20000\n"
                       "height = 100\ntop_margin = 0\nleft_margin = 0\nlabel_width = 100\n"
                       "label_height = 100\ncolumns = 3\nrows = 1\ncolumn_margin = 0\n"
                       "row_margin = 0\n"));
    const QString out = files.path(QStringLiteral("out.png"));
    const CliResult result = RunCli({QStringLiteral("png"), QStringLiteral("-o"), out, sheet});
    // Cutting the sheet off is a notice, not a failure. A scale given by the user that is too
    // large is refused instead, as the test above shows.
    EXPECT_EQ(result.exitCode, kExitDone);
    EXPECT_EQ(QImage(out).size(), QSize(16384, 200));
    EXPECT_TRUE(result.err.contains(QStringLiteral("top-left 16384 x 200 pixels")))
        << result.err.toStdString();
    // 16384 / 20000 is 0.8192, given as 0.819 and not rounded up: 0.82 would need 16400 pixels.
    EXPECT_TRUE(result.err.contains(QStringLiteral("--scale 0.819 shows all of it")));
}

// Common printers make at most 9999 copies; more is a mistake, and each
// page would cost memory.
TEST(OutputCommands, CopiesAreBoundedByWhatPrintersAccept)
{
    struct Case {
        const char* copies;
        int exitCode;
    };
    // The last accepted number, the first refused one, and the largest 32-bit integer.
    const Case cases[] = {{"9999", kExitDone}, {"10000", kExitUsage}, {"2147483647", kExitUsage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copies);
        TestFiles files;
        const QString out = files.path(QStringLiteral("out.pdf"));
        const CliResult result = RunCli({QStringLiteral("pdf"), QStringLiteral("--copies"),
            QString::fromLatin1(c.copies), QStringLiteral("-o"), out, FortyFourLabels()});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        // The file must exist exactly when the number was accepted.
        EXPECT_EQ(QFile::exists(out), c.exitCode == kExitDone);
        if (c.exitCode == kExitUsage) {
            EXPECT_TRUE(result.err.contains(QStringLiteral("from 1 to 9999")));
        }
    }
}

TEST(OutputCommands, LabelsNotOnTheSheetAndBadNumbersAreWrongCommandLines)
{
    struct Case {
        const char* name;
        QStringList options;
        QString says;
    };
    // Two kinds of mistake. A well-formed number outside the sheet is answered with the range the
    // sheet has, rows and columns from 0 but labels from 1. Anything that is not plain digits,
    // such as a sign, a hexadecimal prefix or a blank, gets the description of the option. The
    // twenty-digit number is too large for 64 bits and is treated the same way.
    const Case cases[] = {
        {"row 11 of 11 rows", Skips({"11,0"}),
            QStringLiteral("--skip 11,0: the sheet has rows 0 to 10")},
        {"column 4 of 4 columns", Skips({"0,4"}), QStringLiteral("columns 0 to 3")},
        {"negative row", Skips({"-1,0"}), QStringLiteral("--skip takes ROW,COLUMN")},
        {"one number", Skips({"3"}), QStringLiteral("--skip takes ROW,COLUMN")},
        {"hexadecimal", Skips({"0x1,0"}), QStringLiteral("--skip takes ROW,COLUMN")},
        {"blank inside", Skips({"1, 0"}), QStringLiteral("--skip takes ROW,COLUMN")},
        {"start at 0", {QStringLiteral("--start"), QStringLiteral("0")},
            QStringLiteral("--start takes")},
        {"start past the last label", {QStringLiteral("--start"), QStringLiteral("45")},
            QStringLiteral("--start 45: the sheet has 44 labels")},
        {"start with a sign", {QStringLiteral("--start"), QStringLiteral("+6")},
            QStringLiteral("--start takes")},
        {"start too large for any number",
            {QStringLiteral("--start"), QStringLiteral("99999999999999999999")},
            QStringLiteral("--start takes")},
    };
    for (const QString& command :
        {QStringLiteral("png"), QStringLiteral("pdf"), QStringLiteral("print")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << command.toStdString() << ": " << c.name);
            TestFiles files;
            QStringList arguments {command};
            // print has no output file, so it gets no -o. Its mistakes must give the same usage
            // status, whether or not the machine has a printer.
            if (command != u"print")
                arguments << QStringLiteral("-o") << files.path(QStringLiteral("out"));
            const CliResult result
                = RunCli(arguments + c.options + QStringList {FortyFourLabels()});
            EXPECT_EQ(result.exitCode, kExitUsage);
            EXPECT_TRUE(result.err.contains(c.says)) << result.err.toStdString();
            EXPECT_TRUE(result.err.contains(QStringLiteral("usage: labelon-cli")));
            EXPECT_FALSE(QFile::exists(files.path(QStringLiteral("out"))));
        }
    }
    for (const char* scale : {"0", "-1", "abc", "1e3", "inf", ""}) {
        SCOPED_TRACE(scale);
        TestFiles files;
        const CliResult result
            = RunCli({QStringLiteral("png"), QStringLiteral("--scale"), QString::fromLatin1(scale),
                QStringLiteral("-o"), files.path(QStringLiteral("o.png")), FortyFourLabels()});
        EXPECT_EQ(result.exitCode, kExitUsage);
        EXPECT_TRUE(result.err.contains(QStringLiteral("--scale takes")));
    }
}

// check --json (which measures texts) lists a caption wider than its label
// with the other problems, at its line.
TEST(CheckCommand, ACaptionWiderThanItsLabelIsWarnedAbout)
{
    TestFiles files;
    const QString file = files.writeDefinition(QStringLiteral("wide.txt"),
        QStringLiteral("[LabelPaper]\nfont_name = Noto Sans CJK JP\nwidth = 210\nheight = 297\n"
                       "top_margin = 0\nleft_margin = 0\nlabel_width = 30\nlabel_height = 30\n"
                       "columns = 2\nrows = 2\ncolumn_margin = 0\nrow_margin = 0\n"
                       "[LabelString0]\ncaption = "
                       "賞味期限は開封前の日付です。開封後はお早めに\nfont_height = 5\n"
                       "top = 0\nbottom = 5\nleft = 0\nright = 30\n"));
    const CliResult result = Cli({QStringLiteral("check"), QStringLiteral("--json"), file});
    // A warning alone does not make check fail.
    EXPECT_EQ(result.exitCode, kExitDone);
    EXPECT_TRUE(result.out.contains(QStringLiteral(
        R"({"line": 14, "section": "LabelString0", "key": "caption", "severity": "warning")")))
        << result.out.toStdString();
    EXPECT_TRUE(result.err.contains(file
        + QStringLiteral(":14: LabelString0.caption: "
                         "見出し「賞味期限は開封前の日付です。開封後はお早めに」の幅 ")))
        << result.err.toStdString();
    // The measured width stands between this fragment and the one before. It is left unchecked
    // because it depends on the font.
    EXPECT_TRUE(result.err.contains(QStringLiteral("がラベルの幅 30 を超える")));
}

// A sheet with no label on its paper, or with every label left out, would
// come out as blank pages: nothing is written or sent, and the reason is
// told (before any printer is looked for).
TEST(OutputCommands, NothingToPrintIsRefusedWithTheReason)
{
    TestFiles files;
    const QString noColumns = files.writeDefinition(QStringLiteral("no-columns.txt"),
        QStringLiteral("[LabelPaper]\nfont_name = Noto Sans CJK JP\nwidth = 210\nheight = 297\n"
                       "top_margin = 0\nleft_margin = 0\nlabel_width = 50\nlabel_height = 30\n"
                       "columns = 0\nrows = 8\ncolumn_margin = 0\nrow_margin = 0\n"
                       "[LabelString0]\ncaption = x\nfont_height = 5\ntop = 0\nbottom = 5\n"
                       "left = 0\nright = 50\n"));
    struct Case {
        const char* name;
        QStringList options;
        QString file;
        QString says;
    };
    // Names all 44 cells, from 0,0 to 10,3.
    QStringList everyLabel;
    for (int row = 0; row < 11; ++row)
        for (int column = 0; column < 4; ++column)
            everyLabel << QStringLiteral("--skip") << QStringLiteral("%1,%2").arg(row).arg(column);
    const Case cases[] = {
        {"no column on the paper", {}, noColumns,
            QStringLiteral("nothing to print: the sheet has no label on its paper "
                           "(columns = 0, rows = 8)")},
        {"every label skipped", everyLabel, FortyFourLabels(),
            QStringLiteral("nothing to print: every label of the sheet is left out")},
    };
    for (const QString& command : {QStringLiteral("pdf"), QStringLiteral("print")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << command.toStdString() << ": " << c.name);
            const QString out = files.path(QStringLiteral("out.pdf"));
            // Were the printer looked for first, the message would be about the name none and not
            // about the empty sheet.
            QStringList arguments {command, QStringLiteral("--printer"), QStringLiteral("none")};
            // Replaces the whole list, as pdf writes to a file and is given no printer here.
            if (command == u"pdf")
                arguments = QStringList {command, QStringLiteral("-o"), out};
            const CliResult result = RunCli(arguments + c.options + QStringList {c.file});
            // The command line is well formed, so this is a failure and not a usage error.
            EXPECT_EQ(result.exitCode, kExitFailed);
            EXPECT_TRUE(result.err.contains(c.says)) << result.err.toStdString();
            EXPECT_EQ(result.out, QString());
            EXPECT_FALSE(QFile::exists(out));
        }
    }
    // The alignment sheet has frames and rulers to print all the same.
    const QString out = files.path(QStringLiteral("alignment.pdf"));
    // Uses the same skips that made pdf fail above, so --alignment is the only thing that changes
    // the outcome.
    const CliResult alignment = RunCli(QStringList {QStringLiteral("pdf"),
                                           QStringLiteral("--alignment"), QStringLiteral("-o"), out}
        + everyLabel + QStringList {FortyFourLabels()});
    EXPECT_EQ(alignment.exitCode, kExitDone) << alignment.err.toStdString();
    EXPECT_TRUE(QFile::exists(out));
}

TEST(Cli, HelpListsEveryCommandOnStandardOutput)
{
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        SCOPED_TRACE(option.toStdString());
        const CliResult help = Cli({option});
        EXPECT_EQ(help.exitCode, kExitDone);
        EXPECT_EQ(help.err, QString());
        EXPECT_TRUE(help.out.startsWith(UsageText()));
        for (const Command& command : Commands()) {
            // The blank after the name keeps a command from passing just because a longer name
            // begins with it.
            EXPECT_TRUE(help.out.contains(QStringLiteral("\n  ") + command.name + u' '))
                << command.name.toStdString();
        }
        EXPECT_TRUE(help.out.contains(QStringLiteral("Exit status")));
    }
    EXPECT_EQ(Cli({QStringLiteral("help")}).out, HelpText());
}

TEST(Cli, HelpForOneCommandGivesItsUsageAndOptions)
{
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.name.toStdString());
        const CliResult help = Cli({QStringLiteral("help"), command.name});
        EXPECT_EQ(help.exitCode, kExitDone);
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: labelon-cli ") + command.name))
            << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(command.description));
        // Asking for help this way works without the file that check or detect would otherwise
        // require, and gives the same text as the help command.
        EXPECT_EQ(Cli({command.name, QStringLiteral("--help")}).out, help.out);
        EXPECT_EQ(Cli({command.name, QStringLiteral("-h")}).out, help.out);
    }
    EXPECT_TRUE(Cli({QStringLiteral("help"), QStringLiteral("pdf")})
                    .out.contains(QStringLiteral("--paper SIZE")));

    // help takes at most one command, and it must be a known one.
    for (const QStringList& wrong :
        std::vector<QStringList> {{QStringLiteral("help"), QStringLiteral("frobnicate")},
            {QStringLiteral("help"), QStringLiteral("check"), QStringLiteral("png")}}) {
        SCOPED_TRACE(wrong.join(u' ').toStdString());
        const CliResult result = RunCli(wrong);
        EXPECT_EQ(result.exitCode, kExitUsage);
        EXPECT_TRUE(result.out.isEmpty());
    }
}

TEST(Cli, VersionIsTheProjectsOnStandardOutput)
{
    const CliResult version = Cli({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, kExitDone);
    EXPECT_EQ(version.err, QString());
    // Checks only the shape, three numbers joined by dots, so a new release needs no change here.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^labelon-cli [0-9]+\\.[0-9]+\\.[0-9]+\n$"))
                    .match(version.out)
                    .hasMatch())
        << version.out.toStdString();
}

// The answer comes from the arguments alone: the files named need not exist, and a command line
// that would be refused, such as pdf without a file, still counts as drawing.
TEST(Cli, OnlyCommandsThatDrawNeedTheGuiLayer)
{
    const struct {
        const char* name;
        QStringList arguments;
        bool draws;
    } cases[] = {
        {"detect reads bytes only", {QStringLiteral("detect"), QStringLiteral("a.txt")}, false},
        {"check prints the definition as read", {QStringLiteral("check"), QStringLiteral("a")},
            false},
        {"check --json measures the placed texts",
            {QStringLiteral("check"), QStringLiteral("--json"), QStringLiteral("a")}, true},
        {"a file named --json after -- is a file",
            {QStringLiteral("check"), QStringLiteral("--"), QStringLiteral("--json")}, false},
        {"png draws", {QStringLiteral("png"), QStringLiteral("-o"), QStringLiteral("x.png")}, true},
        {"pdf draws", {QStringLiteral("pdf")}, true},
        {"print draws", {QStringLiteral("print")}, true},
        {"help about a drawing command draws nothing",
            {QStringLiteral("help"), QStringLiteral("png")}, false},
        {"--version", {QStringLiteral("--version")}, false},
        {"an unknown command", {QStringLiteral("frobnicate")}, false},
        {"no command", {}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NeedsGuiPlatform(row.arguments), row.draws);
    }
}

// Reads a file of the source tree, found from the parent of the examples directory. If it cannot
// be opened the result is empty, and the checks made on it fail as well.
QString SourceFile(const char* path)
{
    QFile file(QStringLiteral(LABELON_EXAMPLES "/../") + QString::fromLatin1(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QString::fromUtf8(file.readAll());
}

// The manual page and the bash completion are written by hand: a command
// added to the table must reach both.
TEST(Cli, ManualPageAndCompletionKnowEveryCommand)
{
    const QString manual = SourceFile("data/man/labelon-cli.1");
    const QString completion = SourceFile("data/completion/labelon-cli");
    const QRegularExpression commandList(QStringLiteral("local commands=\"([^\"]*)\""));
    // Splits the quoted list into words so that whole names are compared, not parts of names. If
    // the pattern is not found, no command counts as completed.
    const QStringList completed = commandList.match(completion).captured(1).split(u' ');
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.name.toStdString());
        // The doubled backslash stands for one in the page, where a minus sign is written as a
        // backslash and a hyphen.
        EXPECT_TRUE(manual.contains(QStringLiteral("\n.B labelon\\-cli ") + command.name))
            << "no synopsis line";
        EXPECT_TRUE(manual.contains(QStringLiteral("\n.TP\n.B ") + command.name + u'\n'))
            << "not described under COMMANDS";
        EXPECT_TRUE(completed.contains(command.name)) << "not completed";
    }
}

} // namespace
} // namespace labelon::cli
