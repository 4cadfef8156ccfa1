#include "app/window_printing.h"

#include "definition/test_files.h"
#include "pdf_pages.h"
#include "qt_print.h"

#include <QApplication>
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

} // namespace
} // namespace labelon
