// Every message the window shows is Japanese: the words of printing
// problems, and the boxes that printing and 位置調整 bring up when the
// scheduler is away or the calibration file is broken. Only file names,
// printer names, quoted words of other programs and the window's fixed
// names (such as CUPS) may be in Latin letters.
#include "app/calibration_dialog.h"
#include "app/main_window.h"
#include "app/print_problem_messages.h"

#include "definition/test_files.h"
#include "modal_answer.h"
#include "print/calibration_store.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <cups/cups.h>

#include <cerrno>

namespace labelon {
namespace {

using testing::TestFiles;

// The words of Latin letters left once the given values and everything
// quoted (「…」, "…", '…') are taken out; acronyms such as CUPS and the
// unit mm are not English sentences and pass.
QStringList EnglishWords(QString text, const QStringList& values)
{
    // The values go first, before the quotes are cut: a path left in the text would break up into
    // words such as tmp and json. An empty value names nothing and is passed over; a printer name
    // can be empty.
    for (const QString& value : values) {
        if (!value.isEmpty())
            text.remove(value);
    }
    // Each alternative runs to the nearest closing mark, because its character class leaves that
    // mark out. A quote that is never closed does not match, so the words after it still count as
    // English.
    static const QRegularExpression quoted(QStringLiteral("「[^」]*」|\"[^\"]*\"|'[^']*'"));
    text.remove(quoted);
    QStringList words;
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]+"));
    for (const QRegularExpressionMatch& match : latin.globalMatch(text)) {
        const QString word = match.captured();
        // A word equal to its own upper-case form passes, so CUPS and a lone capital letter do,
        // while Denied or denied is reported. The unit mm needs its own exception because it is
        // written in lower case.
        if (word != u"mm" && word != word.toUpper())
            words.append(word);
    }
    return words;
}

TEST(WindowWords, TheScanFindsEnglishOutsideNamesAndQuotes)
{
    // Taking out the path leaves "cannot read : denied", and the three words come back in the
    // order of the text.
    EXPECT_EQ(EnglishWords(QStringLiteral("cannot read /tmp/a.json: denied"),
                  {QStringLiteral("/tmp/a.json")}),
        (QStringList {QStringLiteral("cannot"), QStringLiteral("read"), QStringLiteral("denied")}));
    EXPECT_EQ(
        EnglishWords(QStringLiteral("印刷サービス (CUPS) 「No such file」 'office' 1 mm"), {}),
        QStringList());
}

// The printer, the server and the detail hold lower-case Latin words on purpose. A message that
// shows one of them without quotation marks fails the scan, since only kPath is handed to it as a
// value to take out.
const QString kPath = QStringLiteral("/home/user/.config/labelon/calibration.json");
const QString kPrinter = QStringLiteral("office printer");
const QString kServer = QStringLiteral("localhost:631");
const QString kDetail = QStringLiteral("Permission denied");

// Fills in every detail whatever the kind, so that each message finds what it wants to show. The
// same x and y serve as millimetres, percentages or a paper size; their different sizes and signs
// reveal a swapped pair, and 80 must appear without decimals.
PrintProblem Problem(PrintProblemKind kind)
{
    PrintProblem problem = ProblemOfKind(kind);
    problem.path = kPath;
    problem.printer = kPrinter;
    problem.server = kServer;
    problem.detail = kDetail;
    // The failed write names the same path, so the scan takes it out wherever the message gets it
    // from.
    problem.write = {WriteOutcome::NoPermission, EACCES, kPath};
    problem.x = 80;
    problem.y = -1.5;
    return problem;
}

TEST(WindowWords, EveryPrintProblemIsJapaneseAndNamesItsDetails)
{
    struct Case {
        PrintProblemKind kind;
        QStringList names; // the details the message must show
    };
    using enum PrintProblemKind;
    const QString printer = QStringLiteral("「office printer」");
    const QString detail = QStringLiteral("「Permission denied」");
    // The rows must follow the order of kEveryPrintProblemKind, because the loop below walks both
    // arrays with one index. A new kind needs its row at the same place.
    const Case cases[] = {
        {CalibrationUnreadable, {kPath, detail}},
        {CalibrationTooLarge, {kPath}},
        {CalibrationNotJson, {kPath, detail}},
        {CalibrationNotCalibrations, {kPath}},
        {CalibrationMalformed, {kPath, printer}},
        {CalibrationFolderNotMade, {kPath}},
        {CalibrationNotWritten, {kPath}},
        {CalibrationBusy, {kPath}},
        {OffsetOutOfRange, {kPath, printer, QStringLiteral("80, -1.5 mm")}},
        {ScaleOutOfRange, {kPath, printer, QStringLiteral("80, -1.5 %")}},
        {SchedulerUnreachable, {QStringLiteral("「localhost:631」")}},
        {PrinterNotFound, {printer}},
        {PrinterRefused, {printer, detail}},
        {NoDefaultPrinter, {}},
        {JobStateUnknown, {}},
        {PaperSizeNotTaken, {printer, QStringLiteral("80 × -1.5 mm")}},
        {CopiesNotMade, {detail}},
        {PrintingModuleNotLoaded, {detail}},
    };
    // This has to stop the test, not just record a failure: with unequal lengths the loop would
    // read past the end of the shorter array.
    ASSERT_EQ(std::size(cases), std::size(kEveryPrintProblemKind)) << "a kind without a row";
    QSet<QString> seen;
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        ASSERT_EQ(c.kind, kEveryPrintProblemKind[n]) << "rows in the order of the kinds";
        const QString text = PrintProblemMessage(Problem(c.kind));
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(EnglishWords(text, {kPath}), QStringList());
        for (const QString& name : c.names)
            EXPECT_TRUE(text.contains(name)) << name.toStdString();
        // The cause first, then what to do: two sentences at least.
        EXPECT_GE(text.count(u'。'), 2);
        EXPECT_FALSE(seen.contains(text)) << "two kinds worded alike";
        seen.insert(text);
    }
}

TEST(WindowWords, TheSchedulerAwayIsSaidInJapanese)
{
    // Only the server is set here, so the opening words may not depend on any other detail of the
    // problem.
    PrintProblem problem = ProblemOfKind(PrintProblemKind::SchedulerUnreachable);
    problem.server = QStringLiteral("127.0.0.1:1");
    EXPECT_TRUE(PrintProblemMessage(problem).startsWith(
        QStringLiteral("印刷サービス (CUPS) が動いていません")));
}

// The window with its boxes in a list, no scheduler to print to (port 1 on
// the loopback interface), and calibrations in Qt's test folder.
class WindowBoxes : public ::testing::Test {
protected:
    // The order matters. Test mode comes before the first use of CalibrationFilePath, or the
    // removal would hit the user's own calibrations, and the CUPS server is set before the window
    // exists.
    void SetUp() override
    {
        cupsSetServer("127.0.0.1:1");
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(CalibrationFilePath());
        form = std::make_unique<TForm1>(files.path(QStringLiteral("labelon.ini")));
        // Messages land in shown instead of opening boxes, which would wait for a user. Questions
        // are answered with yes for the same reason.
        form->setMessageSink([this](const Message& message) { shown.push_back(message); });
        form->setQuestionSink([](const Message&) { return true; });
        // The sheet has room for its labels: across, 5 + 2 × 40 + 10 = 95 of 100, and down, 5 + 2
        // × 20 + 5 = 50 of 60. The text starts with the UTF-8 byte order mark.
        form->LoadDefinitionFile(files.write(QStringLiteral("sheet.txt"),
            QByteArray("\xEF\xBB\xBF[LabelPaper]\nfont_name = Noto Sans CJK JP\n"
                       "width = 100\nheight = 60\ntop_margin = 5\nleft_margin = 5\n"
                       "label_width = 40\nlabel_height = 20\ncolumns = 2\nrows = 2\n"
                       "column_margin = 10\nrow_margin = 5\n")));
        // Whatever loading the definition had to say is dropped, so the tests count only the boxes
        // of their own action.
        shown.clear();
    }
    void TearDown() override
    {
        // The window goes first because its message sink writes to shown. Left to the destructors,
        // shown would be gone before form, being declared after it.
        form.reset();
        // The file must be removed while test mode is still on; afterwards the path would be the
        // user's. Passing null to cupsSetServer brings back the default server for later tests.
        QFile::remove(CalibrationFilePath());
        QStandardPaths::setTestModeEnabled(false);
        cupsSetServer(nullptr);
    }

    void WriteCalibrationFile(const QByteArray& bytes)
    {
        // Opening a file does not create its folder, and Qt's test folder may not exist yet.
        // WriteOnly empties an earlier file, so each call replaces the contents, and the bytes are
        // out when file is destroyed on return.
        QDir().mkpath(QFileInfo(CalibrationFilePath()).absolutePath());
        QFile file(CalibrationFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void ExpectJapanese(const Message& message)
    {
        SCOPED_TRACE(message.text.toStdString());
        // The real path and the window's own printer name are taken out. On a machine without
        // printers the name may be empty, which EnglishWords allows for.
        const QStringList values = {CalibrationFilePath(), form->Printer().printerName()};
        EXPECT_EQ(EnglishWords(message.text, values), QStringList());
        EXPECT_EQ(EnglishWords(message.caption, values), QStringList());
        EXPECT_EQ(EnglishWords(message.details, values), QStringList());
    }

    // Declared first and so destroyed last: the window's settings file lies in this folder.
    TestFiles files;
    std::unique_ptr<TForm1> form;
    std::vector<Message> shown;
};

TEST_F(WindowBoxes, PrintingWithoutAScheduler)
{
    form->PrintLabels(form->CurrentDefinition(), 1);
    ASSERT_EQ(shown.size(), 1u);
    ExpectJapanese(shown[0]);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("印刷サービス (CUPS) が動いていません")))
        << shown[0].text.toStdString();
}

TEST_F(WindowBoxes, PrintingWithABrokenCalibrationFile)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString says;
    };
    // The out-of-range entry has to be filed under the printer the window prints to, or it would
    // not concern this print job.
    const QString printer = form->Printer().printerName();
    // The scheduler is away in these rows too, yet the one box shown must speak of the calibration
    // file. The offset of 80 mm in the last row lies beyond the limit of 50.
    const Case cases[] = {
        {"not JSON", "{\"printers\": ", QStringLiteral("が壊れています")},
        {"another shape", "[1, 2]", QStringLiteral("の形をしていません")},
        {"out of range",
            QStringLiteral(R"({"printers": {"%1": {"offset_mm": [80, 0]}}})").arg(printer).toUtf8(),
            QStringLiteral("範囲")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one window, so the box of the row before has to go before the count.
        shown.clear();
        WriteCalibrationFile(c.bytes);
        form->PrintLabels(form->CurrentDefinition(), 1);
        ASSERT_EQ(shown.size(), 1u);
        ExpectJapanese(shown[0]);
        EXPECT_TRUE(shown[0].text.contains(c.says)) << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].text.contains(CalibrationFilePath()));
    }
}

TEST_F(WindowBoxes, CalibratingWithABrokenFileOrNoPrinter)
{
    WriteCalibrationFile("{\"printers\": ");
    // The first function triggers the calibration action, the second turns down a dialog. Only
    // what reaches the message sink is counted below.
    testing::AnswerNextModal<QDialog>(
        [this] { form->mCalibrate->trigger(); }, [](QDialog& dialog) { dialog.reject(); });
    ASSERT_EQ(shown.size(), 1u) << "without a printer, or with the file broken, a box says why";
    ExpectJapanese(shown[0]);
}

} // namespace
} // namespace labelon
