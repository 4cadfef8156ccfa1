#include "print/cups_job.h"

#include "qt_print.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

namespace labelon {
namespace {

// Port 1 on the loopback interface: nothing listens there. A job to it, or
// a wait for one, must fail with a reason, never look like success. (The
// private scheduler of cups_print_test.sh covers refusals and completed jobs.)
class NoScheduler : public ::testing::Test {
protected:
    void SetUp() override { cupsSetServer("127.0.0.1:1"); }
    void TearDown() override { cupsSetServer(nullptr); }
};

TEST_F(NoScheduler, ASubmittedJobFailsWithTheSchedulersAddress)
{
    bool sent = false;
    const SubmitResult result = SubmitPdf(
        {QStringLiteral("office"), QStringLiteral("sheet"), QByteArray("%PDF-1.4\n"), {}},
        [&](qint64, qint64) {
            sent = true;
            return true;
        });
    EXPECT_EQ(result.jobId, 0);
    EXPECT_FALSE(result.cancelled);
    EXPECT_FALSE(sent) << "no job, so nothing is sent";
    ASSERT_TRUE(result.problem.has_value());
    EXPECT_EQ(result.problem->kind, PrintProblemKind::SchedulerUnreachable);
    EXPECT_EQ(result.problem->server, QStringLiteral("127.0.0.1:1"));
    EXPECT_EQ(result.problem->printer, QStringLiteral("office"));
}

TEST_F(NoScheduler, AWaitEndsWithoutAnEndAndSaysWhy)
{
    const JobOutcome outcome = WaitForJob(1, 10);
    EXPECT_FALSE(outcome.end.has_value());
    ASSERT_TRUE(outcome.problem.has_value());
    EXPECT_EQ(outcome.problem->kind, PrintProblemKind::SchedulerUnreachable);
    EXPECT_EQ(outcome.problem->server, QStringLiteral("127.0.0.1:1"));
}

TEST_F(NoScheduler, AJobCheckedOnceHasNoEndAndSaysWhy)
{
    const JobOutcome outcome = CheckJob(1);
    EXPECT_FALSE(outcome.end.has_value());
    EXPECT_FALSE(outcome.stopped);
    ASSERT_TRUE(outcome.problem.has_value());
    EXPECT_EQ(outcome.problem->kind, PrintProblemKind::SchedulerUnreachable);
}

TEST_F(NoScheduler, NoMediaIsChosenAndTheProblemSaysWhy)
{
    const PaperMedia chosen = MediaForPaperOn(QStringLiteral("roll"), QSizeF(62, 29));
    EXPECT_TRUE(chosen.media.isEmpty());
    ASSERT_TRUE(chosen.problem.has_value());
    EXPECT_EQ(chosen.problem->kind, PrintProblemKind::SchedulerUnreachable);
    EXPECT_EQ(chosen.problem->server, QStringLiteral("127.0.0.1:1"));
    EXPECT_EQ(chosen.problem->printer, QStringLiteral("roll"));
}

TEST_F(NoScheduler, NoDefaultPrinterSaysWhy)
{
    // libcups looks for a default in the user's own settings first, and
    // finding none there may answer "not found" without asking the scheduler.
    PrintProblem reason = ProblemOfKind(PrintProblemKind::CopiesNotMade);
    EXPECT_FALSE(DefaultPrinterName(reason).has_value());
    EXPECT_TRUE(reason.kind == PrintProblemKind::NoDefaultPrinter
        || reason.kind == PrintProblemKind::SchedulerUnreachable);
}

} // namespace
} // namespace labelon
