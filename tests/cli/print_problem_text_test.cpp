// labelon-cli names the cause of every printing problem in English, with
// the details the problem carries.
#include "cli/print_problem_text.h"

#include "qt_print.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cerrno>

namespace labelon::cli {
namespace {

const QString kPath = QStringLiteral("/home/u/.config/labelon/calibration.json");

// Fills in every detail whatever the kind, so a row can ask for any of them and the kind alone
// decides which ones the text uses.
PrintProblem Problem(PrintProblemKind kind)
{
    PrintProblem problem = ProblemOfKind(kind);
    problem.path = kPath;
    problem.printer = QStringLiteral("office");
    problem.server = QStringLiteral("127.0.0.1:1");
    problem.detail = QStringLiteral("Permission denied");
    problem.write = {WriteOutcome::NoPermission, EACCES, kPath};
    // 80 lies outside both -50 to 50 and 90 to 110, so the pair fits the offset row and the scale
    // row; the paper row shows it as 80 x 0 mm.
    problem.x = 80;
    problem.y = 0;
    return problem;
}

TEST(PrintProblemText, EachKindNamesItsCause)
{
    // The parts are looked for anywhere in the text, so the wording between them is free.
    struct Case {
        PrintProblemKind kind;
        QStringList parts; // the cause and the details it must name
    };
    using enum PrintProblemKind;
    const QString denied = QStringLiteral("Permission denied");
    const Case cases[] = {
        {CalibrationUnreadable, {QStringLiteral("cannot read"), kPath, denied}},
        {CalibrationTooLarge, {QStringLiteral("too large to be a calibration file"), kPath}},
        {CalibrationNotJson, {QStringLiteral("not valid JSON"), kPath, denied}},
        {CalibrationNotCalibrations, {QStringLiteral("not a calibration file"), kPath}},
        {CalibrationMalformed, {QStringLiteral("malformed"), QStringLiteral("'office'"), kPath}},
        {CalibrationFolderNotMade, {QStringLiteral("cannot make the folder"), kPath}},
        {CalibrationNotWritten, {QStringLiteral("cannot write"), kPath, denied}},
        {CalibrationBusy, {kPath, QStringLiteral("being changed by another program")}},
        {OffsetOutOfRange,
            {QStringLiteral("the calibration of 'office' in ") + kPath,
                QStringLiteral("within -50 to 50 mm"), QStringLiteral("not 80,0")}},
        {ScaleOutOfRange,
            {QStringLiteral("the calibration of 'office' in ") + kPath,
                QStringLiteral("within 90 to 110 %"), QStringLiteral("not 80,0")}},
        {SchedulerUnreachable,
            {QStringLiteral("no answer from the print scheduler at 127.0.0.1:1")}},
        {PrinterNotFound, {QStringLiteral("no printer 'office'")}},
        {PrinterRefused, {QStringLiteral("refused the job"), denied}},
        {NoDefaultPrinter, {QStringLiteral("there is no default printer")}},
        {JobStateUnknown, {QStringLiteral("did not tell the job's state")}},
        {PaperSizeNotTaken,
            {QStringLiteral("printer 'office' takes no paper of 80 x 0 mm"),
                QStringLiteral("no range of custom sizes")}},
        {CopiesNotMade, {QStringLiteral("the copies could not be made"), denied}},
        {PrintingModuleNotLoaded, {QStringLiteral("labelon-print.so could not be loaded"), denied}},
    };
    // Must stop the test on a mismatch: the loop indexes both arrays with the same n, and a longer
    // table would read past the end of the list of kinds.
    ASSERT_EQ(std::size(cases), std::size(kEveryPrintProblemKind)) << "a kind without a row";
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        // Together with the equal sizes this shows that each kind has its own row; a new kind
        // needs a row at the same place.
        ASSERT_EQ(c.kind, kEveryPrintProblemKind[n]) << "rows in the order of the kinds";
        const QString text = PrintProblemText(Problem(c.kind));
        // Shows the whole text when one of its parts is missing.
        SCOPED_TRACE(text.toStdString());
        for (const QString& part : c.parts)
            EXPECT_TRUE(text.contains(part)) << part.toStdString();
        // Each message stays on one line.
        EXPECT_FALSE(text.contains(u'\n'));
    }
}

TEST(PrintProblemText, ValuesGivenOnTheCommandLineNameNoFile)
{
    // path and printer are not set here, and the text then speaks of the scale alone, without "the
    // calibration of 'office' in". 100 is within 90 to 110 and 120 is not, but both are shown as
    // one pair.
    PrintProblem problem = ProblemOfKind(PrintProblemKind::ScaleOutOfRange);
    problem.x = 100;
    problem.y = 120;
    EXPECT_EQ(PrintProblemText(problem),
        QStringLiteral("the scale must be within 90 to 110 % each way, not 100,120"));
}

} // namespace
} // namespace labelon::cli
