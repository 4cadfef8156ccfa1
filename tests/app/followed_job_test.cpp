// The window follows a job it sent until the job ends. These need a
// scheduler: cups_print_test.sh runs them with its private one and names
// its queues in the environment; without them they are skipped.
//   LABELON_TEST_QUEUE           prints
//   LABELON_TEST_ABORTING_QUEUE  its backend fails and the job is aborted
//   LABELON_TEST_STOPPING_QUEUE  its backend fails and the printer stops, keeping the job
#include "app/main_window.h"
#include "app/window_printing.h"

#include "definition/test_files.h"
#include "qt_print.h"

#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <cups/cups.h>
#include <gtest/gtest.h>

namespace labelon {
namespace {

const QString kSheet = QStringLiteral("[LabelPaper]\nfont_name = Noto Sans CJK JP\n"
                                      "width = 100\nheight = 60\ntop_margin = 5\nleft_margin = 5\n"
                                      "label_width = 40\nlabel_height = 20\ncolumns = 2\nrows = 2\n"
                                      "column_margin = 10\nrow_margin = 5\n"
                                      "[LabelString0]\ncaption = 賞味期限\nfont_height = 5\n"
                                      "top = 11\nbottom = 18\nleft = 0\nright = 40\n");

QString Queue(const char* variable)
{
    return qEnvironmentVariable(variable);
}

// A window that has sent its sheet to the queue, polling fast.
struct SentSheet {
    testing::TestFiles files;
    TForm1 form {files.path(QStringLiteral("labelon.ini"))};
    int job = 0;

    explicit SentSheet(const QString& queue)
    {
        form.setMessageSink(
            [](const Message& message) { ADD_FAILURE() << message.text.toStdString(); });
        form.LoadDefinitionFile(files.writeDefinition(QStringLiteral("a.txt"), kSheet));
        form.Printer().setPrinterName(queue);
        form.PrintLabels(form.CurrentDefinition(), 1);
        const QRegularExpressionMatch sent = QRegularExpression(
            QStringLiteral("^1 ページを (.+) に送りました \\(ジョブ (\\d+)\\)$"))
                                                 .match(status());
        EXPECT_TRUE(sent.hasMatch()) << status().toStdString();
        EXPECT_EQ(sent.captured(1), queue);
        job = sent.captured(2).toInt();
    }

    QString status() const { return form.MessageStatus->text(); }

    // Waits until the status bar no longer says what it says now.
    QString nextStatus(int seconds = 60)
    {
        const QString before = status();
        EXPECT_TRUE(QTest::qWaitFor([&] { return status() != before; }, seconds * 1000))
            << "still: " << before.toStdString();
        return status();
    }
};

#define NEEDS_QUEUE(variable)                                                                      \
    if (Queue(variable).isEmpty())                                                                 \
    GTEST_SKIP() << variable " is not set: no scheduler to print with"

TEST(FollowedJob, TheStatusBarSaysWhenTheJobHasPrinted)
{
    NEEDS_QUEUE("LABELON_TEST_QUEUE");
    const QString queue = Queue("LABELON_TEST_QUEUE");
    SentSheet sheet(queue);
    ASSERT_GT(sheet.job, 0);
    EXPECT_EQ(sheet.nextStatus(),
        QStringLiteral("1 ページを %1 で印刷しました (ジョブ %2)").arg(queue).arg(sheet.job));
}

TEST(FollowedJob, TheStatusBarSaysWhenTheJobWasAborted)
{
    NEEDS_QUEUE("LABELON_TEST_ABORTING_QUEUE");
    const QString queue = Queue("LABELON_TEST_ABORTING_QUEUE");
    SentSheet sheet(queue);
    ASSERT_GT(sheet.job, 0);
    EXPECT_TRUE(sheet.nextStatus().startsWith(
        QStringLiteral("ジョブ %1 は %2 で止まり、印刷されませんでした").arg(sheet.job).arg(queue)))
        << sheet.status().toStdString();
}

// A stopped printer keeps the job: the window says so and goes on following
// it, here until it is cancelled.
TEST(FollowedJob, AStoppedJobIsShownAndFollowedUntilItIsCancelled)
{
    NEEDS_QUEUE("LABELON_TEST_STOPPING_QUEUE");
    const QString queue = Queue("LABELON_TEST_STOPPING_QUEUE");
    SentSheet sheet(queue);
    ASSERT_GT(sheet.job, 0);
    EXPECT_TRUE(sheet.nextStatus().startsWith(
        QStringLiteral("ジョブ %1 は %2 で止まっています").arg(sheet.job).arg(queue)))
        << sheet.status().toStdString();
    ASSERT_EQ(
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), sheet.job, 0), IPP_STATUS_OK);
    EXPECT_TRUE(sheet.nextStatus().startsWith(
        QStringLiteral("ジョブ %1 は %2 で取り消されました").arg(sheet.job).arg(queue)))
        << sheet.status().toStdString();
}

// Once the window is closed, nobody reads its status bar: the job is no
// longer asked about.
TEST(FollowedJob, ClosingTheWindowStopsTheFollowing)
{
    NEEDS_QUEUE("LABELON_TEST_STOPPING_QUEUE");
    const QString queue = Queue("LABELON_TEST_STOPPING_QUEUE");
    SentSheet sheet(queue);
    ASSERT_GT(sheet.job, 0);
    const QString sent = sheet.status();
    sheet.form.close();
    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), sheet.job, 0);
    QTest::qWait(3 * kJobPollMs);
    EXPECT_EQ(sheet.status(), sent);
}

} // namespace
} // namespace labelon
