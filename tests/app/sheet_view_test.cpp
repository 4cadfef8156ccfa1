// The window's view of the sheet: zoom, choosing labels with the mouse, the
// status bar and a print date that follows the day.
#include "app/main_window.h"
#include "app/sheet_view.h"
#include "modal_answer.h"

#include "definition/test_files.h"
#include "options/options_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>

namespace labelon {
namespace {

using testing::TestFiles;

// 4 columns x 11 rows of 20 x 10 units, as the common 44-label sheets.
QString FortyFourLabels(int width = 100, int height = 120)
{
    // The [Date] section is kept last on purpose: tests append a format key that then falls into
    // [Date], or cut the text at [Date] to get a sheet without a date. With the defaults the
    // labels reach 5 + 4 * 20 + 3 * 2 = 91 of 100 units across and 5 + 11 * 10 = 115 of 120 down,
    // so the whole grid lies on the paper.
    return QStringLiteral("[LabelPaper]\nfont_name = Noto Sans CJK JP\n"
                          "width = %1\nheight = %2\ntop_margin = 5\nleft_margin = 5\n"
                          "label_width = 20\nlabel_height = 10\ncolumns = 4\nrows = 11\n"
                          "column_margin = 2\nrow_margin = 0\n"
                          "[Date]\nfont_height = 4\ntop = 1\nbottom = 5\nleft = 0\n"
                          "right = 20\ndays_to_add = 3\n")
        .arg(width)
        .arg(height);
}

// A fixed day keeps the expected texts constant: with days_to_add = 3 the default print date is
// 2026-12-18.
const QDate kToday(2026, 12, 15);

// One main window with its own files, settings, clock and recorded questions. files comes first
// because ini is built from it, and since members are destroyed in reverse order the form is gone
// before files is.
struct Window {
    TestFiles files;
    QString ini = files.path(QStringLiteral("labelon.ini"));
    std::unique_ptr<TForm1> form;
    // The form's clock reads this member on each call, so a test moves the day by assigning to it
    // and then calling CheckToday.
    QDate today = kToday;
    // Questions the form has put, in order. Each is answered with false, so a test checks how
    // often the form asked by the size of this list.
    std::vector<Message> asked;

    // With no definition, the window is opened later.
    explicit Window(const QString& definition = FortyFourLabels())
    {
        // An empty definition leaves form null, so a test can write labelon.ini first and then
        // call open. view(), selection() and centreOf() must not be used before that.
        if (!definition.isEmpty())
            open(definition);
    }

    // Can be called again to stand for the next start of the program: the form is replaced but ini
    // stays the same. The new form is built before the old one is destroyed, so settings that
    // should carry over have to be written by close() beforehand.
    void open(const QString& definition)
    {
        form = std::make_unique<TForm1>(ini);
        // Any message the form reports fails the running test, so the tests also check that
        // nothing unexpected is said.
        form->setMessageSink([](const Message& m) { ADD_FAILURE() << m.text.toStdString(); });
        form->setQuestionSink([this](const Message& question) {
            asked.push_back(question);
            return false;
        });
        // The clock is set before the definition is loaded, so the load already works with the
        // test's day and not the real one.
        form->setClock([this] { return today; });
        form->show();
        form->LoadDefinitionFile(files.writeDefinition(QStringLiteral("sheet.txt"), definition));
    }
    SheetView& view() { return *form->Image1; }
    const SheetSelection& selection() { return form->PrintOptions().selection; }
    // The point is in viewport coordinates, as the mouse helpers below send their events to the
    // viewport. It is worked out anew on each call because zooming or scrolling moves the labels.
    QPoint centreOf(LabelCell cell) { return view().LabelRect(cell).center().toPoint(); }
};

void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Qt reports a move with no causing button; the buttons still held travel separately in the
    // buttons argument. A view that looks for a drag needs that second value.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(
        type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, modifiers);
    // sendEvent delivers the event before it returns, so the event can live on the stack and its
    // effects can be checked on the next line.
    QCoreApplication::sendEvent(target, &event);
}

void Click(Window& window, LabelCell cell, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(window.view().viewport(), Qt::LeftButton, modifiers, window.centreOf(cell));
}

void Drag(Window& window, LabelCell from, LabelCell to)
{
    QWidget* viewport = window.view().viewport();
    // Press and move carry the left button as held, while the release carries none, because by
    // then the button is up. When from and to are the same label, the move goes to the very point
    // of the press.
    SendMouse(viewport, QEvent::MouseButtonPress, window.centreOf(from), Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseMove, window.centreOf(to), Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, window.centreOf(to), Qt::NoButton);
}

std::vector<LabelCell> Skipped(const SheetSelection& selection)
{
    std::vector<LabelCell> skipped;
    // Goes row by row, so lists of expected cells must be in that order too: {3, 0} comes before
    // {0, 1}. It visits each label, which suits 44 of them but not the huge sheet of the status
    // bar test.
    for (int row = 0; row < selection.rows(); ++row)
        for (int column = 0; column < selection.columns(); ++column)
            if (!selection.IsSelected(column, row))
                skipped.push_back({column, row});
    return skipped;
}

TEST(SheetView, ClickingALabelSkipsItForPrintingAndClickingAgainUsesIt)
{
    Window window;
    Click(window, {2, 10}); // row 10: below the options dialog's grid
    EXPECT_EQ(Skipped(window.selection()), (std::vector<LabelCell> {{2, 10}}));
    EXPECT_EQ(window.form->CountStatus->text(), QStringLiteral("印刷するラベル 43 / 44"));

    // Printing reads the same selection: three copies now need the question.
    window.form->Printer().setOutputFormat(QPrinter::PdfFormat);
    // Output goes to a PDF among the test's own files, so no real printer is needed when labels
    // are printed.
    window.form->Printer().setOutputFileName(window.files.path(QStringLiteral("out.pdf")));
    window.form->PrintLabels(window.form->CurrentDefinition(), 3);
    // The question is answered with false. The list is not cleared afterwards, so the later check
    // for size 1 means that the second call asked nothing more.
    EXPECT_EQ(window.asked.size(), 1u);

    Click(window, {2, 10});
    EXPECT_TRUE(window.selection().AllSelected());
    window.form->PrintLabels(window.form->CurrentDefinition(), 3);
    EXPECT_EQ(window.asked.size(), 1u) << "no question with every label used";
}

TEST(SheetView, ShiftClickAndDragChooseBlocks)
{
    // act works on a fresh window with every label used; skipped is what must be left out
    // afterwards, in the row by row order of Skipped().
    struct Case {
        const char* name;
        std::function<void(Window&)> act;
        std::vector<LabelCell> skipped;
    };
    const Case cases[] = {
        {"shift-click skips the block from the label clicked before",
            [](Window& w) {
                // The plain click skips (0,0) and becomes the corner of the block. Shift-click on
                // (1,2) gives the block the same state: 2 columns by 3 rows, 6 labels.
                Click(w, {0, 0});
                Click(w, {1, 2}, Qt::ShiftModifier);
            },
            {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}},
        {"shift-click after using a label uses the block",
            [](Window& w) {
                // Menu entries are taken by position here: index 2 clears all labels and index 1,
                // further down, selects all. Changing the order of the menu breaks this case.
                w.form->Image1->ContextMenuAt(w.centreOf({0, 0}))->actions()[2]->trigger();
                // With everything cleared, this click turns (3,9) on, so the block takes the state
                // "used". The second corner (2,10) lies to the left and below, which gives columns
                // 2 to 3 and rows 9 to 10, 4 labels.
                Click(w, {3, 9});
                Click(w, {2, 10}, Qt::ShiftModifier);
                EXPECT_EQ(w.selection().SelectedCount(), 4);
                for (LabelCell used : {LabelCell {2, 9}, LabelCell {3, 10}})
                    EXPECT_TRUE(w.selection().IsSelected(used.column, used.row));
                w.form->Image1->ContextMenuAt(w.centreOf({0, 0}))->actions()[1]->trigger();
            },
            {}},
        {"a drag skips the block it covers",
            [](Window& w) {
                // The drag runs leftwards and down, so the corners have to be put in order before
                // the block is filled: columns 2 to 3, rows 5 to 7.
                Drag(w, {3, 5}, {2, 7});
            },
            {{2, 5}, {3, 5}, {2, 6}, {3, 6}, {2, 7}, {3, 7}}},
        {"a drag from a skipped label uses the block",
            [](Window& w) {
                // The first drag skips the four labels from (0,0) to (1,1). The second starts on a
                // skipped one, so it uses what it covers, (0,1) and (1,1), and leaves the upper
                // two skipped.
                Drag(w, {0, 0}, {1, 1});
                Drag(w, {1, 1}, {0, 1});
            },
            {{0, 0}, {1, 0}}},
        {"a press and release without moving is a click",
            [](Window& w) {
                Drag(w, {1, 3}, {1, 3});
            },
            {{1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so that neither the selection nor the label clicked last
        // carries over.
        Window window;
        c.act(window);
        EXPECT_EQ(Skipped(window.selection()), c.skipped);
    }
}

QAction* MenuAction(QMenu* menu, const QString& text)
{
    // Looks the entry up by its text, so these tests do not depend on the order of the menu.
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    // A missing entry fails the test but does not stop it, so callers still get an action they can
    // trigger. The menu is its parent and deletes it.
    ADD_FAILURE() << "no " << text.toStdString();
    return new QAction(menu);
}

TEST(SheetView, ContextMenuStartsAPartlyUsedSheetAndSelectsOrClearsAll)
{
    Window window;
    // Label 6 is the second of the second row on a sheet of four columns.
    QMenu* menu = window.view().ContextMenuAt(window.centreOf({1, 1}));
    // Label (1,1) has 1 * 4 + 1 = 5 labels before it. Those are skipped, and 44 - 5 = 39 remain.
    MenuAction(menu, QStringLiteral("ここから印刷"))->trigger();
    EXPECT_EQ(Skipped(window.selection()),
        (std::vector<LabelCell> {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}}));
    EXPECT_EQ(window.form->CountStatus->text(), QStringLiteral("印刷するラベル 39 / 44"));
    // The options dialog shows the same labels left out.
    EXPECT_FALSE(window.form->Dialog1()->CheckGrid[1][0]->isChecked());
    EXPECT_TRUE(window.form->Dialog1()->CheckGrid[1][1]->isChecked());

    MenuAction(window.view().ContextMenuAt(window.centreOf({0, 0})), QStringLiteral("全て解除"))
        ->trigger();
    EXPECT_EQ(window.selection().SelectedCount(), 0);
    MenuAction(window.view().ContextMenuAt(window.centreOf({0, 0})), QStringLiteral("全て選択"))
        ->trigger();
    EXPECT_TRUE(window.selection().AllSelected());

    // Off the labels there is no label to start from.
    EXPECT_FALSE(
        MenuAction(window.view().ContextMenuAt(QPoint(1, 1)), QStringLiteral("ここから印刷"))
            ->isEnabled());
}

TEST(SheetView, PrintingFromALabelKeepsTheLaterLabelsSkipped)
{
    Window window;
    Click(window, {3, 2});  // after the label printing starts from
    Click(window, {0, 10}); // below the options dialog's grid
    // This click skips the starting label too. It is absent from the expected list, since printing
    // from a label uses that label again.
    Click(window, {1, 1});  // the label itself
    MenuAction(window.view().ContextMenuAt(window.centreOf({1, 1})), QStringLiteral("ここから印刷"))
        ->trigger();
    // Five labels before the start plus the two skipped after it make 7, hence 37 of 44.
    EXPECT_EQ(Skipped(window.selection()),
        (std::vector<LabelCell> {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {3, 2}, {0, 10}}));
    EXPECT_EQ(window.form->CountStatus->text(), QStringLiteral("印刷するラベル 37 / 44"));
}

// Pixels of the highlight colour along the top edge of a label's box.
int FrameInkAlongTop(Window& window, LabelCell cell)
{
    // grab() paints the viewport at once, so the pixels show the present state without waiting for
    // a paint event.
    const QImage shown = window.view().viewport()->grab().toImage();
    const QRect label = window.view().LabelRect(cell).toRect();
    const QColor highlight = window.view().palette().highlight().color();
    int ink = 0;
    // Five rows of pixels allow for the frame's thickness and for rounding of the label's box.
    // Only pixels of exactly the highlight colour count, so blended edge pixels are left out.
    for (int y = label.top(); y <= label.top() + 4; ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            ink += QColor(shown.pixel(x, y)) == highlight;
    return ink;
}

TEST(SheetView, TheKeyboardMovesAFrameAndChoosesLabels)
{
    Window window;
    // A widget has the keyboard focus only while its window is active, so the window is activated
    // and waited for before setFocus.
    QApplication::setActiveWindow(window.form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.form.get()));
    window.view().setFocus();
    ASSERT_TRUE(window.view().hasFocus());
    SheetView* view = &window.view();
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(view, key, modifiers);
    };
    // The steps share one window and build on each other: focus and skipped are the state after
    // all keys up to and including this step. Moving a step changes what the later ones must
    // expect.
    struct Step {
        const char* name;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        LabelCell focus;
        std::vector<LabelCell> skipped;
    };
    const Step steps[] = {
        {"the first arrow frames the first label", {{Qt::Key_Down, Qt::NoModifier}}, {0, 0}, {}},
        {"arrows move and stop at the edge",
            {{Qt::Key_Right, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier},
                {Qt::Key_Right, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier},
                {Qt::Key_Down, Qt::NoModifier}},
            {3, 1}, {}},
        {"Space skips the framed label", {{Qt::Key_Space, Qt::NoModifier}}, {3, 1}, {{3, 1}}},
        {"Space again uses it", {{Qt::Key_Space, Qt::NoModifier}}, {3, 1}, {}},
        {"up stops at the top", {{Qt::Key_Up, Qt::NoModifier}, {Qt::Key_Up, Qt::NoModifier}},
            {3, 0}, {}},
        {"End is the last label", {{Qt::Key_End, Qt::NoModifier}}, {3, 10}, {}},
        {"Home is the first", {{Qt::Key_Home, Qt::NoModifier}}, {0, 0}, {}},
    };
    for (const Step& step : steps) {
        // In the second step four presses of Right start at column 0 and stop at column 3, and
        // Down then leads to row 1. The very first arrow does not move; it only makes the frame
        // appear on (0,0).
        SCOPED_TRACE(step.name);
        for (const auto& [key, modifiers] : step.keys)
            press(key, modifiers);
        // Ends the test when no label is framed, because reading an empty optional on the next
        // line would be undefined.
        ASSERT_TRUE(view->FocusedLabel().has_value());
        EXPECT_EQ(*view->FocusedLabel(), step.focus);
        EXPECT_EQ(Skipped(window.selection()), step.skipped);
    }
    // Home was the last key, so the frame is on (0,0). At zoom 2 a label is 40 pixels wide, so
    // more than 10 highlighted pixels is a modest demand.
    EXPECT_GT(FrameInkAlongTop(window, {0, 0}), 10) << "the frame is drawn";
    EXPECT_EQ(FrameInkAlongTop(window, {1, 0}), 0) << "and only there";

    // Shift+arrows choose the labels passed over, here after clearing all.
    MenuAction(view->ContextMenuAt(window.centreOf({0, 0})), QStringLiteral("全て解除"))->trigger();
    // Starting from the frame on (0,0), the step right chooses (0,0) and (1,0), and the step down
    // adds (1,1). (0,1) stays out: the arrows choose the path and not the block around it, so the
    // count is 3 and not 4.
    press(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(window.selection().SelectedCount(), 3); // (0,0), (1,0), (1,1)
    EXPECT_TRUE(window.selection().IsSelected(1, 1));
    EXPECT_EQ(window.form->CountStatus->text(), QStringLiteral("印刷するラベル 3 / 44"));

    // The sheet drawn again (as after the options dialog) keeps the frame where it was.
    window.form->DrawPreview(window.form->CurrentDefinition());
    EXPECT_EQ(view->FocusedLabel(), (LabelCell {1, 1}));
}

TEST(SheetView, TheViewScrollsToTheFramedLabel)
{
    Window window;
    window.form->resize(300, 200);
    window.view().ChooseZoom(8); // the sheet, 800 x 960 pixels, does not fit
    const QRect room = window.view().viewport()->rect();
    // End comes first, so that Home then has to scroll back up from the bottom.
    for (const auto& [key, cell] :
        {std::pair {Qt::Key_End, LabelCell {3, 10}}, std::pair {Qt::Key_Home, LabelCell {0, 0}}}) {
        QTest::keyClick(&window.view(), key);
        const QRect label = window.view().LabelRect(cell).toRect();
        EXPECT_TRUE(room.contains(label)) << "label " << cell.column << ", " << cell.row;
        if (key == Qt::Key_End) {
            // The last row ends at 115 units, 920 pixels at zoom 8. The viewport is at most 200
            // pixels high, so showing that edge takes a scroll of at least 720.
            EXPECT_GT(window.view().verticalScrollBar()->value(), 700) << "scrolled down to it";
        }
    }
}

TEST(SheetView, SkippedLabelsAreMarkedInTheWindow)
{
    Window window;
    // Drawn in by 3 pixels on each side, so the label's outline is not counted. At zoom 2 this
    // leaves 34 x 14 of the 40 x 20 pixels.
    const QRect label = window.view().LabelRect({1, 1}).toRect().adjusted(3, 3, -3, -3);
    const auto inkIn = [&] {
        const QImage shown = window.view().viewport()->grab().toImage();
        int ink = 0;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x)
                ink += shown.pixel(x, y) != qRgb(255, 255, 255);
        return ink;
    };
    // The date text already leaves ink on a used label, so the mark is measured as an increase.
    // Skipping must add more than half the area, here over 238 pixels.
    const int used = inkIn();
    Click(window, {1, 1});
    EXPECT_GT(inkIn(), used + label.width() * label.height() / 2);
}

TEST(SheetView, ZoomCommandsChangeTheScale)
{
    Window window;
    ASSERT_EQ(window.view().zoom(), 2.0) << "fits at two pixels per unit";
    QApplication::setActiveWindow(window.form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.form.get()));
    // Taken once, before any zooming; later steps are expected as multiples of it. The window must
    // keep its size for that to hold.
    const double fit = window.view().FitZoom();
    struct Step {
        const char* name;
        std::function<void(Window&)> act;
        double zoom;
    };
    // Each of these helpers returns a function that captures its argument by value, since the
    // argument is gone by the time the step runs.
    const auto key = [](int key) {
        return
            [key](Window& w) { QTest::keyClick(w.form.get(), Qt::Key(key), Qt::ControlModifier); };
    };
    const auto wheel = [](int delta) {
        return [delta](Window& w) {
            // The delta is given as an angle, where 120 is one notch of a common wheel; the pixel
            // delta stays empty.
            QWheelEvent event(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta),
                Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(w.view().viewport(), &event);
        };
    };
    const auto pinch = [](double value) {
        return [value](Window& w) {
            // The value of a zoom gesture is the change in scale, so 0.5 means a factor of 1 + 0.5
            // = 1.5.
            QNativeGestureEvent event(Qt::ZoomNativeGesture,
                QPointingDevice::primaryPointingDevice(), 2, QPointF(40, 40), QPointF(40, 40),
                QPointF(40, 40), value, QPointF());
            QCoreApplication::sendEvent(w.view().viewport(), &event);
        };
    };
    // Each step starts from the zoom the one before left. One step is a factor of 1.25: 2 becomes
    // 2.5, then 3.125, then 2.5 again. The wheel delta of -240 is two notches, so fit * 1.25 /
    // 1.25 / 1.25 gives fit / 1.25.
    const Step steps[] = {
        {"Ctrl++ zooms in", key(Qt::Key_Plus), 2.5},
        {"Ctrl+= as well", key(Qt::Key_Equal), 3.125},
        {"Ctrl+- zooms out", key(Qt::Key_Minus), 2.5},
        {"Ctrl+0 is two pixels per unit", key(Qt::Key_0), 2},
        {"Ctrl+9 fits the sheet", key(Qt::Key_9), fit},
        {"Ctrl+wheel away zooms in", wheel(120), fit * 1.25},
        {"Ctrl+wheel back zooms out twice", wheel(-240), fit / 1.25},
        {"a pinch outwards zooms in", pinch(0.5), fit / 1.25 * 1.5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(window);
        EXPECT_DOUBLE_EQ(window.view().zoom(), step.zoom);
    }
    // The whole sheet is in sight at fit: no scroll bar has anywhere to go.
    window.view().ZoomToFit();
    // The pinch had left the zoom at 1.5 / 1.25 = 1.2 times fit, so ZoomToFit had something to
    // undo here.
    EXPECT_EQ(window.view().horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(window.view().verticalScrollBar()->maximum(), 0);
}

TEST(SheetView, ZoomCommandsAreNamedForWhatTheyDo)
{
    Window window;
    QStringList texts;
    for (const QAction* action : window.view().ZoomActions())
        texts << action->text();
    // The order counts as well as the texts: the real size test takes the last action of this
    // list.
    EXPECT_EQ(texts,
        (QStringList {QStringLiteral("拡大"), QStringLiteral("縮小"),
            QStringLiteral("標準の大きさ (ファイルの 1 単位を 2 ピクセル)"),
            QStringLiteral("シート全体を表示"), QStringLiteral("実寸 (用紙の単位と画面の大きさから)")}));
}

// Real size: a millimetre of the paper is as many pixels as the screen puts
// in a millimetre (device-independent, as QScreen counts its dots).
TEST(RealSizeZoom, PixelsPerUnitFromTheUnitAndTheScreensDots)
{
    struct Case {
        const char* name;
        double millimetresPerUnit;
        QSizeF dotsPerInch;
        std::optional<double> zoom;
    };
    // The zoom is the millimetres per unit times the dots per inch, divided by 25.4. For 0.01 mm
    // at 254 dpi that is 0.01 * 10 = 0.1 pixels per unit. Where the two directions differ, their
    // mean is used: (100 + 120) / 2 = 110.
    const Case cases[] = {
        {"mm on a 96 dpi screen", 1, {96, 96}, 96 / 25.4},
        {"0.1 mm on a 96 dpi screen", 0.1, {96, 96}, 9.6 / 25.4},
        {"0.01 mm on a 254 dpi screen", 0.01, {254, 254}, 0.1},
        {"dots that are not square: their mean", 1, {100, 120}, 110 / 25.4},
        {"a screen that does not know its size", 1, {0, 0}, std::nullopt},
        {"nor across", 1, {0, 96}, std::nullopt},
        {"a size that is no number", 1, {qInf(), 96}, std::nullopt},
        {"no unit", 0, {96, 96}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> zoom = RealSizeZoom(c.millimetresPerUnit, c.dotsPerInch);
        // Both must have a value or both none; otherwise the case ends here and an empty result is
        // never read.
        ASSERT_EQ(zoom.has_value(), c.zoom.has_value());
        if (zoom) {
            EXPECT_DOUBLE_EQ(*zoom, *c.zoom);
        }
    }
}

// Ctrl+1 shows a sheet that names its unit at its real size on the window's
// screen: 100 mm of paper span 100 mm of the screen. Without a unit there is
// no real size: the command is off and the key changes nothing.
TEST(SheetView, CtrlOneShowsASheetWithAUnitAtItsRealSize)
{
    struct Case {
        const char* name;
        const char* unit;
        int width; // 100 mm in the unit
        bool realSize;
    };
    const Case cases[] = {
        {"mm", "unit = mm\n", 100, true},
        {"0.1 mm", "unit = 0.1mm\n", 1000, true},
        {"no unit", "", 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Width 0 serves as a mark to replace with the real width and the unit line, which so
        // lands in [LabelPaper]. label_width = 20 is not hit, because the search text needs "= 0"
        // right before the line end.
        QString sheet = FortyFourLabels(0, 1200).replace(QStringLiteral("width = 0\n"),
            QStringLiteral("width = %1\n%2").arg(c.width).arg(QString::fromLatin1(c.unit)));
        Window window(sheet);
        QApplication::setActiveWindow(window.form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.form.get()));
        const QScreen* screen = window.view().screen();
        ASSERT_NE(screen, nullptr);
        // Kept for the sheet without a unit, where Ctrl+1 must leave the zoom as it was.
        const double before = window.view().zoom();
        const QAction* realSize = window.view().ZoomActions().back();
        EXPECT_EQ(realSize->isEnabled(), c.realSize);

        QTest::keyClick(window.form.get(), Qt::Key_1, Qt::ControlModifier);
        // Zoom is pixels per unit and width is in units, so the product is the paper's width in
        // pixels. It must come out the same for 100 units of 1 mm and 1000 units of 0.1 mm; at 96
        // dpi that would be about 378.
        const double widthPixels = window.view().zoom() * c.width;
        if (c.realSize) {
            const double dotsPerInch
                = (screen->physicalDotsPerInchX() + screen->physicalDotsPerInchY()) / 2;
            EXPECT_NEAR(widthPixels, 100 / 25.4 * dotsPerInch, 1e-6);
            EXPECT_TRUE(window.view().hasChosenZoom());
        } else {
            EXPECT_DOUBLE_EQ(window.view().zoom(), before);
        }
    }
}

TEST(SheetView, TheNextStartUsesTheZoomTheWindowClosedWith)
{
    Window window;
    window.view().ChooseZoom(3.7);
    // Closing writes the zoom to the ini file, which is read back directly below and then by the
    // next form.
    window.form->close();
    EXPECT_EQ(QSettings(window.ini, QSettings::IniFormat)
                  .value(QStringLiteral("MainForm/Zoom"))
                  .toString(),
        QStringLiteral("3.7"));
    window.open(FortyFourLabels());
    EXPECT_DOUBLE_EQ(window.view().zoom(), 3.7);
    EXPECT_TRUE(window.view().hasChosenZoom());
}

TEST(SheetView, WithoutAStoredZoomLargeSheetsOpenSmallerToFit)
{
    // ini is the content of labelon.ini before the start, empty for no file. fits tells whether
    // the sheet must open at FitZoom or at two pixels per unit.
    struct Case {
        const char* name;
        QByteArray ini;
        QString sheet;
        bool fits;
    };
    const Case cases[] = {
        {"a small sheet at two pixels per unit", {}, FortyFourLabels(), false},
        {"a sheet in 0.1 mm to fit", {}, FortyFourLabels(2100, 2970), true},
        {"a zoom that is not a number is none", "[MainForm]\nZoom=big\n",
            FortyFourLabels(2100, 2970), true},
        {"a negative zoom is none", "[MainForm]\nZoom=-2\n", FortyFourLabels(2100, 2970), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFiles files;
        // Opened without a definition, so that the ini file exists before the form that reads it
        // is built.
        Window window(QString {});
        if (!c.ini.isEmpty())
            window.files.write(QStringLiteral("labelon.ini"), c.ini);
        window.open(c.sheet);
        if (c.fits) {
            // At zoom 2 a sheet of 2100 x 2970 units would take 4200 x 5940 pixels, so fitting it
            // needs a smaller scale.
            EXPECT_LT(window.view().zoom(), 2.0);
            EXPECT_DOUBLE_EQ(window.view().zoom(), window.view().FitZoom());
        } else {
            EXPECT_EQ(window.view().zoom(), 2.0);
        }
        // Neither a fitted zoom nor an unusable stored one counts as chosen by the user.
        EXPECT_FALSE(window.view().hasChosenZoom());
    }
}

// A stored zoom far below what the sheet allows is brought up to its least,
// and the view paints (it once spent minutes on texts smaller than a pixel).
TEST(SheetView, AStoredTinyZoomOpensAtTheLeastTheSheetAllowsAndPaints)
{
    Window window(QString {});
    window.files.write(QStringLiteral("labelon.ini"), "[MainForm]\nZoom=0.001\n");
    window.open(FortyFourLabels(2100, 2970));
    EXPECT_DOUBLE_EQ(window.view().zoom(), window.view().MinimumZoom());
    EXPECT_GT(window.view().zoom(), 0.001);
    // Makes the view paint within the test, so a paint that takes far too long shows up here.
    const QImage painted = window.view().viewport()->grab().toImage();
    EXPECT_FALSE(painted.isNull());
}

// With a format or more than one date, the strip also shows what each date
// item prints; [Date1] counts from the base date, before [Date]'s offsets.
TEST(PrintDate, TheStripShowsEachDateItemsText)
{
    QString sheet = FortyFourLabels();
    // The first line still belongs to [Date], the last section of the sheet. Its era format turns
    // 2026 into year 8 of Reiwa. [Date1] prints 2026.12.15, the base day without the 3 days added.
    sheet.append(QStringLiteral("format = {Gy年M月d日}\n"
                                "[Date1]\nfont_height = 4\ntop = 5\nbottom = 9\nleft = 0\n"
                                "right = 20\nformat = {yyyy.MM.dd}\n"));
    Window window(sheet);
    EXPECT_EQ(window.form->DateStatus->text(),
        QStringLiteral("印刷日 2026/12/18（+3日）：令和8年12月18日 / 2026.12.15"));
}

TEST(PrintDate, TheDefaultDateFollowsTheDayAndAPickedOneStays)
{
    Window window;
    EXPECT_EQ(window.form->PrintOptions().printDate, kToday.addDays(3));
    EXPECT_EQ(window.form->DateStatus->text(), QStringLiteral("印刷日 2026/12/18（+3日）"));

    window.today = kToday.addDays(1); // past midnight
    window.form->CheckToday();
    // The day moved on by 1 and the 3 days are added to it, so the default is now kToday + 4, both
    // in the options and in the dialog's date field.
    EXPECT_EQ(window.form->PrintOptions().printDate, kToday.addDays(4));
    EXPECT_EQ(window.form->Dialog1()->DateTimePicker1->date(), kToday.addDays(4));
    EXPECT_EQ(window.form->DateStatus->text(), QStringLiteral("印刷日 2026/12/19（+3日）"));

    // The user picks a date one day later in the options.
    ASSERT_TRUE(testing::AnswerNextModal<QDialog>([&] { window.form->mOption->trigger(); },
        [&](QDialog&) {
            // The key steps whichever part of the date is current in the field, so the new date is
            // read back below and not assumed.
            QTest::keyClick(window.form->Dialog1()->DateTimePicker1, Qt::Key_Up);
            QTest::mouseClick(window.form->Dialog1()->btnOK, Qt::LeftButton);
        }));
    const QDate picked = window.form->PrintOptions().printDate;
    ASSERT_NE(picked, kToday.addDays(4));

    window.today = kToday.addDays(2);
    window.form->CheckToday();
    EXPECT_EQ(window.form->PrintOptions().printDate, picked);
    // The picked date stays, but the number of days in brackets is counted again from the new day.
    EXPECT_EQ(window.form->DateStatus->text(),
        QStringLiteral("印刷日 ") + picked.toString(u"yyyy/MM/dd")
            + QStringLiteral("（+%1日）").arg(kToday.addDays(2).daysTo(picked)));
}

TEST(StatusBar, ShowsTheFileTheDateAndTheLabelsToPrint)
{
    Window window;
    EXPECT_EQ(window.form->FileStatus->text(), QStringLiteral("sheet.txt"));
    EXPECT_EQ(window.form->DateStatus->text(), QStringLiteral("印刷日 2026/12/18（+3日）"));
    EXPECT_EQ(window.form->CountStatus->text(), QStringLiteral("印刷するラベル 44 / 44"));

    // The largest sheet counts without walking its labels.
    window.open(
        QStringLiteral("[LabelPaper]\nfont_name = x\nwidth = 100\nheight = 100\n"
                       "top_margin = 0\nleft_margin = 0\nlabel_width = 1\nlabel_height = 1\n"
                       "columns = 2147483647\nrows = 2147483647\ncolumn_margin = 0\n"
                       "row_margin = 0\n[Date]\nfont_height = 1\ntop = 0\nbottom = 1\n"
                       "left = 0\nright = 1\ndays_to_add = -1\n"));
    // The grid has 2147483647 * 2147483647 = 4,611,686,014,132,420,609 labels, which needs a
    // 64-bit count. Skipping one leaves a number ending in 608.
    Click(window, {3, 4});
    EXPECT_EQ(window.form->CountStatus->text(),
        QStringLiteral("印刷するラベル 4,611,686,014,132,420,608 / 4,611,686,014,132,420,609"));
    EXPECT_EQ(window.form->DateStatus->text(), QStringLiteral("印刷日 2026/12/14（-1日）"));

    window.form->ShowStatusMessage(QStringLiteral("印刷しました"));
    EXPECT_EQ(window.form->MessageStatus->text(), QStringLiteral("印刷しました"));

    QString withoutDate = FortyFourLabels();
    // Cuts from [Date] to the end, which removes the whole date item because that section is the
    // last.
    withoutDate.truncate(withoutDate.indexOf(QStringLiteral("[Date]")));
    // Loads into the same form and does not go through Window::open, which would build a new form.
    // So the empty message below shows that loading a sheet clears it.
    window.form->LoadDefinitionFile(
        window.files.writeDefinition(QStringLiteral("nodate.txt"), withoutDate));
    EXPECT_EQ(window.form->DateStatus->text(), QStringLiteral("日付なし"));
    EXPECT_EQ(window.form->MessageStatus->text(), QString()) << "a new sheet, a new start";
}

} // namespace
} // namespace labelon
