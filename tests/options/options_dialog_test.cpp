/*
 * Drives the options dialog through its real widgets and checks what it shows, what it reports and
 * what it leaves in the print options. Most tests load a sheet with ApplyDefinition, act by mouse,
 * keyboard or direct change, then read the boxes back through UntickedBoxes and
 * TickedBoxesOffTheSheet, or ask IsLabelSelected. Execute blocks until the dialog closes, so
 * ExecuteWith queues the user's actions before calling it. The table-driven tests build a new
 * dialog for each run, so that no state leaks from one case to the next. An application object
 * must exist before any dialog is made, which the test environment sees to.
 */
#include "options/options_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace labelon {
namespace {

// The box maps and the notes expected below are written for a grid of 8 and must be changed along
// with it.
constexpr int kGrid = TDialog1::kGridSize;

// gtest_main owns main(), so the application lives in a test environment,
// made before the first test and gone before main() returns, while Qt's own
// globals still exist. A main() that made one already is fine too.
class QtApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        if (!QApplication::instance())
            application = std::make_unique<QApplication>(argc, argv);
    }
    // Does nothing when SetUp found an application already there, as the pointer is then still
    // null.
    void TearDown() override { application.reset(); }

private:
    // QApplication keeps referring to argc and argv, so they are members declared before it and
    // are destroyed after it.
    int argc = 1;
    // Thirteen characters and the closing null.
    char name[14] = "options_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
};

// Google Test takes ownership of the environment.
[[maybe_unused]] const testing::Environment* const kQtApplication
    = testing::AddGlobalTestEnvironment(std::make_unique<QtApplicationEnvironment>().release());

// Google Test builds a new fixture for each test, after the environment's SetUp, so every test
// starts with a dialog in its design state.
class OptionsDialogTest : public testing::Test {
protected:
    TDialog1 dialog;
};

// Sets the paper only. The date item keeps its default unless WithDate is put around the result.
TLabelDefinition Sheet(std::int32_t columns, std::int32_t rows)
{
    TLabelDefinition definition;
    definition.paper.valid = true;
    definition.paper.columns = columns;
    definition.paper.rows = rows;
    return definition;
}

// Works on its own copy, so calls can be nested around Sheet without touching a shared definition.
TLabelDefinition WithDate(TLabelDefinition definition, bool valid, std::int32_t daysToAdd)
{
    definition.date.valid = valid;
    definition.date.days_to_add = daysToAdd;
    return definition;
}

QString CaptionOf(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    // Widgets without a caption, such as the date picker, give an empty string, which the table of
    // controls expects for them.
    return {};
}

// Of the boxes of labels on the sheet (the enabled ones): those of labels
// that will not be printed. Boxes of labels the sheet lacks are never ticked.
QStringList UntickedBoxes(const TDialog1& dialog)
{
    QStringList names;
    for (const auto& row : dialog.CheckGrid) {
        for (const QCheckBox* box : row) {
            // isEnabledTo leaves out the state of the group box and the window, so this reads the
            // box's own flag even while a parent is disabled.
            if (box->isEnabledTo(dialog.GroupBox2) && !box->isChecked())
                names << box->objectName();
        }
    }
    return names;
}

// The counterpart of UntickedBoxes: it should come back empty after any load, since a tick on a
// disabled box would show a label that does not exist.
QStringList TickedBoxesOffTheSheet(const TDialog1& dialog)
{
    QStringList names;
    for (const auto& row : dialog.CheckGrid) {
        for (const QCheckBox* box : row) {
            if (!box->isEnabledTo(dialog.GroupBox2) && box->isChecked())
                names << box->objectName();
        }
    }
    return names;
}

TEST_F(OptionsDialogTest, ControlsHaveTheirCaptionsAndPlaces)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("オプション"));
    EXPECT_EQ(dialog.size(), QSize(298, 339));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "the user cannot resize it";

    struct Control {
        QWidget* widget;
        const char* name;
        QWidget* parent;
        QString caption;
        // Relative to the parent, so the controls inside a group box are measured from that box's
        // corner, not from the dialog's.
        QRect geometry;
    };
    const Control controls[] = {
        {dialog.btnOK, "btnOK", &dialog, QStringLiteral("OK"), {59, 306, 75, 25}},
        {dialog.btnCancel, "btnCancel", &dialog, QStringLiteral("キャンセル"), {170, 306, 75, 25}},
        {dialog.GroupBox1, "GroupBox1", &dialog, QStringLiteral("日付"), {8, 8, 161, 49}},
        {dialog.DateTimePicker1, "DateTimePicker1", dialog.GroupBox1, {}, {33, 17, 104, 21}},
        {dialog.GroupBox2, "GroupBox2", &dialog, QStringLiteral("印刷箇所指定"), {8, 76, 273, 217}},
        {dialog.btnAllSet, "btnAllSet", dialog.GroupBox2, QStringLiteral("全て選択"),
            {200, 39, 57, 25}},
        {dialog.btnAllClear, "btnAllClear", dialog.GroupBox2, QStringLiteral("全て解除"),
            {200, 70, 57, 25}},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(control.name);
        // Fatal, unlike the checks after it, because they dereference the pointer.
        ASSERT_NE(control.widget, nullptr);
        EXPECT_EQ(control.widget->objectName(), QLatin1String(control.name));
        EXPECT_EQ(control.widget->parentWidget(), control.parent);
        EXPECT_EQ(CaptionOf(control.widget), control.caption);
        EXPECT_EQ(control.widget->geometry(), control.geometry);
        // Leave room for the frame on both sides of the caption.
        EXPECT_LE(control.widget->fontMetrics().horizontalAdvance(control.caption),
            control.widget->width() - 6);
    }
}

TEST_F(OptionsDialogTest, GridBoxesFollowTheSheetLayout)
{
    for (int row = 0; row < kGrid; ++row) {
        for (int column = 0; column < kGrid; ++column) {
            const QCheckBox* box = dialog.CheckGrid[row][column];
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->objectName(), QStringLiteral("CB%1%2").arg(row).arg(column));
            EXPECT_EQ(box->parentWidget(), dialog.GroupBox2);
            // Boxes of 17 pixels stand 23 apart. CB12, row 1 and column 2, is at x = 16 + 46 = 62
            // and y = 24 + 23 = 47. The last column ends before x = 194, clear of the buttons that
            // start at 200.
            EXPECT_EQ(box->geometry(), QRect(16 + 23 * column, 24 + 23 * row, 17, 17));
            EXPECT_TRUE(box->text().isEmpty());
            EXPECT_FALSE(box->focusPolicy() & Qt::TabFocus) << "not a tab stop";
        }
    }
}

TEST_F(OptionsDialogTest, TabVisitsButtonsThenDateThenGridButtons)
{
    dialog.show();
    dialog.btnOK->setFocus();
    std::vector<QString> visited {dialog.btnOK->objectName()};
    // The date picker takes one Tab per date section before letting go.
    for (int press = 0; press < 20; ++press) {
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        // The round is complete once focus is back on OK, which is therefore not listed twice. The
        // limit of 20 presses ends the loop if focus never returns.
        if (dialog.focusWidget() == dialog.btnOK)
            break;
        // A press that only moves between date sections leaves focus on the same widget, so a
        // repeated name is recorded once.
        if (dialog.focusWidget()->objectName() != visited.back())
            visited.push_back(dialog.focusWidget()->objectName());
    }
    const std::vector<QString> expected {QStringLiteral("btnOK"), QStringLiteral("btnCancel"),
        QStringLiteral("DateTimePicker1"), QStringLiteral("btnAllSet"),
        QStringLiteral("btnAllClear")};
    EXPECT_EQ(visited, expected);
}

TEST_F(OptionsDialogTest, DesignStateBeforeAnyDefinition)
{
    EXPECT_EQ(dialog.PrintDate(), QDate(2021, 3, 10));
    EXPECT_EQ(dialog.DateTimePicker1->text(), QStringLiteral("2021/03/10"));
    EXPECT_TRUE(dialog.DateTimePicker1->calendarPopup());
    EXPECT_TRUE(dialog.btnOK->isDefault());
    for (const QWidget* widget : std::initializer_list<const QWidget*> {dialog.GroupBox1,
             dialog.DateTimePicker1, dialog.GroupBox2, dialog.btnAllSet, dialog.btnAllClear,
             dialog.btnOK, dialog.btnCancel}) {
        EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
    }
    for (const auto& row : dialog.CheckGrid) {
        for (const QCheckBox* box : row)
            EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    }
    // Until a definition is loaded the boxes are all enabled but unticked; it is ApplyDefinition
    // that selects the labels.
    EXPECT_EQ(UntickedBoxes(dialog).size(), kGrid * kGrid);
}

// One character per box, row by row from the top: 'X' enabled, '.' disabled.
const std::string kThreeByTwo = "XXX....."
                                "XXX....."
                                "........"
                                "........"
                                "........"
                                "........"
                                "........"
                                "........";
// The parentheses matter: with braces the two values would be taken as a list of characters,
// giving a string of length 2 instead of 64.
const std::string kEveryBox(kGrid* kGrid, 'X');
const std::string kNoBox(kGrid* kGrid, '.');
// Two full rows and six empty ones make up the 64 boxes.
const std::string kFirstTwoRows = std::string(2 * kGrid, 'X') + std::string(6 * kGrid, '.');
const std::string kFourColumns = [] {
    std::string boxes;
    for (int row = 0; row < kGrid; ++row)
        boxes += "XXXX....";
    return boxes;
}();

// The largest sheet has more labels than 32 bits can count, so this case also covers the
// arithmetic on its size. A sheet with no labels disables its boxes but leaves the group box and
// its two buttons enabled.
TEST_F(OptionsDialogTest, SheetSizeDecidesWhichBoxesCanBeChosen)
{
    struct Case {
        const char* name;
        std::int32_t columns;
        std::int32_t rows;
        const std::string& enabledBoxes;
        bool gridEnabled;
    };
    const Case cases[] = {
        {"3 columns x 2 rows", 3, 2, kThreeByTwo, true},
        {"8 x 8 fills the grid", 8, 8, kEveryBox, true},
        {"9 columns: the grid shows the first 8", 9, 2, kFirstTwoRows, true},
        {"4 x 11: the grid shows the first 8 rows", 4, 11, kFourColumns, true},
        {"the largest sheet fills the grid", INT32_MAX, INT32_MAX, kEveryBox, true},
        {"0 rows", 3, 0, kNoBox, true},
        {"0 columns", 0, 2, kNoBox, true},
        {"negative columns count as none", -1, 2, kNoBox, true},
    };
    // The same sheet must come out alike whatever the dialog showed before.
    const std::pair<const char*, std::function<void(TDialog1&)>> earlierStates[] = {
        {"from the design state", [](TDialog1&) {}},
        {"after a larger sheet with labels cleared",
            [](TDialog1& d) {
                // A 9 x 9 sheet enables the whole grid, so the click unticks all 64 boxes and the
                // next load has to tick again those it needs.
                d.ApplyDefinition(Sheet(9, 9));
                QTest::mouseClick(d.btnAllClear, Qt::LeftButton);
            }},
    };
    for (const Case& sheet : cases) {
        for (const auto& [earlierName, bringToEarlierState] : earlierStates) {
            SCOPED_TRACE(testing::Message() << sheet.name << ", " << earlierName);
            TDialog1 d;
            bringToEarlierState(d);
            d.ApplyDefinition(Sheet(sheet.columns, sheet.rows));

            EXPECT_TRUE(UntickedBoxes(d).isEmpty()) << "every label selected after a load";
            EXPECT_TRUE(TickedBoxesOffTheSheet(d).isEmpty()) << "no tick where no label is";
            for (int row = 0; row < kGrid; ++row) {
                for (int column = 0; column < kGrid; ++column) {
                    const QCheckBox* box = d.CheckGrid[row][column];
                    // The maps are read row by row: CB12 is character 1 * 8 + 2 = 10, an 'X' in
                    // kThreeByTwo, and CB13 is character 11, a '.'.
                    const bool enabled = sheet.enabledBoxes[row * kGrid + column] == 'X';
                    EXPECT_EQ(box->isEnabledTo(d.GroupBox2), enabled)
                        << box->objectName().toStdString();
                    // isEnabled takes the parents into account, so it needs the group box enabled
                    // as well as the box itself.
                    EXPECT_EQ(box->isEnabled(), enabled && sheet.gridEnabled);
                    // Holds for each box: those on the sheet are ticked, and those off it count as
                    // selected though unticked. The column comes first here, while CheckGrid takes
                    // the row first.
                    EXPECT_TRUE(IsLabelSelected(d, column, row));
                }
            }
            EXPECT_EQ(d.GroupBox2->isEnabled(), sheet.gridEnabled);
            EXPECT_EQ(d.btnAllSet->isEnabledTo(d.GroupBox2), sheet.gridEnabled);
            EXPECT_EQ(d.btnAllClear->isEnabledTo(d.GroupBox2), sheet.gridEnabled);
            EXPECT_TRUE(d.btnOK->isEnabled());
        }
    }
}

TEST_F(OptionsDialogTest, DateItemSetsThePrintDate)
{
    const QDate today(2024, 2, 28);
    // Added to a date in 2024, these limits reach millions of years away, far outside what the
    // picker can show, so the result must be clamped and not wrapped.
    constexpr auto kMaxDays = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMinDays = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* name;
        bool valid;
        std::int32_t daysToAdd;
        QDate expected;
        QString shown;
    };
    const Case cases[] = {
        {"-1 is yesterday", true, -1, QDate(2024, 2, 27), QStringLiteral("2024/02/27")},
        {"+3 crosses the leap day", true, 3, QDate(2024, 3, 2), QStringLiteral("2024/03/02")},
        {"an invalid date item prints today", false, 5, today, QStringLiteral("2024/02/28")},
        {"beyond year 9999 stops at its last day", true, kMaxDays, QDate(9999, 12, 31),
            QStringLiteral("9999/12/31")},
        {"before year 100 stops at its first day", true, kMinDays, QDate(100, 1, 1),
            QStringLiteral("0100/01/01")},
    };
    for (const Case& date : cases) {
        SCOPED_TRACE(date.name);
        TDialog1 d;
        // Start from the opposite state so that enabling and disabling both show.
        d.ApplyDefinition(WithDate(Sheet(3, 2), !date.valid, 0), today.addDays(-100));
        // A date left over from the first load would show as 2023/11/20, which no case expects.
        // The invalid item carries 5 days to prove that they are ignored.
        d.ApplyDefinition(WithDate(Sheet(3, 2), date.valid, date.daysToAdd), today);

        EXPECT_EQ(d.PrintDate(), date.expected);
        EXPECT_EQ(d.DateTimePicker1->text(), date.shown);
        EXPECT_EQ(d.GroupBox1->isEnabled(), date.valid);
        // Looks at the picker's own flag. Through isEnabled it would seem disabled whenever its
        // group box is.
        EXPECT_EQ(d.DateTimePicker1->isEnabledTo(d.GroupBox1), date.valid);
    }
}

using UserAction = std::function<void(TDialog1&)>;

// Captures by value, because the click happens later, inside the dialog's loop, when this call has
// long returned.
UserAction ClickBox(int row, int column)
{
    return [=](TDialog1& d) { QTest::mouseClick(d.CheckGrid[row][column], Qt::LeftButton); };
}

// Takes a pointer to member, so that a table can name a button before the dialog it belongs to
// exists.
UserAction Click(QPushButton* TDialog1::*button)
{
    return [=](TDialog1& d) { QTest::mouseClick(d.*button, Qt::LeftButton); };
}

// The key goes to the dialog itself, where Return triggers the default button and Escape rejects.
UserAction Press(Qt::Key key)
{
    return [=](TDialog1& d) { QTest::keyClick(&d, key); };
}

const UserAction kCloseWindow = [](TDialog1& d) { d.close(); };
// Up steps the date section that is current in the picker. The tests rely only on the date being
// different afterwards.
const UserAction kStepDate = [](TDialog1& d) { QTest::keyClick(d.DateTimePicker1, Qt::Key_Up); };

// Runs Execute while the actions play inside its modal loop. A dialog the
// actions leave open is rejected, so that a fault cannot hang the run.
bool ExecuteWith(TDialog1& dialog, const std::vector<UserAction>& actions)
{
    // Queued before Execute, the timer fires once the dialog's loop runs. Capturing by reference
    // holds because Execute does not return until the dialog has closed, and the timer is dropped
    // if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&] {
        for (const UserAction& act : actions)
            act(dialog);
        // The last action is expected to close the dialog, so it should be hidden by now.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog.reject();
        }
    });
    return dialog.Execute();
}

TEST_F(OptionsDialogTest, ExecuteReportsChangesAndCancelUndoesThem)
{
    struct Case {
        const char* name;
        std::vector<UserAction> actions;
        // What Execute returns: true only when the dialog was accepted and its final state differs
        // from the one it opened with. Two clicks on the same box therefore report nothing.
        bool reported;
        QStringList untickedAfter;
        bool dateKept;
    };
    const QStringList none;
    // Row 1, column 2: the last label of the 3 x 2 sheet.
    const QStringList cb12 {QStringLiteral("CB12")};
    const Case cases[] = {
        {"OK without changes", {Click(&TDialog1::btnOK)}, false, none, true},
        {"cleared box, OK", {ClickBox(1, 2), Click(&TDialog1::btnOK)}, true, cb12, true},
        {"cleared box, Enter", {ClickBox(1, 2), Press(Qt::Key_Return)}, true, cb12, true},
        {"box cleared and ticked again, OK",
            {ClickBox(1, 2), ClickBox(1, 2), Click(&TDialog1::btnOK)}, false, none, true},
        {"all cleared then all selected, OK",
            {Click(&TDialog1::btnAllClear), Click(&TDialog1::btnAllSet), Click(&TDialog1::btnOK)},
            false, none, true},
        {"cleared box, Cancel", {ClickBox(1, 2), Click(&TDialog1::btnCancel)}, false, none, true},
        {"cleared box, Escape", {ClickBox(1, 2), Press(Qt::Key_Escape)}, false, none, true},
        {"cleared box, window closed", {ClickBox(1, 2), kCloseWindow}, false, none, true},
        {"new date, OK", {kStepDate, Click(&TDialog1::btnOK)}, true, none, false},
        {"new date, Cancel", {kStepDate, Click(&TDialog1::btnCancel)}, false, none, true},
        {"new date, Escape", {kStepDate, Press(Qt::Key_Escape)}, false, none, true},
    };
    const QDate today(2024, 2, 28);
    for (const Case& run : cases) {
        SCOPED_TRACE(run.name);
        TDialog1 d;
        d.ApplyDefinition(WithDate(Sheet(3, 2), true, 0), today);

        // Has to come first, as the checks below read the state that closing the dialog left
        // behind.
        EXPECT_EQ(ExecuteWith(d, run.actions), run.reported);
        EXPECT_EQ(UntickedBoxes(d), run.untickedAfter);
        EXPECT_EQ(d.PrintDate() == today, run.dateKept) << d.PrintDate().toString().toStdString();
    }
}

TEST_F(OptionsDialogTest, ClearAllLeavesLabelsOffTheSheetSelected)
{
    dialog.ApplyDefinition(Sheet(3, 2));
    dialog.show();

    QTest::mouseClick(dialog.btnAllClear, Qt::LeftButton);
    const QStringList onSheet {QStringLiteral("CB00"), QStringLiteral("CB01"),
        QStringLiteral("CB02"), QStringLiteral("CB10"), QStringLiteral("CB11"),
        QStringLiteral("CB12")};
    // The lists are compared in order, and UntickedBoxes goes row by row, so the names are written
    // that way too.
    EXPECT_EQ(UntickedBoxes(dialog), onSheet);
    for (int row = 0; row < kGrid; ++row) {
        for (int column = 0; column < kGrid; ++column) {
            const bool labelOnSheet = kThreeByTwo[row * kGrid + column] == 'X';
            // Clearing drops just the six labels on the sheet; the other 58 positions still count
            // as selected.
            EXPECT_EQ(IsLabelSelected(dialog, column, row), !labelOnSheet)
                << "row " << row << " column " << column;
        }
    }

    QTest::mouseClick(dialog.btnAllSet, Qt::LeftButton);
    EXPECT_TRUE(UntickedBoxes(dialog).isEmpty());
    EXPECT_TRUE(TickedBoxesOffTheSheet(dialog).isEmpty());
}

TEST_F(OptionsDialogTest, SelectionReadsEachBoxsOwnState)
{
    dialog.ApplyDefinition(Sheet(3, 2));
    // This box is on the sheet and enabled, while the next one is off it and disabled. Both are
    // unticked, so only the enabled state can make their answers differ.
    dialog.CheckGrid[1][2]->setChecked(false);
    dialog.CheckGrid[5][5]->setChecked(false);

    EXPECT_FALSE(IsLabelSelected(dialog, 2, 1)) << "an enabled box reports its tick";
    EXPECT_TRUE(IsLabelSelected(dialog, 5, 5)) << "a disabled box counts as selected";
    // A disabled owner window disables every widget in effect; the choice stands.
    dialog.setEnabled(false);
    // With the window disabled, isEnabled is false for CB12 as well. A reading based on it would
    // treat the box as off the sheet and wrongly report the label as selected.
    EXPECT_FALSE(IsLabelSelected(dialog, 2, 1));
    EXPECT_TRUE(IsLabelSelected(dialog, 5, 5));
}

TEST_F(OptionsDialogTest, LabelsOutsideTheGridAreAlwaysSelected)
{
    // In the design state every box is enabled and unticked; only CB12 is ticked here.
    dialog.CheckGrid[1][2]->setChecked(true);
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        int column;
        int row;
        bool selected;
    };
    // The first two cases mirror each other, so swapped row and column would fail both. 7 is the
    // last index inside the grid and 8 the first outside; the extreme values must be turned away
    // before they are used as an index.
    const Case cases[] = {
        {"column 2 row 1 is the ticked CB12", 2, 1, true},
        {"column 1 row 2 is the unticked CB21", 1, 2, false},
        {"last box of the grid", 7, 7, false},
        {"column 8", 8, 0, true},
        {"row 8", 0, 8, true},
        {"far beyond", kMax, kMax, true},
        {"negative column", -1, 0, true},
        {"negative row", 0, -1, true},
        {"most negative", kMin, kMin, true},
    };
    for (const Case& label : cases)
        EXPECT_EQ(IsLabelSelected(dialog, label.column, label.row), label.selected) << label.name;
}

TEST_F(OptionsDialogTest, BoxesShowAndChangeTheSharedOptions)
{
    // Declared before the dialog that works on it, so it is destroyed after it.
    TPrintOptions options;
    TDialog1 d(options);
    d.ApplyDefinition(Sheet(4, 11));
    // Changed elsewhere (the window's view): a label of the grid and one below it.
    options.selection.Set({3, 2}, false);
    // Row 10 lies below the 8 rows of the grid, so no box shows this label. Set takes the column
    // first: {3, 2} above is CB23.
    options.selection.Set({0, 10}, false);
    d.ShowOptions();
    EXPECT_EQ(UntickedBoxes(d), QStringList {QStringLiteral("CB23")});

    // Changed here: the same value, the label below the grid untouched.
    EXPECT_TRUE(ExecuteWith(d, {ClickBox(0, 0), Click(&TDialog1::btnOK)}));
    EXPECT_FALSE(options.selection.IsSelected(0, 0));
    EXPECT_FALSE(options.selection.IsSelected(0, 10));
    // A 4 x 11 sheet has 44 labels; the two cleared outside the dialog and CB00 cleared here are
    // missing.
    EXPECT_EQ(options.selection.SelectedCount(), 44 - 3);

    // Cancel puts back every label, not only those of the grid.
    EXPECT_FALSE(ExecuteWith(d, {Click(&TDialog1::btnAllSet), Click(&TDialog1::btnCancel)}));
    // Select all had raised the count to 44, the label in row 10 included, so a count of 41 shows
    // that the hidden labels were restored too.
    EXPECT_EQ(options.selection.SelectedCount(), 44 - 3);
    EXPECT_EQ(UntickedBoxes(d), (QStringList {QStringLiteral("CB00"), QStringLiteral("CB23")}));
}

TEST_F(OptionsDialogTest, SelectAllAndClearAllChooseForTheWholeSheet)
{
    TPrintOptions options;
    TDialog1 d(options);
    d.ApplyDefinition(Sheet(4, 11));
    // Chosen in the view, below the grid.
    options.selection.Set({0, 10}, false);

    // The boxes on the sheet were all ticked already, so the label in row 10 is the only
    // difference. Comparing just the grid would report no change.
    EXPECT_TRUE(ExecuteWith(d, {Click(&TDialog1::btnAllSet), Click(&TDialog1::btnOK)}))
        << "a label below the grid changed";
    EXPECT_EQ(options.selection.SelectedCount(), 44);

    EXPECT_TRUE(ExecuteWith(d, {Click(&TDialog1::btnAllClear), Click(&TDialog1::btnOK)}));
    // Clear all has to reach the 12 labels in rows 8 to 10 too, not only the 32 that have boxes.
    EXPECT_EQ(options.selection.SelectedCount(), 0);
    EXPECT_FALSE(options.selection.IsSelected(3, 10));
    EXPECT_EQ(UntickedBoxes(d).size(), 4 * 8) << "the grid shows the first 8 rows of it";
    EXPECT_TRUE(TickedBoxesOffTheSheet(d).isEmpty());

    // A box ticked after clearing all: that label only.
    EXPECT_TRUE(ExecuteWith(d, {ClickBox(0, 1), Click(&TDialog1::btnOK)}));
    // CB01 is column 1, row 0. A count of 1 shows that the click did not bring back any label
    // cleared before it.
    EXPECT_EQ(options.selection.SelectedCount(), 1);
    EXPECT_TRUE(options.selection.IsSelected(1, 0));
}

TEST_F(OptionsDialogTest, SaysHowManyLabelsLieBeyondTheGrid)
{
    struct Case {
        const char* name;
        std::int32_t columns;
        std::int32_t rows;
        QString note; // empty: none shown
    };
    // The counts are the sheet's labels less those in the grid: 4 x 11 leaves 3 rows of 4, or 12;
    // 10 x 10 leaves 100 - 64 = 36, with the corner counted once; 1 x 1008 leaves 1,000, which
    // needs the thousands separator.
    const Case cases[] = {
        {"3 x 2 fits", 3, 2, {}},
        {"8 x 8 fits", 8, 8, {}},
        {"4 x 11: 3 rows below", 4, 11, QStringLiteral("9 行目以降の 12 枚は画面で選びます")},
        {"10 x 2: 2 columns beside", 10, 2, QStringLiteral("9 列目以降の 4 枚は画面で選びます")},
        {"10 x 10: both", 10, 10,
            QStringLiteral("9 行目以降と 9 列目以降の 36 枚は画面で選びます")},
        {"a thousand rows", 1, 1008, QStringLiteral("9 行目以降の 1,000 枚は画面で選びます")},
    };
    for (const Case& sheet : cases) {
        SCOPED_TRACE(sheet.name);
        TDialog1 d;
        d.ApplyDefinition(Sheet(9, 9)); // a note before must not stay
        d.ApplyDefinition(Sheet(sheet.columns, sheet.rows));
        // The dialog is never shown here, so isVisible would be false in each case; isVisibleTo
        // tells whether the label would appear along with its group box.
        EXPECT_EQ(d.lblBeyondGrid->isVisibleTo(d.GroupBox2), !sheet.note.isEmpty());
        if (sheet.note.isEmpty())
            continue;
        EXPECT_EQ(d.lblBeyondGrid->text(), sheet.note);
        // Beside the grid, below the buttons, inside the group box, and read whole.
        const QRect place = d.lblBeyondGrid->geometry();
        EXPECT_GE(place.left(), d.CheckGrid[0][7]->geometry().right());
        EXPECT_GE(place.top(), d.btnAllClear->geometry().bottom());
        EXPECT_TRUE(d.GroupBox2->rect().contains(place));
        // The note may wrap, so its height at the label's width is what decides whether the text
        // is cut off.
        EXPECT_LE(d.lblBeyondGrid->heightForWidth(place.width()), place.height());
    }
}

} // namespace
} // namespace labelon
