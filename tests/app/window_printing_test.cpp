#include "app/window_printing.h"

#include "definition/test_files.h"
#include "file_size_limit.h"
#include "pdf_pages.h"
#include "qt_print.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace labelon {
namespace {

// Sees every progress dialog that appears, and presses its cancel button
// when asked to.
class ProgressWatcher : public QObject {
public:
    explicit ProgressWatcher(bool cancel)
        : m_cancel(cancel)
    {
        qApp->installEventFilter(this);
    }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }

    int shown = 0;
    QStringList cancelButtons;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (dialog && event->type() == QEvent::Show) {
            ++shown;
            for (const QPushButton* button : dialog->findChildren<QPushButton*>())
                cancelButtons.append(button->text());
            if (m_cancel)
                dialog->cancel();
        }
        return false;
    }

private:
    bool m_cancel;
};

SheetDocument Sheet(int copies)
{
    SheetDocument document;
    document.definition.paper
        = {true, 210, 297, 13, 7, 63, 33, 3, 8, 3, 0, QStringLiteral("Noto Sans CJK JP")};
    document.definition.captions[0] = {true, 5, 18, 26, 0, 63, QStringLiteral("賞味期限")};
    document.printDate = QDate(2026, 12, 15);
    document.copies = copies;
    return document;
}

// With no delay the progress dialog appears at once, so a test can see it
// and press its cancel button; the pages then stop and nothing is written.
TEST(PrintFromWindow, ProgressWithCancelAndTheOutcomeInTheStatusBar)
{
    struct Case {
        const char* name;
        bool cancel;
        QString status; // %1: the file
        int pages;      // in the file; -1: no file
    };
    const Case cases[] = {
        {"left to finish", false, QStringLiteral("5 ページを %1 に書き出しました"), 5},
        {"cancelled", true, QStringLiteral("印刷を取り消しました"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestFiles files;
        const QString file = files.path(QStringLiteral("out.pdf"));
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        ProgressWatcher watcher(c.cancel);
        const WindowPrintOutcome outcome
            = PrintFromWindow(nullptr, printer, Sheet(5), std::nullopt, 0);
        EXPECT_EQ(watcher.shown, 1);
        EXPECT_EQ(watcher.cancelButtons, QStringList {QStringLiteral("キャンセル")});
        EXPECT_EQ(outcome.status, c.status.contains(u'%') ? c.status.arg(file) : c.status);
        EXPECT_EQ(outcome.problem, QString());
        EXPECT_EQ(testing::PdfFilePageCount(file), c.pages);
    }
}

// Printing to a file that cannot take the pages (a size limit here, as a
// full disk) says why and leaves the file that was there whole.
TEST(PrintFromWindow, AFileThatCannotBeWrittenKeepsItsOldBytes)
{
    testing::TestFiles files;
    const QByteArray old = "an earlier print\n";
    const QString file = files.write(QStringLiteral("out.pdf"), old);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    WindowPrintOutcome outcome;
    {
        const FileSizeLimit limit(1024);
        outcome = PrintFromWindow(nullptr, printer, Sheet(2), std::nullopt, 60000);
    }
    EXPECT_EQ(outcome.status, QStringLiteral("印刷できませんでした"));
    EXPECT_EQ(outcome.problem,
        QStringLiteral("%1 に書き込めません: ファイルの大きさの上限を超えます").arg(file));
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), old);
    EXPECT_EQ(QDir(files.path(QString())).entryList(QDir::Files | QDir::Hidden),
        QStringList {QStringLiteral("out.pdf")});
}

} // namespace
} // namespace labelon
