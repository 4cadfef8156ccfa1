/*
 * Drives the main window as its user does, by menu, keys, drops, dialogs and closing, and checks
 * what it loads, prints, says and saves. Sinks set on the form catch its messages and questions,
 * and modal dialogs are answered from the event loop they start, so no test waits for a person.
 * Printing tests load a definition from a temporary folder, may change ticks or the date in the
 * options dialog, print to PDF and count the pages. Settings tests hand the form an ini path and
 * read that file again after the form has closed.
 */
#include "app/main_window.h"

#include "app/sheet_view.h"
#include "modal_answer.h"
#include "pdf_pages.h"

#include "definition/test_files.h"
#include "options/options_dialog.h"
#include "settings/profile_file.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QUrl>
#include <sys/stat.h>

namespace labelon {
namespace {

using testing::TestFiles;

// Two labels fill the paper's width exactly: 5 + 40 + 10 + 40 + 5 = 100. Downwards they end at 5 +
// 20 + 5 + 20 = 50 of 60. Tests below make variants by replacing exact pieces of this text, such
// as "columns = 2"; if a value changes here, those replacements must follow, or they quietly
// replace nothing.
const QString kSheet = QStringLiteral("[LabelPaper]\nfont_name = Noto Sans CJK JP\n"
                                      "width = 100\nheight = 60\ntop_margin = 5\nleft_margin = 5\n"
                                      "label_width = 40\nlabel_height = 20\ncolumns = 2\nrows = 2\n"
                                      "column_margin = 10\nrow_margin = 5\n"
                                      "[Date]\nfont_height = 6\ntop = 2\nbottom = 10\nleft = 0\n"
                                      "right = 40\ndays_to_add = 3\n"
                                      "[LabelString0]\ncaption = 賞味期限\nfont_height = 5\n"
                                      "top = 11\nbottom = 18\nleft = 0\nright = 40\n");

// A window whose message boxes land in a list instead of on the screen.
struct Window {
    // Declared before the form: members are built in this order and destroyed in reverse, so the
    // folder is there before the form gets its path and until the form is gone.
    TestFiles files;
    TForm1 form {files.path(QStringLiteral("labelon.ini"))};
    std::vector<Message> shown;

    Window()
    {
        // The sink holds this pointer, so a Window has to stay where it was built.
        form.setMessageSink([this](const Message& message) { shown.push_back(message); });
    }
};

// Everything a load may change, to see that a failed one changes none of it.
struct Snapshot {
    TLabelDefinition definition;
    QDate date;
    std::vector<bool> ticked;
    SheetSelection selection;
    QImage picture;

    // The values are copied, not referred to, so a later load cannot change the snapshot. grab()
    // renders the viewport off screen, which makes the picture independent of other windows lying
    // over this one. The ticks are collected in the body, row by row, so two snapshots list them
    // in the same order.
    explicit Snapshot(TForm1& form)
        : definition(form.CurrentDefinition())
        , date(form.Dialog1()->PrintDate())
        , selection(form.PrintOptions().selection)
        , picture(form.Image1->viewport()->grab().toImage())
    {
        for (const auto& row : form.Dialog1()->CheckGrid)
            for (const QCheckBox* box : row)
                ticked.push_back(box->isChecked());
    }
    bool operator==(const Snapshot&) const = default;
};

TEST(MainWindow, MenuHasItsCommandsWithTheGapDisabled)
{
    Window window;
    const QList<QAction*> actions = window.form.menuBar()->actions();
    // The four of old stay first; later commands follow オプション.
    ASSERT_EQ(actions.size(), 7);
    // The second caption is a single ideographic space: the gap is a real menu entry, and thus
    // index 1 is the one expected to be disabled.
    const QStringList captions {QStringLiteral("印刷"), QStringLiteral("\u3000"),
        QStringLiteral("開く"), QStringLiteral("オプション"), QStringLiteral("編集"),
        QStringLiteral("位置調整"), QStringLiteral("枚数を指定して印刷…")};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(actions[i]->text(), captions[i]);
        EXPECT_EQ(actions[i]->isEnabled(), i != 1);
        // No entry opens a submenu; each one is a command by itself.
        EXPECT_TRUE(actions[i]->menu() == nullptr);
    }
    EXPECT_EQ(window.form.windowTitle(), QStringLiteral("ラベロン"));
    // The size used when no settings are stored; the settings tests below expect the same numbers.
    EXPECT_EQ(window.form.size(), QSize(651, 358));
}

TEST(MainWindow, SuccessfulLoadSetsDialogPreviewAndDefinitionTogether)
{
    Window window;
    window.form.LoadDefinitionFile(window.files.writeDefinition(QStringLiteral("a.txt"), kSheet));
    EXPECT_TRUE(window.shown.empty());
    EXPECT_TRUE(window.form.CurrentDefinition().paper.valid);
    // The 3 is days_to_add from the sheet's [Date] section.
    EXPECT_EQ(window.form.Dialog1()->PrintDate(), QDate::currentDate().addDays(3));
    // 100 x 60 units fit the window at two pixels per unit.
    EXPECT_EQ(window.form.Image1->zoom(), 2);
    // The second label in both directions starts at 5 + 40 + 10 = 55 across and 5 + 20 + 5 = 30
    // down, in units of the sheet. The factor 2 is the zoom checked above.
    EXPECT_EQ(window.form.Image1->LabelRect({1, 1}), QRectF(2 * 55, 2 * 30, 2 * 40, 2 * 20));

    // The user's choices are discarded by the next load.
    window.form.Dialog1()->CheckGrid[0][1]->setChecked(false);
    window.form.Dialog1()->DateTimePicker1->setDate(QDate(2030, 1, 1));
    window.form.LoadDefinitionFile(window.files.writeDefinition(QStringLiteral("b.txt"), kSheet));
    EXPECT_TRUE(window.form.Dialog1()->CheckGrid[0][1]->isChecked());
    EXPECT_EQ(window.form.Dialog1()->PrintDate(), QDate::currentDate().addDays(3));
}

TEST(MainWindow, FailedLoadsChangeNothing)
{
    struct Case {
        const char* name;
        // A function, since the bad file has to be written into the folder of the window that its
        // case creates later.
        std::function<QString(TestFiles&)> file;
        QString firstCaption;
    };
    const Case cases[] = {
        {"missing file", [](TestFiles& f) { return f.path(QStringLiteral("missing.txt")); },
            QString()},
        {"plain ASCII",
            [](TestFiles& f) { return f.write(QStringLiteral("a.txt"), "[LabelPaper]\n"); },
            QStringLiteral("File Read Error")},
        {"no paper section",
            [](TestFiles& f) {
                return f.writeDefinition(QStringLiteral("n.txt"), QStringLiteral("[Date]\n"));
            },
            QStringLiteral("Section Read Error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        window.form.show(); // laid out, so that the view is as the user sees it
        window.form.LoadDefinitionFile(
            window.files.writeDefinition(QStringLiteral("good.txt"), kSheet));
        // A load ticks the labels anew, so one cleared box makes a failed load visible if it
        // touched the ticks.
        window.form.Dialog1()->CheckGrid[1][1]->setChecked(false);
        const Snapshot before(window.form);

        window.form.LoadDefinitionFile(c.file(window.files));
        ASSERT_FALSE(window.shown.empty());
        EXPECT_EQ(window.shown.front().caption, c.firstCaption);
        // A failure may show one box or several. With one, front and back are the same message;
        // with more, the last has to be the read error.
        EXPECT_EQ(window.shown.back().caption,
            window.shown.size() > 1 ? QStringLiteral("File Read Error") : c.firstCaption);
        // Compared member by member, so that a failure names the part that changed.
        const Snapshot after(window.form);
        EXPECT_TRUE(after.definition == before.definition);
        EXPECT_EQ(after.date, before.date);
        EXPECT_EQ(after.ticked, before.ticked);
        EXPECT_TRUE(after.selection == before.selection);
        EXPECT_TRUE(after.picture == before.picture);
    }
}

// As a file manager drops: the drag enters the window, then lets go.
void Drop(TForm1& form, const QList<QUrl>& urls)
{
    // Both events are delivered by sendEvent before this function returns, so callers can check
    // the result at once without running an event loop.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &drop);
}

TEST(MainWindow, OneDroppedFileLoadsAndTwoLoadNothing)
{
    Window window;
    const QString a = window.files.writeDefinition(QStringLiteral("a.txt"), kSheet);
    // Three columns tell b.txt from a.txt in the last check. The labels then reach 5 + 3 * 40 + 2
    // * 10 = 145 on paper 100 wide, and the sheet loads all the same.
    const QString b = window.files.writeDefinition(QStringLiteral("b.txt"),
        QString(kSheet).replace(QStringLiteral("columns = 2"), QStringLiteral("columns = 3")));

    Drop(window.form, {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    EXPECT_FALSE(window.form.CurrentDefinition().paper.valid);
    EXPECT_TRUE(window.shown.empty());

    Drop(window.form, {QUrl::fromLocalFile(b)});
    EXPECT_EQ(window.form.CurrentDefinition().paper.columns, 3);
}

TEST(MainWindow, DecodingErrorInADropIsShownAndTheWindowGoesOn)
{
    Window window;
    // The first three bytes are one whole character. The last one starts another three-byte
    // character, and the file ends before it is complete.
    Drop(window.form,
        {QUrl::fromLocalFile(window.files.write(QStringLiteral("bad.txt"), "\xE6\x97\xA5\xE3"))});
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_EQ(window.shown[0].caption, QStringLiteral("ラベロン"));
    EXPECT_EQ(window.shown[0].icon, MessageIcon::Error);
    EXPECT_FALSE(window.form.CurrentDefinition().paper.valid);
}

TEST(MainWindow, OpenLoadsTheChosenFileAndCancelLoadsNothing)
{
    Window window;
    const QString sheet = window.files.writeDefinition(QStringLiteral("sheet.txt"), kSheet);
    // The dialog runs modally: answer it from the event loop it starts.
    const auto openAnswering = [&](bool accept) {
        // trigger() does not return until the dialog is closed, so the answer has to come from the
        // callback, which runs while trigger() is still waiting.
        const bool answered = testing::AnswerNextModal<QFileDialog>(
            [&] { window.form.mOpen->trigger(); },
            [&](QFileDialog& dialog) {
                // The file is selected on the way to Cancel too: a choice that was made but not
                // confirmed must load nothing.
                dialog.selectFile(sheet);
                QDialog& answering = dialog; // QFileDialog hides accept() behind protected
                accept ? answering.accept() : answering.reject();
            });
        // A failed ASSERT inside a lambda leaves the lambda, not the test, so the checks after the
        // call still run.
        ASSERT_TRUE(answered);
    };

    // Cancel comes first, while no sheet is loaded; after a successful open, a valid paper would
    // prove nothing about it.
    openAnswering(false);
    EXPECT_FALSE(window.form.CurrentDefinition().paper.valid);
    openAnswering(true);
    EXPECT_EQ(window.form.CurrentDefinition().paper.columns, 2);
    EXPECT_TRUE(window.shown.empty());
    EXPECT_EQ(window.form.OpenDialog().nameFilters(),
        QStringList(
            {QStringLiteral("テキストファイル (*.txt)"), QStringLiteral("全てのファイル (*)")}));
}

TEST(MainWindow, PrintAsksBeforeCopiesWithLabelsLeftOut)
{
    Window window;
    window.form.LoadDefinitionFile(window.files.writeDefinition(QStringLiteral("a.txt"), kSheet));
    window.form.Dialog1()->CheckGrid[1][0]->setChecked(false);
    // The label cleared as CheckGrid[1][0] is asked for as (0, 1): the grid and the selection take
    // their two indexes in opposite order.
    EXPECT_FALSE(window.form.PrintOptions().selection.IsSelected(0, 1));
    QPrinter& printer = window.form.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    std::vector<Message> asked;
    // Captured by reference below, so setting it later changes the reply without another sink.
    bool answer = false;
    window.form.setQuestionSink([&](const Message& question) {
        asked.push_back(question);
        return answer;
    });

    const QString cancelled = window.files.path(QStringLiteral("cancelled.pdf"));
    printer.setOutputFileName(cancelled);
    // Three copies with one label left out raise the question. The sink answers No, so no file may
    // appear.
    window.form.PrintLabels(window.form.CurrentDefinition(), 3);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0],
        (Message {QStringLiteral(
                      "ラベルの個別印刷が指定されてます\n複数枚印刷されますがよろしいですか？"),
            QStringLiteral("印刷確認"), MessageIcon::Question}));
    EXPECT_FALSE(QFile::exists(cancelled));

    answer = true;
    const QString printed = window.files.path(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(printed);
    window.form.PrintLabels(window.form.CurrentDefinition(), 3);
    EXPECT_EQ(asked.size(), 2u);
    // One page for each of the three copies.
    EXPECT_EQ(testing::PdfFilePageCount(printed), 3);
    EXPECT_EQ(printer.copyCount(), 3); // offered again next time

    const QString single = window.files.path(QStringLiteral("single.pdf"));
    printer.setOutputFileName(single);
    window.form.PrintLabels(window.form.CurrentDefinition(), 1);
    // Still two: the label is left out as before, but a single copy does not raise the question.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(testing::PdfFilePageCount(single), 1);
    EXPECT_TRUE(window.shown.empty());
    EXPECT_EQ(window.form.MessageStatus->text(),
        QStringLiteral("1 ページを %1 に書き出しました").arg(single));
}

TEST(MainWindow, PrintingWithoutPaperSaysWhyInABox)
{
    Window window;
    window.form.Printer().setOutputFormat(QPrinter::PdfFormat);
    window.form.Printer().setOutputFileName(window.files.path(QStringLiteral("none.pdf")));
    bool asked = false;
    // Notes the question and answers Yes in one expression, so a question asked by mistake would
    // not be what stops the printing.
    window.form.setQuestionSink([&](const Message&) { return asked = true; });
    // Nothing loaded yet: no labels, so none is left out and nothing to ask about.
    window.form.PrintLabels(window.form.CurrentDefinition(), 3);
    EXPECT_FALSE(asked);
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_EQ(window.shown[0].icon, MessageIcon::Error);
    EXPECT_FALSE(QFile::exists(window.files.path(QStringLiteral("none.pdf"))));
    EXPECT_EQ(window.form.MessageStatus->text(), QStringLiteral("印刷できませんでした"));
}

TEST(WindowSettings, ReadsOnlyPositiveIntegersAndWritesOnClose)
{
    struct Case {
        const char* name;
        QByteArray ini;
        QSize size;
    };
    // Width and height are judged apart: a width of 0 falls back to 651 while the height of 400
    // beside it is kept. A number must be whole to count, so 12px is not read as 12.
    const Case cases[] = {
        {"no file", QByteArray(), QSize(651, 358)},
        {"width only", "[MainForm]\nWidth=800\n", QSize(800, 358)},
        {"both", "[MainForm]\nWidth=700\nHeight=500\n", QSize(700, 500)},
        {"names without regard to case", "[mainform]\nwidth=700\nHEIGHT=500\n", QSize(700, 500)},
        {"zero", "[MainForm]\nWidth=0\nHeight=400\n", QSize(651, 400)},
        {"negative", "[MainForm]\nWidth=-1\nHeight=-5\n", QSize(651, 358)},
        {"not a number", "[MainForm]\nWidth=abc\nHeight=12px\n", QSize(651, 358)},
        {"other section", "[Other]\nWidth=900\n", QSize(651, 358)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFiles files;
        const QString ini = files.path(QStringLiteral("labelon.ini"));
        // A section the window knows nothing of is added, with a semicolon inside its value, to
        // see that saving leaves foreign text byte for byte as it was.
        if (!c.ini.isEmpty())
            files.write(QStringLiteral("labelon.ini"), c.ini + "[Keep]\nName=kept ; as it was\n");
        {
            // The form lives in a block of its own, so it is closed and destroyed before the file
            // is read. 640 x 480 differs from each size in the table, so the numbers read back
            // must come from this close.
            TForm1 form(ini);
            EXPECT_EQ(form.size(), c.size);
            form.resize(640, 480);
            form.close();
        }
        const QByteArray written = ReadProfileFile(ini);
        EXPECT_EQ(ProfileInteger(written, u"MainForm", u"Width"), 640);
        EXPECT_EQ(ProfileInteger(written, u"MainForm", u"Height"), 480);
        if (!c.ini.isEmpty()) {
            EXPECT_TRUE(written.contains("[Keep]\nName=kept ; as it was\n"));
        }
    }
}

TEST(WindowSettings, FirstCloseWritesTheSectionWidthThenHeight)
{
    TestFiles files;
    const QString ini = files.path(QStringLiteral("labelon.ini"));
    {
        TForm1 form(ini);
        form.close();
    }
    // startsWith also fixes that nothing stands before the heading, neither a blank line nor a
    // byte order mark.
    EXPECT_TRUE(ReadProfileFile(ini).startsWith("[MainForm]\nWidth=651\nHeight=358\n"));
}

TEST(WindowSettings, SizeIsCutToTheScreenAndPlaceAndStateComeBack)
{
    // The area left free by panels and docks. It need not begin at (0, 0), so the positions below
    // are counted from its corner.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    TestFiles files;
    const QString ini = files.write(
        QStringLiteral("labelon.ini"), "[MainForm]\nWidth=40000\nHeight=40000\nMaximized=1\n");
    {
        TForm1 form(ini);
        // 40000 is beyond the screen both ways, so the size is cut to the free area. The form is
        // not shown yet, so the maximized state is just a flag here and does not set the size.
        EXPECT_EQ(form.size(), available.size());
        EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
        // The maximized state is taken off before the geometry is set, so that 300 x 200 counts as
        // the window's normal size when it is saved.
        form.setWindowState(Qt::WindowNoState);
        // 7 and 9 differ, and so do 300 and 200, so swapped coordinates or sides would be noticed.
        form.setGeometry(available.x() + 7, available.y() + 9, 300, 200);
        form.close();
    }
    const QByteArray written = ReadProfileFile(ini);
    EXPECT_EQ(ProfileInteger(written, u"MainForm", u"Width"), 300);
    EXPECT_EQ(ProfileInteger(written, u"MainForm", u"Maximized"), 0);
    // A second window on the same file shows that what the first one wrote can be read back into
    // place, size and state.
    TForm1 again(ini);
    EXPECT_EQ(again.geometry(), QRect(available.x() + 7, available.y() + 9, 300, 200));
    EXPECT_FALSE(again.windowState() & Qt::WindowMaximized);
}

TEST(WindowSettings, PipeAtTheSettingsPathIsNotWaitedOn)
{
    TestFiles files;
    const QString ini = files.path(QStringLiteral("labelon.ini"));
    // Opening a named pipe for reading waits for a writer, and this one has none. The window is
    // expected to treat it as no settings and keep its default size.
    ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    TForm1 form(ini); // would block here if the pipe were opened for reading
    EXPECT_EQ(form.size(), QSize(651, 358));
}

TEST(WindowSettings, FailedWriteIsShownAndTheWindowStillCloses)
{
    TestFiles files;
    // The parent of this path is a regular file, so nothing can be created below it, whatever
    // rights the user running the tests has.
    const QString blocked
        = files.write(QStringLiteral("file"), "x") + QStringLiteral("/labelon.ini");
    TForm1 form(blocked);
    std::vector<Message> shown;
    form.setMessageSink([&](const Message& message) { shown.push_back(message); });
    form.show();
    // close() returns true when the window accepted it: the failed write is reported but must not
    // keep the window open.
    EXPECT_TRUE(form.close());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(blocked));
    EXPECT_FALSE(form.isVisible());
}

TEST(MainWindow, TitleNamesTheLoadedFileAndKeepsItWhenALoadFails)
{
    Window window;
    window.form.LoadDefinitionFile(
        window.files.writeDefinition(QStringLiteral("shop.txt"), kSheet));
    EXPECT_EQ(window.form.windowTitle(), QStringLiteral("shop.txt — ラベロン"));
    window.form.LoadDefinitionFile(window.files.path(QStringLiteral("missing.txt")));
    EXPECT_EQ(window.form.windowTitle(), QStringLiteral("shop.txt — ラベロン"));
}

// The view draws only the part in sight: a sheet whose whole picture would
// need more memory than there is (4 x 10^18 pixels) loads and shows.
TEST(MainWindow, SheetTooLargeForAnyPictureIsShown)
{
    Window window;
    window.form.show();
    // Only the paper grows; the labels keep their size. 2147483647 is the largest 32-bit int, so
    // any int sum that goes beyond the paper's edge would overflow.
    window.form.LoadDefinitionFile(window.files.writeDefinition(QStringLiteral("a.txt"),
        QString(kSheet)
            .replace(QStringLiteral("width = 100"), QStringLiteral("width = 2147483647"))
            .replace(QStringLiteral("height = 60"), QStringLiteral("height = 2147483647"))));
    EXPECT_TRUE(window.shown.empty());
    EXPECT_EQ(window.form.CurrentDefinition().paper.width, 2147483647);
    // Taken at the first zoom, to compare with the picture after the zoom has changed.
    const QImage shown = window.form.Image1->viewport()->grab().toImage();
    window.form.Image1->ChooseZoom(64);
    // A zoom of 64 is asked for, but a side may not exceed 1 << 28 = 268435456 pixels. For this
    // paper that allows about 0.125 pixels per unit; the 1 added leaves room for rounding.
    EXPECT_LE(window.form.Image1->zoom() * 2147483647.0, double(1 << 28) + 1);
    EXPECT_NE(window.form.Image1->viewport()->grab().toImage(), shown);
}

TEST(MainWindow, PrintWithoutPaperSaysSoBeforeThePrintDialog)
{
    Window window;
    // QWidget matches a modal window of whatever class, so a box or dialog that comes up
    // unexpectedly is closed and reported and does not hang the test.
    const bool dialogShown = testing::AnswerNextModal<QWidget>(
        [&] { window.form.mPrint->trigger(); }, [](QWidget& modal) { modal.close(); });
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_TRUE(window.shown[0].text.contains(QStringLiteral("width = 0")));
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(window.form.findChild<QPrintDialog*>(), nullptr);
}

TEST(MainWindow, PrintDialogOffersNoChoicesThatPrintingIgnores)
{
    Window window;
    window.form.LoadDefinitionFile(window.files.writeDefinition(QStringLiteral("a.txt"), kSheet));
    // Read again after the dialog has been closed, so the dialog must outlive its closing.
    QPrintDialog* seen = nullptr;
    std::vector<std::string> offered;
    testing::AnswerNextModal<QWidget>([&] { window.form.mPrint->trigger(); },
        [&](QWidget& modal) {
            seen = qobject_cast<QPrintDialog*>(&modal);
            // The choices sit below "Options >>", folded away at first.
            for (QPushButton* button : modal.findChildren<QPushButton*>()) {
                // Unfolded first: while the choices are folded away they count as hidden, and the
                // search below would find nothing to object to.
                if (button->text().contains(QStringLiteral(">>")))
                    button->click();
            }
            // Page ranges, the current page, a selection and collation, wherever Qt puts them.
            for (const char* name : {"printRange", "pagesRadioButton", "printCurrentPage",
                     "printSelection", "collate", "from", "to", "pagesLineEdit"}) {
                // These are object names inside Qt's dialog. A name that does not exist gives null
                // and is passed over; a choice counts when the user could both see and change it.
                const QWidget* choice = modal.findChild<QWidget*>(QString::fromLatin1(name));
                if (choice && choice->isVisibleTo(&modal) && choice->isEnabledTo(&modal))
                    offered.push_back(name);
            }
            modal.close();
        });
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen->testOption(QAbstractPrintDialog::PrintToFile));
    for (const auto option :
        {QAbstractPrintDialog::PrintPageRange, QAbstractPrintDialog::PrintCurrentPage,
            QAbstractPrintDialog::PrintSelection, QAbstractPrintDialog::PrintCollateCopies})
        EXPECT_FALSE(seen->testOption(option));
    // Comparing with an empty list, not just asking whether it is empty, makes a failure print the
    // names of the choices found.
    EXPECT_EQ(offered, std::vector<std::string>());
    EXPECT_TRUE(window.shown.empty());
}

// The copies are asked in the print dialog: they are in sight at once, not
// folded away below its options button.
TEST(MainWindow, PrintDialogShowsTheCopiesAtOnce)
{
    Window window;
    window.form.LoadDefinitionFile(window.files.writeDefinition(QStringLiteral("a.txt"), kSheet));
    // Opened twice, since the second opening must show the copies just as the first did.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        bool copiesShown = false;
        const bool dialogShown
            = testing::AnswerNextModal<QPrintDialog>([&] { window.form.mPrint->trigger(); },
                [&](QPrintDialog& dialog) {
                    const QSpinBox* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
                    // isVisible() is true only if all the parents are visible as well, so a field
                    // in a folded part counts as not shown.
                    copiesShown = copies && copies->isVisible();
                    dialog.reject();
                });
        EXPECT_TRUE(dialogShown);
        EXPECT_TRUE(copiesShown);
    }
}

// A sheet with no label on its paper, or with none chosen, would print blank
// pages: a box says why, before the print dialog and before any question,
// and nothing is written.
TEST(MainWindow, NothingToPrintIsRefusedWithTheReason)
{
    struct Case {
        const char* name;
        QString sheet;
        bool untickAll;
        QString says;
    };
    QString noColumns = kSheet;
    noColumns.replace(QStringLiteral("columns = 2"), QStringLiteral("columns = 0"));
    const Case cases[] = {
        {"no column on the paper", noColumns, false,
            QStringLiteral("用紙にラベルが 1 枚もないため、印刷しません (columns = 0, rows = 2)")},
        {"every label left out", kSheet, true,
            QStringLiteral("印刷するラベルが選ばれていないため、印刷しません。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        window.form.LoadDefinitionFile(
            window.files.writeDefinition(QStringLiteral("a.txt"), c.sheet));
        ASSERT_TRUE(window.shown.empty());
        if (c.untickAll) {
            for (const auto& row : window.form.Dialog1()->CheckGrid)
                for (QCheckBox* box : row)
                    box->setChecked(false);
        }
        const QString file = window.files.path(QStringLiteral("out.pdf"));
        window.form.Printer().setOutputFormat(QPrinter::PdfFormat);
        window.form.Printer().setOutputFileName(file);
        int asked = 0;
        // The count converts to true, so both sinks answer Yes. A question asked by mistake would
        // let the printing go on and be seen in the count and perhaps in the file.
        window.form.setQuestionSink([&](const Message&) { return ++asked; });
        window.form.setYesNoSink([&](const Message&) { return ++asked; });

        // Two copies, because with labels left out these would raise the copies question if the
        // refusal did not come first.
        window.form.PrintLabels(window.form.CurrentDefinition(), 2);
        ASSERT_EQ(window.shown.size(), 1u);
        EXPECT_EQ(window.shown[0].icon, MessageIcon::Error);
        EXPECT_TRUE(window.shown[0].text.startsWith(c.says)) << window.shown[0].text.toStdString();
        EXPECT_EQ(window.form.MessageStatus->text(), QStringLiteral("印刷できませんでした"));

        // The menu command takes its own way to the printing. It has to refuse before its dialog
        // opens and with the very same message.
        const bool dialogShown = testing::AnswerNextModal<QWidget>(
            [&] { window.form.mPrint->trigger(); }, [](QWidget& modal) { modal.close(); });
        EXPECT_FALSE(dialogShown);
        ASSERT_EQ(window.shown.size(), 2u);
        EXPECT_EQ(window.shown[1], window.shown[0]);
        EXPECT_EQ(asked, 0);
        EXPECT_FALSE(QFile::exists(file));
    }
}

// Prints the loaded sheet to PDF twice, answering No to every question the
// first time and Yes the second.
struct AnsweredPrints {
    bool noWrote; // whether the print answered No wrote a file
    int yesPages;
    // The questions of both prints, in order, so a sheet that is asked about leaves two here.
    std::vector<Message> asked;
};

// Needs a window with a sheet loaded. It catches just the yes/no questions; with one copy the
// question about labels left out does not arise. The printer is left set to PDF, which a caller
// that prints once more can build on.
AnsweredPrints PrintAnsweringNoThenYes(Window& window)
{
    AnsweredPrints prints {};
    // Read by the sink at the moment of each question, so the change below turns the second
    // print's reply into Yes.
    bool answer = false;
    window.form.setYesNoSink([&](const Message& question) {
        prints.asked.push_back(question);
        return answer;
    });
    window.form.Printer().setOutputFormat(QPrinter::PdfFormat);

    const QString stopped = window.files.path(QStringLiteral("stopped.pdf"));
    window.form.Printer().setOutputFileName(stopped);
    window.form.PrintLabels(window.form.CurrentDefinition(), 1);
    // Looked at before the second print, which goes to a file of its own.
    prints.noWrote = QFile::exists(stopped);

    answer = true;
    const QString printed = window.files.path(QStringLiteral("printed.pdf"));
    window.form.Printer().setOutputFileName(printed);
    window.form.PrintLabels(window.form.CurrentDefinition(), 1);
    prints.yesPages = testing::PdfFilePageCount(printed);
    window.form.setYesNoSink([](const Message&) { return false; }); // nothing here outlives this
    return prints;
}

// 枚数を指定して印刷 fills the sheet in the view from its first chosen label,
// passing over the labels left out there, then fresh sheets from label 1.
// kSheet has 2 x 2 labels; with the first left out, 3 are chosen.
TEST(MainWindow, PrintLabelCountGoesOnOverFreshSheets)
{
    struct Case {
        const char* name;
        int count;
        int pages;
    };
    // The first sheet holds 3 chosen labels and each fresh one 4. So 4 labels are 3 + 1 on two
    // pages, and 8 are 3 + 4 + 1 on three.
    const Case cases[] = {
        {"fewer than the sheet's chosen labels", 2, 1},
        {"the sheet's chosen labels", 3, 1},
        {"one more", 4, 2},
        {"over two more sheets", 3 + 4 + 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        window.form.LoadDefinitionFile(
            window.files.writeDefinition(QStringLiteral("a.txt"), kSheet));
        window.form.Dialog1()->CheckGrid[0][0]->setChecked(false);
        window.form.Printer().setOutputFormat(QPrinter::PdfFormat);
        int asked = 0;
        window.form.setQuestionSink([&](const Message&) { return ++asked; });
        const QString file = window.files.path(QStringLiteral("count.pdf"));
        window.form.Printer().setOutputFileName(file);

        window.form.PrintLabelCount(window.form.CurrentDefinition(), c.count);
        EXPECT_EQ(testing::PdfFilePageCount(file), c.pages);
        EXPECT_EQ(window.form.MessageStatus->text(),
            QStringLiteral("%1 ページを %2 に書き出しました").arg(c.pages).arg(file));
        EXPECT_EQ(asked, 0) << "labels left out are no question: the count passes over them";
        EXPECT_TRUE(window.shown.empty());
        // Later sheets print the label left out here, yet that must not tick it again in the view.
        EXPECT_FALSE(window.form.PrintOptions().selection.IsSelected(0, 0)) << "the view keeps its choice";
    }
}

// The command asks for the number of labels, then for the printer; the print
// dialog offers no copies for it, and 印刷 gets its own count back. Cancelling
// either dialog prints nothing.
TEST(MainWindow, PrintCountCommandAsksTheNumberThenThePrinter)
{
    Window window;
    window.form.LoadDefinitionFile(window.files.writeDefinition(QStringLiteral("a.txt"), kSheet));
    window.form.Dialog1()->CheckGrid[0][0]->setChecked(false);
    QPrinter& printer = window.form.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The copy count that belongs to 印刷. It has to survive this command, which is checked twice at
    // the end.
    printer.setCopyCount(3);
    const QString file = window.files.path(QStringLiteral("count.pdf"));
    printer.setOutputFileName(file);

    // Cancelled at the number: no print dialog.
    bool printDialogShown = false;
    // Whichever modal window comes first is closed; the flag tells whether that was already the
    // print dialog.
    testing::AnswerNextModal<QWidget>([&] { window.form.mPrintCount->trigger(); },
        [&](QWidget& modal) {
            printDialogShown = qobject_cast<QPrintDialog*>(&modal) != nullptr;
            modal.close();
        });
    EXPECT_FALSE(printDialogShown);
    EXPECT_FALSE(QFile::exists(file));

    // One trigger() runs through two dialogs, so the helpers are nested. The inner one accepts the
    // number, the print dialog then opens while trigger() is still running, and the outer one
    // answers it.
    const auto runCommand = [&](int count, bool printIt) {
        QString title;
        // The starting values are ones the checks below reject, so a callback that never ran
        // cannot pass for a right answer.
        int offered = -1;
        int most = -1;
        bool copiesOffered = true;
        const bool printerAsked = testing::AnswerNextModal<QPrintDialog>(
            [&] {
                testing::AnswerNextModal<QInputDialog>([&] { window.form.mPrintCount->trigger(); },
                    [&](QInputDialog& dialog) {
                        title = dialog.windowTitle();
                        offered = dialog.intValue();
                        most = dialog.intMaximum();
                        dialog.setIntValue(count);
                        dialog.accept();
                    });
            },
            [&](QPrintDialog& dialog) {
                const QSpinBox* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
                copiesOffered = copies && copies->isEnabled();
                if (printIt)
                    dialog.accept();
                else
                    dialog.reject();
            });
        EXPECT_TRUE(printerAsked);
        EXPECT_EQ(title, QStringLiteral("枚数を指定して印刷"));
        EXPECT_EQ(offered, 3) << "the labels chosen on the sheet";
        // 3 labels on the sheet in the view and 4 on each of the kMostCopies - 1 fresh ones, so
        // the largest number fills kMostCopies pages.
        EXPECT_EQ(most, 3 + 4 * (kMostCopies - 1));
        EXPECT_FALSE(copiesOffered);
    };
    runCommand(6, false);
    EXPECT_FALSE(QFile::exists(file));
    runCommand(6, true);
    // 6 labels take 3 on the first sheet and 3 of the 4 on a fresh one.
    EXPECT_EQ(testing::PdfFilePageCount(file), 2);
    EXPECT_TRUE(window.shown.empty());
    EXPECT_EQ(printer.copyCount(), 3);

    bool copiesOffered = false;
    testing::AnswerNextModal<QPrintDialog>([&] { window.form.mPrint->trigger(); },
        [&](QPrintDialog& dialog) {
            const QSpinBox* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
            // After the count command has switched the field off, 印刷 must find it enabled again
            // and holding its own 3.
            copiesOffered = copies && copies->isEnabled() && copies->value() == 3;
            dialog.reject();
        });
    EXPECT_TRUE(copiesOffered);
}

// Nothing to print is said before the number is asked, as 印刷 says it.
TEST(MainWindow, PrintCountWithNothingToPrintSaysSoFirst)
{
    Window window;
    const bool dialogShown = testing::AnswerNextModal<QWidget>(
        [&] { window.form.mPrintCount->trigger(); }, [](QWidget& modal) { modal.close(); });
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_TRUE(window.shown[0].text.contains(QStringLiteral("width = 0")));
    EXPECT_EQ(window.form.MessageStatus->text(), QStringLiteral("印刷できませんでした"));
}

// A [Date] the load ignored prints no date: the clerk is asked first, and
// No prints nothing. A sheet that has no date to print is not asked about.
TEST(MainWindow, AnIgnoredDateIsAskedAboutBeforePrinting)
{
    struct Case {
        const char* name;
        QString sheet;
        bool asks;
    };
    QString ignoredDate = kSheet;
    // The word is no number, which costs the [Date] section but not the sheet: the load warns and
    // goes on.
    ignoredDate.replace(QStringLiteral("top = 2\n"), QStringLiteral("top = two\n"));
    QString noDate = kSheet;
    // Cuts from the heading up to the next opening bracket, which begins [LabelString0]. The
    // assertion after it guards the pattern: if it matched nothing, this case would silently test
    // a sheet with a date.
    noDate.remove(QRegularExpression(QStringLiteral("\\[Date\\][^\\[]*")));
    ASSERT_FALSE(noDate.contains(QStringLiteral("days_to_add")));
    const Case cases[] = {
        {"[Date] ignored", ignoredDate, true},
        {"no [Date] at all", noDate, false},
        {"a date to print", kSheet, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        window.form.LoadDefinitionFile(
            window.files.writeDefinition(QStringLiteral("a.txt"), c.sheet));
        ASSERT_EQ(window.shown.size(), c.asks ? 1u : 0u); // the load's warning
        const AnsweredPrints prints = PrintAnsweringNoThenYes(window);
        // Where nothing is asked, the No is never given, so the first print writes its file as
        // well.
        EXPECT_EQ(prints.noWrote, !c.asks);
        EXPECT_EQ(prints.yesPages, 1);
        const std::vector<Message>& asked = prints.asked;
        // Two prints, one question each.
        ASSERT_EQ(asked.size(), c.asks ? 2u : 0u);
        if (c.asks) {
            EXPECT_EQ(asked[0].icon, MessageIcon::Warning);
            EXPECT_TRUE(asked[0].text.contains(QStringLiteral("日付は印刷されません")));
        }
    }
}

// A print date before today is asked about in a box of its own, and No
// prints nothing; today's date or a later one is printed without asking.
TEST(MainWindow, APastPrintDateIsAskedAboutBeforePrinting)
{
    struct Case {
        const char* name;
        const char* daysToAdd;
        bool asks;
    };
    const Case cases[] = {
        {"yesterday", "days_to_add = -1\n", true},
        {"today", "days_to_add = 0\n", false},
        {"later", "days_to_add = 3\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString sheet = kSheet;
        // The whole line is replaced with its line break, so the key still occurs once. -1 makes
        // the print date yesterday, counted from the day the test runs.
        sheet.replace(QStringLiteral("days_to_add = 3\n"), QString::fromUtf8(c.daysToAdd));
        Window window;
        window.form.LoadDefinitionFile(
            window.files.writeDefinition(QStringLiteral("a.txt"), sheet));
        // A past date is no fault of the file: the load says nothing and leaves the question to
        // the printing.
        ASSERT_TRUE(window.shown.empty());
        const AnsweredPrints prints = PrintAnsweringNoThenYes(window);
        EXPECT_EQ(prints.noWrote, !c.asks);
        EXPECT_EQ(prints.yesPages, 1);
        const std::vector<Message>& asked = prints.asked;
        ASSERT_EQ(asked.size(), c.asks ? 2u : 0u);
        if (c.asks) {
            EXPECT_EQ(asked[0].icon, MessageIcon::Warning);
            const QString yesterday = QDate::currentDate().addDays(-1).toString(u"yyyy/MM/dd");
            EXPECT_TRUE(asked[0].text.contains(yesterday)) << asked[0].text.toStdString();
        }

        // 枚数を指定して印刷 asks the same question, and No prints nothing.
        int countAsked = 0;
        // Takes the place of the silent sink that the helper left behind, counting the questions
        // and answering No.
        window.form.setYesNoSink([&](const Message&) {
            ++countAsked;
            return false;
        });
        const QString counted = window.files.path(QStringLiteral("counted.pdf"));
        window.form.Printer().setOutputFileName(counted);
        // Five labels need two sheets, 4 + 1, but the date is asked about once for the whole
        // print.
        window.form.PrintLabelCount(window.form.CurrentDefinition(), 5);
        EXPECT_EQ(QFile::exists(counted), !c.asks);
        EXPECT_EQ(countAsked, c.asks ? 1 : 0);
    }
}

TEST(MainWindow, KeysOpenPrintAndClose)
{
    Window window;
    window.form.show();
    const auto press = [&window](Qt::Key key) {
        // Shortcuts reach only the active window, and closing or showing the window changes which
        // one that is, so it is activated before each key.
        window.form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window.form));
        QTest::keyClick(&window.form, key, Qt::ControlModifier);
    };
    press(Qt::Key_P); // nothing loaded: says so at once
    EXPECT_EQ(window.shown.size(), 1u);
    // Closing hides the form but does not destroy it, so it can be shown again for the next key.
    press(Qt::Key_Q);
    EXPECT_FALSE(window.form.isVisible());
    window.form.show();
    QString opened;
    // Matches any modal window; the title compared below then tells that it was the open dialog.
    testing::AnswerNextModal<QWidget>([&] { press(Qt::Key_O); },
        [&](QWidget& modal) {
            opened = modal.windowTitle();
            modal.close();
        });
    EXPECT_EQ(opened, window.form.OpenDialog().windowTitle());
    // Still the one message from Ctrl+P: neither closing nor the cancelled open added another.
    EXPECT_EQ(window.shown.size(), 1u);
    // The menu keeps its texts.
    EXPECT_EQ(window.form.mOpen->text(), QStringLiteral("開く"));
    EXPECT_EQ(window.form.mPrint->text(), QStringLiteral("印刷"));
}

TEST(MainWindow, OpenStartsWhereTheUsersSheetsAreAndRemembersIt)
{
    TestFiles files;
    const QString ini = files.path(QStringLiteral("labelon.ini"));
    QDir(files.path(QString())).mkpath(QStringLiteral("sheets"));
    const QString sheets = files.path(QStringLiteral("sheets"));
    const QString sheet = files.writeDefinition(QStringLiteral("sheets/shop.txt"), kSheet);
    const QString fallback = files.writeDefinition(QStringLiteral("default.txt"), kSheet);
    {
        TForm1 form(ini);
        // With false the load is not taken as the user's own choice. The open dialog starts in
        // this folder as long as no other is remembered, but the folder does not replace a
        // remembered one.
        form.LoadDefinitionFile(fallback, false); // the default sheet beside the program
        EXPECT_EQ(form.OpenDialog().directory().absolutePath(), QFileInfo(fallback).absolutePath());
        form.LoadDefinitionFile(sheet);
        EXPECT_EQ(form.OpenDialog().directory().absolutePath(), sheets);
        form.close();
    }
    // The folder is written on close: that of the user's sheet, not that of the default one.
    EXPECT_EQ(ProfileString(ReadProfileFile(ini), u"MainForm", u"OpenFolder"), sheets);
    TForm1 next(ini);
    // The same default load as above, but now a folder came from the settings, and it has to win.
    next.LoadDefinitionFile(fallback, false);
    EXPECT_EQ(next.OpenDialog().directory().absolutePath(), sheets);
}

TEST(MainWindow, FolderWithALineBreakIsNotKeptButTheWindowIs)
{
    TestFiles files;
    const QString ini = files.path(QStringLiteral("labelon.ini"));
    // A folder name may contain a line break. Written out as it is, this one would end its own
    // line in the settings and begin a new section called [Evil].
    QDir(files.path(QString())).mkpath(QStringLiteral("a\n[Evil]"));
    const QString sheet = files.writeDefinition(QStringLiteral("a\n[Evil]/shop.txt"), kSheet);
    std::vector<Message> shown;
    {
        TForm1 form(ini);
        form.setMessageSink([&](const Message& message) { shown.push_back(message); });
        form.LoadDefinitionFile(sheet);
        form.close();
    }
    EXPECT_TRUE(shown.empty());
    const QByteArray written = ReadProfileFile(ini);
    // Leaving out the folder must not cost the rest: the size is saved as usual and no message is
    // shown.
    EXPECT_EQ(ProfileInteger(written, u"MainForm", u"Width"), 651);
    // The key is missing altogether, not present with an empty or shortened value.
    EXPECT_FALSE(ProfileString(written, u"MainForm", u"OpenFolder").has_value());
    EXPECT_FALSE(written.contains("[Evil]"));
}

} // namespace
} // namespace labelon
