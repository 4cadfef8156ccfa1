/*
 * The tests drive the label definition editor through its own widgets, save, and then compare the
 * file byte by byte or reload it with LoadDefinition. OpenEditor puts the bytes of a sheet into a
 * temporary file, opens an editor on it and records refusals, so a test can read why a save was
 * turned down. Many expected files are derived from kSheet by text replacement, which proves that
 * untouched lines survive. The tests that start from the main window pass their answer to
 * AnswerNextModal beforehand, because triggering the edit action blocks until the dialog closes.
 */
#include "editor/definition_editor.h"

#include "app/main_window.h"
#include "dates/date_offsets.h"
#include "dates/date_text.h"
#include "definition/date_items.h"
#include "definition/definition_format.h"
#include "definition/definition_loader.h"
#include "definition/test_files.h"
#include "editor/label_canvas.h"
#include "encoding/encoding_detect.h"
#include "file_size_limit.h"
#include "modal_answer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace labelon {
namespace {

using testing::TestFiles;

// The shared starting sheet. The CR LF ends, the two comments and the odd spacing before "; 8 段"
// are there to be preserved by a save. The date box spans the whole label, 0 to 700, so a right
// edge above 700 counts as off the label. It has no unit, format or month_only key, and tests rely
// on their absence when they check which keys a save adds.
const QString kSheet
    = QStringLiteral("; お店のラベル\r\n"
                     "[LabelPaper]\r\nfont_name = Noto Sans CJK JP\r\n"
                     "width = 2100\r\nheight = 2970\r\ntop_margin = 0\r\n"
                     "left_margin = 0\r\nlabel_width = 700\r\nlabel_height = 371\r\n"
                     "columns = 3\r\nrows = 8   ; 8 段\r\ncolumn_margin = 0\r\n"
                     "row_margin = 0\r\n\r\n"
                     "[Date]\r\nfont_height = 60\r\ntop = 40\r\nbottom = 140\r\n"
                     "left = 0\r\nright = 700\r\ndays_to_add = 0\r\n\r\n"
                     "[LabelString0]\r\ncaption = 賞味期限\r\nfont_height = 50\r\n"
                     "top = 200\r\nbottom = 300\r\nleft = 100\r\nright = 600\r\n");

QByteArray Utf8(const QString& text)
{
    // The three bytes are the UTF-8 byte order mark. Comparisons with Contents need it on the
    // expected side, and tests that search the saved text drop it with mid(3).
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QByteArray Contents(const QString& path)
{
    // The file is opened without text mode, so CR LF reaches the comparison unchanged on every
    // platform.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

StockCatalogue ShippedCatalogue()
{
    // The path names no file, yet the tests find entries such as a4-65-38.1x21.2, so they depend
    // on the catalogue the loader supplies when there is none to read.
    return LoadStockCatalogue(QStringLiteral("/nonexistent/stock.json"));
}

// Sends a press, one move and a release straight to the widget. sendEvent returns after the event
// is handled, so the canvas and the fields can be checked right after the call. Both points are in
// widget coordinates, so label positions have to go through toWidget first.
void Drag(QWidget* widget, QPointF from, QPointF to)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, widget->mapToGlobal(from), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // As in real Qt events, a move has no button of its own and carries the held left button in
    // the buttons state. Without that state a widget would take it for hovering.
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, widget->mapToGlobal(to), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Types a value into a field as the user does: select all, then the digits.
void TypeInto(QSpinBox* field, int value)
{
    // Selecting all first makes the digits replace the old value. Without it, 9 typed into a field
    // showing 8 could give 89 or 98.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::number(value));
}

// Copies the values in field order, so a test can keep them and compare again after another
// action.
std::vector<int> Values(const std::vector<QSpinBox*>& fields)
{
    std::vector<int> values;
    for (const QSpinBox* field : fields)
        values.push_back(field->value());
    return values;
}

int CaptionValue(const DefinitionEditor& editor, int row, int column)
{
    // The cast is unchecked, so the column must be one whose cell holds a spin box. Column 0 holds
    // the caption text as an item. Of the others used below, 2 is top and 5 is right.
    return static_cast<QSpinBox*>(editor.captionTable->cellWidget(row, column))->value();
}

// Clicks the button of a question box that says text.
void ClickButton(QMessageBox& box, const QString& text)
{
    // Buttons are matched by their exact visible text, so a changed wording in the application
    // shows up here as a failure.
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    // The box is closed even when the button is not found. Otherwise its modal loop would go on
    // waiting and the test would hang instead of failing.
    box.reject();
}

// An editor opened on a temporary copy of the given bytes. Members are initialised in the order
// declared: files must exist before path is written through it, and path before the editor reads
// it. The refusal callback holds this, so the object has to stay where it was built.
struct OpenEditor {
    TestFiles files;
    QString path;
    std::unique_ptr<DefinitionEditor> editor;
    // Reasons in the order they were given. Tests check the size as well, so a refusal given twice
    // would fail.
    QStringList refusals;

    explicit OpenEditor(const QByteArray& bytes)
        : path(files.write(QStringLiteral("sheet.txt"), bytes))
        , editor(std::make_unique<DefinitionEditor>(path, ShippedCatalogue()))
    {
        // Replaces the way the editor reports a refusal, so a refused Save comes back to the test
        // with its reason kept.
        editor->showRefusal = [this](const QString& reason) { refusals.append(reason); };
        // A fixed size and a shown window give the canvas its layout before a test asks toWidget
        // for positions.
        editor->resize(1100, 800);
        editor->show();
    }
};

TEST(DefinitionEditor, ChangeAValueMoveABoxSaveAndReload)
{
    OpenEditor open(Utf8(kSheet));
    DefinitionEditor& editor = *open.editor;
    // paperFields follows the order of the keys in [LabelPaper]: 0 is width, 1 height, 2
    // top_margin, 3 left_margin, 4 label_width, 5 label_height, 6 columns and 7 rows.
    EXPECT_EQ(editor.paperFields[7]->value(), 8);
    EXPECT_EQ(editor.captionTable->item(0, 0)->text(), QStringLiteral("賞味期限"));
    // Box 0 is the date and boxes 1 to 10 are captions 0 to 9, empty captions included. Extra
    // dates and barcodes come after these once they are in use.
    ASSERT_EQ(editor.canvas->boxes().size(), 11u);
    // The file stores edges and the canvas a position and size: left 100 to right 600 is 500 wide,
    // top 200 to bottom 300 is 100 high.
    EXPECT_EQ(editor.canvas->boxes()[1].rect, QRect(100, 200, 500, 100));

    editor.paperFields[7]->setValue(9); // rows

    // Caption 0's box, dragged by its middle 50 units right and 20 down.
    LabelCanvas* canvas = editor.canvas;
    // The middle of the box is ((100 + 600) / 2, (200 + 300) / 2) = (350, 250). Grabbing it there
    // moves the box, whereas grabbing the lower right corner resizes it.
    const QPointF middle = canvas->toWidget(QPointF(350, 250));
    Drag(canvas, middle, canvas->toWidget(QPointF(400, 270)));
    const QRect moved = canvas->boxes()[1].rect;
    // The drag goes through widget coordinates, so the new position is checked to within 2 units.
    // The size is checked exactly, since a move must not round it.
    EXPECT_NEAR(moved.x(), 150, 2);
    EXPECT_NEAR(moved.y(), 220, 2);
    EXPECT_EQ(moved.size(), QSize(500, 100)) << "a move keeps the size";
    // Its lower right corner, dragged 40 units left: only the size changes.
    Drag(canvas, canvas->toWidget(moved.topLeft() + QPointF(500, 100)),
        canvas->toWidget(moved.topLeft() + QPointF(460, 100)));
    const QRect resized = canvas->boxes()[1].rect;
    EXPECT_EQ(resized.topLeft(), moved.topLeft());
    EXPECT_NEAR(resized.width(), 460, 2);

    // A refused save stops the test here and prints the reason, because the reload below would
    // only read the old file.
    ASSERT_TRUE(editor.Save()) << open.refusals.join(u'\n').toStdString();
    EXPECT_EQ(editor.result(), QDialog::Accepted);

    const LoadResult load = LoadDefinition(open.path);
    ASSERT_TRUE(load.loaded);
    const TLabelItem& caption = load.definition->captions[0];
    EXPECT_EQ(load.definition->paper.rows, 9);
    // The canvas has already settled on whole units, so the saved edges must match it exactly,
    // without the tolerance used above.
    EXPECT_EQ(caption.left, resized.x());
    // The right edge is x plus width. QRect::right() would give one less, because it names the
    // last column inside the rectangle.
    EXPECT_EQ(caption.right, resized.x() + resized.width());
    EXPECT_EQ(caption.top, resized.y());
    EXPECT_EQ(caption.bottom, resized.y() + resized.height());

    // Every other line is as it was, comment and CR LF included.
    QString expected = kSheet;
    // Each pattern occurs once in kSheet, so a replacement changes one line. [Date] has top = 40
    // and left = 0, for example, and is not caught by the caption's top = 200 and left = 100.
    expected.replace(QStringLiteral("rows = 8   ;"), QStringLiteral("rows = 9   ;"));
    expected.replace(QStringLiteral("top = 200"), QStringLiteral("top = %1").arg(caption.top));
    expected.replace(
        QStringLiteral("bottom = 300"), QStringLiteral("bottom = %1").arg(caption.bottom));
    expected.replace(QStringLiteral("left = 100"), QStringLiteral("left = %1").arg(caption.left));
    expected.replace(
        QStringLiteral("right = 600"), QStringLiteral("right = %1").arg(caption.right));
    EXPECT_EQ(Contents(open.path), Utf8(expected));
}

// The format field: a common form picked, a refused format explained, and
// a year-and-month date saved as two new keys in [Date].
TEST(DefinitionEditor, DateFormatFieldShowsAnExampleAndSavesOnlyItsKeys)
{
    OpenEditor open(Utf8(kSheet));
    DefinitionEditor& editor = *open.editor;
    const QDate today = QDate::currentDate();
    EXPECT_EQ(editor.dateFormatExample->text(), FormatPrintDate(today)) << "no format: yy/MM/dd";

    const int reiwa = editor.dateFormatChoice->findData(QStringLiteral("{Gy年M月d日}"));
    // findData gives -1 for a form the list lacks. The check also rules out the first entry, index
    // 0.
    ASSERT_GT(reiwa, 0);
    // A combo box sends activated only when the user picks an entry, not when code sets the index,
    // so the test emits it to imitate the pick.
    emit editor.dateFormatChoice->activated(reiwa);
    EXPECT_EQ(editor.dateFormat->text(), QStringLiteral("{Gy年M月d日}"));
    const QString reiwaText = FormatDate(QStringLiteral("{Gy年M月d日}"), today);
    // Checks the era name in the expected text itself. If FormatDate failed, the comparisons below
    // could match two equally wrong texts.
    EXPECT_TRUE(reiwaText.startsWith(QStringLiteral("令和"))) << reiwaText.toStdString();
    EXPECT_EQ(editor.dateFormatExample->text(), reiwaText);
    EXPECT_EQ(editor.canvas->boxes()[0].text, reiwaText) << "the label shows it too";

    // The closing brace is missing. The message has to give the place of the opening brace, which
    // is character 1.
    editor.dateFormat->setText(QStringLiteral("{yyyy.MM"));
    EXPECT_TRUE(editor.dateFormatExample->text().contains(QStringLiteral("format の 1 文字目")))
        << editor.dateFormatExample->text().toStdString();

    editor.dateFormat->setText(QStringLiteral("{yyyy.MM}"));
    editor.dateMonthOnly->setChecked(true);
    // With month only ticked, the example is worked out from EndOfLastWholeMonth(today) instead of
    // today.
    EXPECT_EQ(editor.dateFormatExample->text(),
        FormatDate(QStringLiteral("{yyyy.MM}"), EndOfLastWholeMonth(today)));
    ASSERT_TRUE(editor.Save()) << open.refusals.join(u'\n').toStdString();

    const LoadResult load = LoadDefinition(open.path);
    ASSERT_TRUE(load.loaded);
    EXPECT_EQ(load.definition->date.format, QStringLiteral("{yyyy.MM}"));
    EXPECT_EQ(load.definition->date.month_only, 1);
    // Only the two keys are new; months and years to add stay out at their default.
    const QString saved = QString::fromUtf8(Contents(open.path).mid(3));
    EXPECT_EQ(saved.count(QStringLiteral("format = {yyyy.MM}")), 1) << saved.toStdString();
    EXPECT_EQ(saved.count(QStringLiteral("month_only = 1")), 1) << saved.toStdString();
    EXPECT_FALSE(saved.contains(QStringLiteral("months_to_add"))) << saved.toStdString();
    // Taking the two new lines out again must leave kSheet exactly, which also proves that they
    // were added as whole lines ending in CR LF.
    QString without = saved;
    without.remove(QStringLiteral("format = {yyyy.MM}\r\n"));
    without.remove(QStringLiteral("month_only = 1\r\n"));
    EXPECT_EQ(without, kSheet) << "every other line is as it was";
}

// The extra dates: shown in their table and on the label, and a date
// ticked into use saved as a new section of the keys it needs.
TEST(DefinitionEditor, ExtraDatesAreEditedInTheirTable)
{
    // Works on a copy of kSheet with a [Date1] section added after an empty line, so row 0 of the
    // table is in use and row 1 is not.
    QString sheet = kSheet;
    sheet.append(QStringLiteral("\r\n[Date1]\r\nfont_height = 40\r\ntop = 310\r\nbottom = 360\r\n"
                                "left = 0\r\nright = 700\r\nformat = 製造 {yyyy.MM.dd}\r\n"));
    OpenEditor open(Utf8(sheet));
    DefinitionEditor& editor = *open.editor;
    QTableWidget& table = *editor.extraDateTable;
    const auto& keys = LabelonFormat().extraDates.keys;
    // Finds the column of a key from the format's own key list: keys[i] is in column i + 1,
    // because column 0 is the tick box for use. The tests thus follow the list if keys are added
    // or reordered. An unknown name is recorded as a failure.
    const auto columnOf = [&](const char* name) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].name == QLatin1String(name))
                return static_cast<int>(i) + 1;
        }
        ADD_FAILURE() << "no key " << name;
        return 0;
    };
    // For the keys edited as numbers. The format key is a plain table item and is read through
    // item instead.
    const auto spin = [&](int row, const char* name) {
        return static_cast<QSpinBox*>(table.cellWidget(row, columnOf(name)));
    };
    EXPECT_EQ(table.item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(table.item(1, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(table.item(0, columnOf("format"))->text(), QStringLiteral("製造 {yyyy.MM.dd}"));
    EXPECT_EQ(spin(0, "top")->value(), 310);
    ASSERT_EQ(editor.canvas->boxes().size(), 12u) << "the captions, then [Date1]";
    const QDate today = QDate::currentDate();
    EXPECT_EQ(
        editor.canvas->boxes()[11].text, QStringLiteral("製造 ") + today.toString(u"yyyy.MM.dd"));
    // Top 310 to bottom 360 gives a height of 50.
    EXPECT_EQ(editor.canvas->boxes()[11].rect, QRect(0, 310, 700, 50));

    // Dragged on the label, the box writes its own row.
    LabelCanvas* canvas = editor.canvas;
    // Grabs the box at its middle, (0 + 700) / 2 = 350 and (310 + 360) / 2 = 335, and moves it 10
    // units up, so top goes from 310 to about 300.
    Drag(canvas, canvas->toWidget(QPointF(350, 335)), canvas->toWidget(QPointF(350, 325)));
    EXPECT_NEAR(spin(0, "top")->value(), 300, 2);

    // Ticking column 0 brings the row into use. That adds a thirteenth box to the canvas and makes
    // the save write the section.
    table.item(1, 0)->setCheckState(Qt::Checked);
    // years_to_add is left alone on purpose, so the end of the test can check that a default value
    // is not written.
    for (const auto& [name, value] : {std::pair {"font_height", 30}, {"top", 10}, {"bottom", 40},
             {"left", 0}, {"right", 300}, {"months_to_add", 6}})
        spin(1, name)->setValue(value);
    table.item(1, columnOf("format"))->setText(QStringLiteral("{yyyy.MM}"));
    // The table edits month_only as a number, 1 for yes, where the main date has a check box for
    // it.
    spin(1, "month_only")->setValue(1);
    ASSERT_EQ(editor.canvas->boxes().size(), 13u);
    // Beyond the label's 700, an extra date is pointed out by its own name.
    EXPECT_FALSE(editor.boxWarnings->isVisibleTo(&editor));
    spin(1, "right")->setValue(900);
    EXPECT_TRUE(editor.boxWarnings->isVisibleTo(&editor));
    EXPECT_TRUE(editor.boxWarnings->text().contains(QStringLiteral("日付 2")))
        << editor.boxWarnings->text().toStdString();
    // Put back within the label, so 300 is the value expected after the reload.
    spin(1, "right")->setValue(300);
    // The order matters: the six months are added first, and the last whole month is taken from
    // the result.
    EXPECT_EQ(editor.canvas->boxes()[12].text,
        EndOfLastWholeMonth(today.addMonths(6)).toString(u"yyyy.MM"));
    ASSERT_TRUE(editor.Save()) << open.refusals.join(u'\n').toStdString();

    const LoadResult load = LoadDefinition(open.path);
    ASSERT_TRUE(load.loaded);
    // Section numbers start at 1 and the array at 0, so [Date2] is extraDates[1]. Barcodes differ
    // here: [Barcode2] is barcodes[2].
    const TDateItem& second = load.definition->extraDates[1];
    EXPECT_TRUE(second.valid);
    EXPECT_EQ(second.months_to_add, 6);
    EXPECT_EQ(second.month_only, 1);
    EXPECT_EQ(second.format, QStringLiteral("{yyyy.MM}"));
    EXPECT_EQ(second.right, 300);
    // The first extra date was only dragged, so its format must come through the save unchanged.
    EXPECT_EQ(load.definition->extraDates[0].format, QStringLiteral("製造 {yyyy.MM.dd}"));
    const QString saved = QString::fromUtf8(Contents(open.path).mid(3));
    EXPECT_TRUE(saved.contains(QStringLiteral("[Date2]"))) << saved.toStdString();
    EXPECT_FALSE(saved.contains(QStringLiteral("years_to_add"))) << "left at its default";
}

// The column of a barcode key in the barcode table, after the use column.
int BarcodeColumn(const char* name)
{
    // Same rule as for the extra dates: keys[i] is in column i + 1, after the tick box.
    const auto& keys = LabelonFormat().barcodes.keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].name == QLatin1String(name))
            return static_cast<int>(i) + 1;
    }
    ADD_FAILURE() << "no key " << name;
    return 0;
}

// For keys whose cell is a spin box. The type has a combo box, reached through BarcodeType, and
// data is a plain table item.
QSpinBox* BarcodeSpin(const DefinitionEditor& editor, int row, const char* name)
{
    return static_cast<QSpinBox*>(editor.barcodeTable->cellWidget(row, BarcodeColumn(name)));
}

QComboBox* BarcodeType(const DefinitionEditor& editor, int row)
{
    return static_cast<QComboBox*>(editor.barcodeTable->cellWidget(row, BarcodeColumn("type")));
}

TEST(DefinitionEditor, BarcodesAreEditedInTheirTable)
{
    OpenEditor open(Utf8(kSheet));
    DefinitionEditor& editor = *open.editor;
    QTableWidget& table = *editor.barcodeTable;
    // The table has a row for every possible barcode, used or not, so the row number is also the
    // number in the section name.
    ASSERT_EQ(table.rowCount(), kBarcodeCount);
    for (int row = 0; row < kBarcodeCount; ++row)
        EXPECT_EQ(table.item(row, 0)->checkState(), Qt::Unchecked) << row;
    // The starting count: the date and ten captions. The first barcode in use therefore becomes
    // box 11.
    ASSERT_EQ(editor.canvas->boxes().size(), 11u) << "the date and the captions only";

    table.item(2, 0)->setCheckState(Qt::Checked);
    BarcodeType(editor, 2)->setCurrentText(QStringLiteral("gs1-128"));
    // The braces hold a date field inside the barcode data. It is filled in when the example is
    // made, and the rest is carried over as typed.
    table.item(2, BarcodeColumn("data"))
        ->setText(QStringLiteral("(01)04912345678904(17){yyMMdd}(10)A63"));
    for (const auto& [name, value] :
        {std::pair {"top", 300}, {"bottom", 360}, {"left", 50}, {"right", 650}})
        BarcodeSpin(editor, 2, name)->setValue(value);
    // [Date] adds no days: the example carries today.
    const QString filled = QStringLiteral("(01)04912345678904(17)")
        + QDate::currentDate().toString(u"yyMMdd") + QStringLiteral("(10)A63");
    // The example line begins with the section name and ends with the filled data, so the two ends
    // are checked separately.
    EXPECT_TRUE(editor.barcodeExample->text().endsWith(filled))
        << editor.barcodeExample->text().toStdString();
    EXPECT_TRUE(editor.barcodeExample->text().startsWith(QStringLiteral("Barcode2")))
        << editor.barcodeExample->text().toStdString();
    ASSERT_EQ(editor.canvas->boxes().size(), 12u);
    // Left 50 to right 650 is 600 wide, top 300 to bottom 360 is 60 high.
    EXPECT_EQ(editor.canvas->boxes()[11].rect, QRect(50, 300, 600, 60));
    // On the canvas a barcode is labelled with its type, while the filled data is shown in the
    // example below the table.
    EXPECT_EQ(editor.canvas->boxes()[11].text, QStringLiteral("gs1-128"));

    // Beyond the label's 700, the barcode is pointed out by its own name.
    EXPECT_FALSE(editor.boxWarnings->isVisibleTo(&editor));
    BarcodeSpin(editor, 2, "right")->setValue(900);
    EXPECT_TRUE(editor.boxWarnings->isVisibleTo(&editor));
    EXPECT_TRUE(editor.boxWarnings->text().contains(QStringLiteral("バーコード 2")))
        << editor.boxWarnings->text().toStdString();
    BarcodeSpin(editor, 2, "right")->setValue(650);
    EXPECT_FALSE(editor.boxWarnings->isVisibleTo(&editor));

    // Dragged on the label, the box writes its own row.
    LabelCanvas* canvas = editor.canvas;
    // The box is held at its middle, (50 + 650) / 2 = 350 and (300 + 360) / 2 = 330, and moved 20
    // units up, so top goes from 300 to about 280.
    Drag(canvas, canvas->toWidget(QPointF(350, 330)), canvas->toWidget(QPointF(350, 310)));
    EXPECT_NEAR(BarcodeSpin(editor, 2, "top")->value(), 280, 2);
    // The tolerance is for the position alone. The height of 60 and the left edge must come
    // through the move exactly.
    EXPECT_EQ(
        BarcodeSpin(editor, 2, "bottom")->value() - BarcodeSpin(editor, 2, "top")->value(), 60);
    EXPECT_EQ(BarcodeSpin(editor, 2, "left")->value(), 50);
    // The row and the canvas must show the same number, whatever the drag was rounded to.
    EXPECT_EQ(BarcodeSpin(editor, 2, "top")->value(), canvas->boxes()[11].rect.top());

    BarcodeSpin(editor, 2, "human_readable")->setValue(0);
    // Taken before the save, so the item read back from the file can be compared with what the
    // editor held.
    const TBarcodeItem edited = editor.EditedDefinition().barcodes[2];
    ASSERT_TRUE(editor.Save()) << open.refusals.join(u'\n').toStdString();

    const LoadResult load = LoadDefinition(open.path);
    ASSERT_TRUE(load.loaded);
    EXPECT_TRUE(load.problems.empty());
    EXPECT_EQ(load.definition->barcodes[2], edited);
    EXPECT_TRUE(edited.valid);
    EXPECT_EQ(edited.type, QStringLiteral("gs1-128"));
    EXPECT_EQ(edited.human_readable, 0);
    // Saving one barcode must not bring any other row into use.
    for (int row = 0; row < kBarcodeCount; ++row)
        EXPECT_EQ(load.definition->barcodes[row].valid, row == 2) << row;
    const QString saved = QString::fromUtf8(Contents(open.path).mid(3));
    EXPECT_TRUE(saved.contains(QStringLiteral("[Barcode2]"))) << saved.toStdString();
    EXPECT_FALSE(saved.contains(QStringLiteral("[Barcode0]"))) << saved.toStdString();
    // The search is case sensitive, so the [Date] heading does not count as a match for the
    // barcode's date key.
    EXPECT_FALSE(saved.contains(QStringLiteral("date = "))) << "left at its default";

    // Opened again, the editor shows the row as saved.
    OpenEditor again(Contents(open.path));
    // A second editor on the saved bytes must arrive at the same barcodes as the loader, unused
    // rows included.
    EXPECT_EQ(again.editor->EditedDefinition().barcodes, load.definition->barcodes);
    EXPECT_EQ(BarcodeType(*again.editor, 2)->currentText(), QStringLiteral("gs1-128"));
}

TEST(DefinitionEditor, RefusedBarcodeDataShowsWhyAsTheProblemsListDoes)
{
    // One refused barcode: it is first put through the loader, then typed into the editor, and
    // both must give the same reason.
    struct Case {
        const char* type;
        const char* data;
        const char* key; // the key the problems list names
    };
    // The second row differs from a valid number in its last digit alone. The first twelve digits
    // give 29 + 3 × 29 = 116, and 4 more reach the next multiple of ten, so the check digit would
    // be 4, not 5.
    const Case cases[] = {
        {"ean13", "49123456789A", "data"},                        // a letter
        {"ean13", "4912345678905", "data"},                       // a wrong check digit
        {"gs1-128", "(01)04912345678904(17)261301", "data"},      // month 13
        {"gs1-128", "(01)04912345678904(17){yyMMdd}(99", "data"}, // a malformed AI
        {"qr", "{yyyy.MM", "data"},                               // an unclosed field
        {"upc", "123", "type"},
    };
    for (const Case& c : cases) {
        const QString type = QString::fromUtf8(c.type);
        const QString data = QString::fromUtf8(c.data);
        QString sheet = kSheet;
        // Passing both values to one arg call replaces %1 and %2 together, so nothing in the first
        // value can be taken for the second marker.
        sheet.append(QStringLiteral("\r\n[Barcode1]\r\ntype = %1\r\ndata = %2\r\ntop = 300\r\n"
                                    "bottom = 360\r\nleft = 50\r\nright = 650\r\n")
                         .arg(type, data));
        const LoadResult load = LoadDefinitionBytes(QStringLiteral("sheet.txt"), Utf8(sheet));
        // Takes the first error in [Barcode1] that names a key. Its text is the wording the editor
        // is held to below.
        const auto problem
            = std::find_if(load.problems.begin(), load.problems.end(), [&](const Problem& p) {
                  return p.section == QLatin1String("Barcode1") && p.severity == Severity::Error
                    && !p.key.isEmpty(); // not the line that says the section is ignored
              });
        // Stops before the iterator is used if the loader found nothing to refuse.
        ASSERT_NE(problem, load.problems.end()) << c.data;
        EXPECT_EQ(problem->key, QString::fromUtf8(c.key)) << c.data;

        // Typed into a fresh row, the same data is refused with the same words.
        OpenEditor open(Utf8(kSheet));
        DefinitionEditor& editor = *open.editor;
        editor.barcodeTable->item(1, 0)->setCheckState(Qt::Checked);
        // In a combo box that is not editable, setCurrentText only picks entries that exist. The
        // upc case therefore also needs the box to hold a type that the format refuses.
        BarcodeType(editor, 1)->setCurrentText(type);
        editor.barcodeTable->item(1, BarcodeColumn("data"))->setText(data);
        // A search within the text, because the example puts the row's name in front of the
        // message.
        EXPECT_TRUE(editor.barcodeExample->text().contains(problem->text))
            << c.data << ": " << editor.barcodeExample->text().toStdString() << " / "
            << problem->text.toStdString();

        // Mended, the row shows its example instead.
        BarcodeType(editor, 1)->setCurrentText(QStringLiteral("qr"));
        editor.barcodeTable->item(1, BarcodeColumn("data"))->setText(QStringLiteral("A63"));
        // Type and data are both replaced, so all the cases end in the same state. Comparing the
        // whole text shows that nothing of the old message is left.
        EXPECT_EQ(editor.barcodeExample->text(), QStringLiteral("Barcode1: A63")) << c.data;
    }
}

TEST(DefinitionEditor, RefusalLeavesTheFileAndTheDialogOpen)
{
    QStringEncoder toShiftJis("Shift_JIS");
    // The same sheet in Shift_JIS, which has Japanese text but no ©. The editor has to keep to the
    // file's encoding, so this one character makes the save impossible.
    const QByteArray original = toShiftJis.encode(kSheet);
    OpenEditor open(original);
    open.editor->captionTable->item(0, 0)->setText(QStringLiteral("賞味期限 ©"));
    EXPECT_FALSE(open.editor->Save());
    ASSERT_EQ(open.refusals.size(), 1);
    EXPECT_TRUE(open.refusals[0].contains(QStringLiteral("文字コード")))
        << open.refusals[0].toStdString();
    // The character, the encoding and the way out.
    for (const QString& named : {QStringLiteral("©"), QStringLiteral("Shift_JIS"),
             QStringLiteral("新しいファイルに保存"), QStringLiteral("UTF-8")})
        EXPECT_TRUE(open.refusals[0].contains(named)) << named.toStdString();
    // Compared with the bytes before the attempt: a refused save must not have converted or
    // shortened the file.
    EXPECT_EQ(Contents(open.path), original);
    EXPECT_TRUE(open.editor->isVisible());
}

TEST(DefinitionEditor, ChangesBetweenDefinitions)
{
    OpenEditor open(Utf8(kSheet));
    // The starting definition comes from the editor, so the comparison begins with values as the
    // editor itself holds them.
    const TLabelDefinition original = open.editor->EditedDefinition();
    struct Case {
        const char* name;
        // Applied to a fresh copy of the original for each case, so no case sees the edits of
        // another.
        std::function<void(TLabelDefinition&)> edit;
        std::vector<ValueChange> changes;
        bool refused;
    };
    // Values are read as UTF-8 because captions are Japanese. Section and key names are plain
    // Latin letters.
    const auto set = [](const char* section, const char* key, const char* value) {
        return ValueChange {
            QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(value)};
    };
    const Case cases[] = {
        {"nothing changed", [](TLabelDefinition&) {}, {}, false},
        {"one field", [](TLabelDefinition& d) { d.date.days_to_add = 2; },
            {set("Date", "days_to_add", "2")}, false},
        {"a new caption brings its whole section",
            [](TLabelDefinition& d) {
                // Caption 1 is not in kSheet, so all six of its keys count as changes, even those
                // whose values equal caption 0's. The list is compared in order, caption first.
                d.captions[1] = d.captions[0];
                d.captions[1].caption = QStringLiteral("ロット");
            },
            {set("LabelString1", "caption", "ロット"), set("LabelString1", "font_height", "50"),
                set("LabelString1", "top", "200"), set("LabelString1", "bottom", "300"),
                set("LabelString1", "left", "100"), set("LabelString1", "right", "600")},
            false},
        {"dropping the date is refused", [](TLabelDefinition& d) { d.date.valid = false; }, {},
            true},
    };
    for (const Case& c : cases) {
        TLabelDefinition edited = original;
        c.edit(edited);
        const ChangeList list = ChangesBetween(original, edited);
        // The refused case expects an empty list as well, so no part of a refused edit is handed
        // on for writing.
        EXPECT_EQ(list.changes, c.changes) << c.name;
        EXPECT_EQ(!list.problem.isEmpty(), c.refused) << c.name;
    }
}

TEST(DefinitionEditor, CatalogueChoiceFillsThePaper)
{
    OpenEditor open(Utf8(kSheet));
    const StockCatalogue catalogue = ShippedCatalogue();
    const auto entry = std::find_if(catalogue.entries.begin(), catalogue.entries.end(),
        [](const StockEntry& e) { return e.id == u"a4-65-38.1x21.2"; });
    ASSERT_NE(entry, catalogue.entries.end());
    // The editor got its own catalogue from the same call, so a position in this one names the
    // same entry there.
    open.editor->ApplyStock(static_cast<int>(entry - catalogue.entries.begin()));
    EXPECT_EQ(open.editor->paperFields[6]->value(), 5);   // columns
    EXPECT_EQ(open.editor->paperFields[7]->value(), 13);  // rows
    // The entry is 38.1 mm wide, and 38.1 × 10 = 381. Its 5 columns and 13 rows make 65 labels.
    EXPECT_EQ(open.editor->paperFields[4]->value(), 381); // label_width in 0.1 mm
    // A stock describes the paper, so the font read from the file has to stay.
    EXPECT_EQ(open.editor->fontChoice->currentText(), QStringLiteral("Noto Sans CJK JP"));
}

// The editor writes the unit of the lengths it fills in from the catalogue,
// and keeps a file's own unit, or its lack of one, otherwise.
TEST(DefinitionEditor, SavesTheUnitItsLengthsAreIn)
{
    const StockCatalogue catalogue = ShippedCatalogue();
    const auto entry = std::find_if(catalogue.entries.begin(), catalogue.entries.end(),
        [](const StockEntry& e) { return e.id == u"a4-65-38.1x21.2"; });
    ASSERT_NE(entry, catalogue.entries.end());
    const int stock = static_cast<int>(entry - catalogue.entries.begin());
    // replace changes the string it is called on, so it works on a copy and leaves kSheet as it is
    // for the other cases.
    const QString withUnit = QString(kSheet).replace(
        QStringLiteral("row_margin = 0\r\n"), QStringLiteral("row_margin = 0\r\nunit = 0.01mm\r\n"));
    struct Case {
        const char* name;
        QString file;
        int unitChoice;  // -1: no stock chosen, only rows changed
        QString unit;    // as reloaded
        int labelWidth;  // as reloaded
    };
    // Picking the stock turns 38.1 mm into 381 tenths or, in whole millimetres, 38. In the two
    // cases without a stock the width stays 700 whatever the unit says, because keeping a unit
    // must not convert anything.
    const Case cases[] = {
        {"no unit, rows changed", kSheet, -1, QString(), 700},
        {"own unit, rows changed", withUnit, -1, QStringLiteral("0.01mm"), 700},
        {"stock in 0.1 mm", kSheet, 0, QStringLiteral("0.1mm"), 381},
        {"stock in 1 mm over a unit of its own", withUnit, 1, QStringLiteral("mm"), 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenEditor open(Utf8(c.file));
        DefinitionEditor& editor = *open.editor;
        if (c.unitChoice >= 0) {
            // The unit is chosen first, so that ApplyStock fills the lengths in with it.
            editor.unitChoice->setCurrentIndex(c.unitChoice);
            editor.ApplyStock(stock);
        } else {
            // A change that is not a length gives the save something to write, while the unit has
            // no reason to change.
            editor.paperFields[7]->setValue(9); // rows
        }
        ASSERT_TRUE(editor.Save()) << open.refusals.join(u'\n').toStdString();
        const LoadResult load = LoadDefinition(open.path);
        ASSERT_TRUE(load.loaded);
        EXPECT_EQ(load.definition->paper.unit, c.unit);
        EXPECT_EQ(load.definition->paper.label_width, c.labelWidth);
        // Looks in the raw bytes, because a sheet without a unit must not gain an empty unit line.
        EXPECT_EQ(Contents(open.path).contains("unit ="), !c.unit.isEmpty());
    }

    // A new definition starts from the catalogue in tenths of a millimetre.
    TestFiles files;
    // An empty path starts a new definition, which has no file until the save asks for a name.
    DefinitionEditor fresh(QString(), catalogue);
    const QString chosen = files.path(QStringLiteral("new.txt"));
    // Stands in for the question about the file name. The lambda refers to chosen, which therefore
    // has to outlive the save.
    fresh.askNewFileName = [&] { return chosen; };
    ASSERT_TRUE(fresh.Save());
    const LoadResult load = LoadDefinition(chosen);
    ASSERT_TRUE(load.loaded);
    EXPECT_EQ(load.definition->paper.unit, QStringLiteral("0.1mm"));
}

TEST(DefinitionEditor, NewDefinitionFromTheCatalogueGoesToANewFile)
{
    TestFiles files;
    DefinitionEditor editor(QString(), ShippedCatalogue());
    QStringList refusals;
    editor.showRefusal = [&](const QString& reason) { refusals.append(reason); };
    const QString chosen = files.path(QStringLiteral("new.txt"));
    editor.askNewFileName = [&] { return chosen; };
    const StockCatalogue catalogue = ShippedCatalogue();
    // A new definition begins with the first catalogue entry in tenths of a millimetre. lround is
    // needed because a product such as 38.1 × 10 need not be an exact whole number in floating
    // point, and a plain cast would cut it down.
    EXPECT_EQ(editor.paperFields[4]->value(),
        static_cast<int>(std::lround(catalogue.entries.front().labelWidth * 10)));
    // Only the text is typed. The row's other values are the editor's own, and the reload without
    // messages below shows that they make a usable caption.
    editor.captionTable->item(1, 0)->setText(QStringLiteral("ロット"));
    ASSERT_TRUE(editor.Save()) << refusals.join(u'\n').toStdString();
    // After the save the editor works on the chosen file, so FilePath is no longer empty.
    EXPECT_EQ(editor.FilePath(), chosen);
    const LoadResult load = LoadDefinition(chosen);
    ASSERT_TRUE(load.loaded);
    EXPECT_TRUE(load.messages.empty());
    EXPECT_EQ(load.definition->captions[1].caption, QStringLiteral("ロット"));
    // A new file is written as UTF-8 with a byte order mark, as there is no earlier encoding to
    // keep.
    EXPECT_EQ(*load.encoding, etUTF8BOM);
}

// The file chosen for a new definition cannot take it (a size limit here, as
// a full disk): the editor says why, stays open, and the file is whole.
TEST(DefinitionEditor, AFailedWriteLeavesTheChosenFileWhole)
{
    TestFiles files;
    const QByteArray old = "an earlier definition\n";
    const QString chosen = files.write(QStringLiteral("chosen.txt"), old);
    DefinitionEditor editor(QString(), ShippedCatalogue());
    QStringList refusals;
    editor.showRefusal = [&](const QString& reason) { refusals.append(reason); };
    editor.askNewFileName = [&] { return chosen; };
    bool saved = true;
    {
        // The limit equals the size of the old contents, so a full definition cannot be written.
        // The inner block ends it right after the save, before the checks touch any files.
        const FileSizeLimit limit(old.size());
        saved = editor.Save();
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals[0],
        QStringLiteral("%1 に書き込めません: ファイルの大きさの上限を超えます").arg(chosen));
    EXPECT_EQ(Contents(chosen), old);
    // Hidden files are listed too, so a temporary file left behind by the failed write would be
    // found.
    EXPECT_EQ(QDir(files.path(QString())).entryList(QDir::Files | QDir::Hidden),
        QStringList {QStringLiteral("chosen.txt")});
}

TEST(DefinitionEditor, WindowLoadsTheSavedFile)
{
    TestFiles files;
    const QString path = files.write(QStringLiteral("sheet.txt"), Utf8(kSheet));
    // The settings file is in the test's temporary folder, so the run does not depend on settings
    // left elsewhere.
    TForm1 form(files.path(QStringLiteral("labelon.ini")));
    form.LoadDefinitionFile(path);
    ASSERT_EQ(form.CurrentDefinition().paper.rows, 8);
    // trigger() does not return while the editor is open, so the work in the editor is handed over
    // beforehand as a callback.
    ASSERT_TRUE(testing::AnswerNextModal<DefinitionEditor>([&] { form.mEdit->trigger(); },
        [](DefinitionEditor& editor) {
            editor.paperFields[7]->setValue(6);
            // The successful save also closes the dialog. Only then does trigger() return, and the
            // window must by that time have taken in the new rows.
            editor.Save();
        }));
    EXPECT_EQ(form.CurrentDefinition().paper.rows, 6);
}

// A [Date] with a misspelt key is ignored by the loader; the editor shows
// what the file has and says why, and writes only what the user changes.
const QString kMisspeltDate
    = QStringLiteral("[LabelPaper]\r\nfont_name = Noto Sans CJK JP\r\n"
                     "width = 2100\r\nheight = 2970\r\ntop_margin = 0\r\n"
                     "left_margin = 0\r\nlabel_width = 700\r\nlabel_height = 371\r\n"
                     "columns = 3\r\nrows = 8\r\ncolumn_margin = 0\r\nrow_margin = 0\r\n\r\n"
                     "[Date]\r\nfont_height = 60\r\ntopp = 40\r\nbottom = 140\r\n"
                     "left = 10\r\nright = 690\r\ndays_to_add = 30\r\n\r\n"
                     "[LabelString1]\r\ncaption = ロット\r\nfont_hieght = 50\r\n"
                     "top = 200\r\nbottom = 300\r\nleft = 100\r\nright = 600\r\n");

TEST(DefinitionEditor, AnIgnoredSectionShowsTheFilesValuesAndIsMendedInPlace)
{
    OpenEditor open(Utf8(kMisspeltDate));
    DefinitionEditor& editor = *open.editor;
    // font_height, top, bottom, left, right, days_to_add, then the months,
    // years, format and month_only the file leaves out: top has no readable value.
    EXPECT_EQ(Values(editor.dateFields), (std::vector<int> {60, 0, 140, 10, 690, 30, 0, 0}));
    EXPECT_EQ(editor.dateFormat->text(), QString());
    EXPECT_FALSE(editor.dateMonthOnly->isChecked());
    EXPECT_FALSE(editor.dateUsed->isChecked()) << "the date is not printed as the file stands";
    EXPECT_EQ(editor.captionTable->item(1, 0)->text(), QStringLiteral("ロット"));
    // [LabelString1] is ignored as well, because of its misspelt font_hieght, but its readable top
    // of 200 is still shown.
    EXPECT_EQ(CaptionValue(editor, 1, 2), 200);
    const QString why = editor.fileProblems->text();
    EXPECT_TRUE(editor.fileProblems->isVisibleTo(&editor));
    // The explanation has to name the sections, the key that is missing and the misspelt one found
    // in its place.
    for (const char* named : {"[Date]", "top", "topp", "[LabelString1]", "font_height"})
        EXPECT_TRUE(why.contains(QString::fromUtf8(named))) << named << " in " << why.toStdString();

    // Saved untouched: not a byte changes.
    ASSERT_TRUE(editor.Save()) << open.refusals.join(u'\n').toStdString();
    // The 0 shown for top stands for a value that could not be read. It must not be written as if
    // the user had entered it.
    EXPECT_EQ(Contents(open.path), Utf8(kMisspeltDate));

    // Mended: the date ticked and its top typed in; only that line is added.
    OpenEditor again(Utf8(kMisspeltDate));
    // The click lands 4 pixels from the left, on the tick mark. A check box ignores clicks outside
    // its mark and label, so the middle of a wide one could miss.
    QTest::mouseClick(again.editor->dateUsed, Qt::LeftButton, {},
        QPoint(4, again.editor->dateUsed->height() / 2));
    ASSERT_TRUE(again.editor->dateUsed->isChecked());
    // dateFields starts with font_height, so index 1 is top, the value the misspelt line failed to
    // give.
    TypeInto(again.editor->dateFields[1], 40);
    ASSERT_TRUE(again.editor->Save()) << again.refusals.join(u'\n').toStdString();
    QString expected = kMisspeltDate;
    // The new key goes after the last line of [Date]. The misspelt topp line stays, and so does
    // the whole of [LabelString1], which was not touched.
    expected.replace(
        QStringLiteral("days_to_add = 30\r\n"), QStringLiteral("days_to_add = 30\r\ntop = 40\r\n"));
    EXPECT_EQ(Contents(again.path), Utf8(expected));
    const LoadResult load = LoadDefinition(again.path);
    ASSERT_TRUE(load.loaded);
    EXPECT_TRUE(load.definition->date.valid);
    EXPECT_EQ(load.definition->date.days_to_add, 30);
    EXPECT_EQ(load.definition->date.right, 690);
}

TEST(DefinitionEditor, AStockChoiceChangesThePaperOnlyAndPointsAtBoxesOffTheLabel)
{
    OpenEditor open(Utf8(kSheet));
    DefinitionEditor& editor = *open.editor;
    // An unsaved edit made before the stock is chosen, to show that the choice does not set the
    // date back to the file's values.
    TypeInto(editor.dateFields[5], 7); // days_to_add
    const std::vector<int> date = Values(editor.dateFields);
    EXPECT_FALSE(editor.boxWarnings->isVisibleTo(&editor));

    // Down the catalogue with the keyboard, to a smaller label.
    QComboBox* choice = editor.stockChoice;
    choice->setFocus();
    // The count limits the key presses, so a missing entry ends the loop and is reported by the
    // check after it.
    for (int i = 0; i < choice->count()
         && choice->currentData().toString() != QStringLiteral("a4-65-38.1x21.2");
         ++i)
        QTest::keyClick(choice, Qt::Key_Down);
    ASSERT_EQ(choice->currentData().toString(), QStringLiteral("a4-65-38.1x21.2"));

    EXPECT_EQ(editor.paperFields[4]->value(), 381); // label_width
    EXPECT_EQ(editor.paperFields[6]->value(), 5);   // columns
    EXPECT_EQ(Values(editor.dateFields), date);
    EXPECT_TRUE(editor.dateUsed->isChecked());
    EXPECT_EQ(editor.captionTable->item(0, 0)->text(), QStringLiteral("賞味期限"));
    EXPECT_EQ(CaptionValue(editor, 0, 5), 600);
    // Starts at 1 because row 0 holds the sheet's own caption. The stock must not put text into
    // any of the others.
    for (int row = 1; row < kCaptionCount; ++row)
        EXPECT_TRUE(editor.captionTable->item(row, 0)->text().isEmpty()) << row;
    // The date (right 700) and caption 0 (right 600) reach beyond 381.
    EXPECT_TRUE(editor.boxWarnings->isVisibleTo(&editor));
    EXPECT_TRUE(editor.boxWarnings->text().contains(QStringLiteral("日付")));
    EXPECT_TRUE(editor.boxWarnings->text().contains(QStringLiteral("見出し 0")));
    // Caption 1 is not in use, so it has no box to point out.
    EXPECT_FALSE(editor.boxWarnings->text().contains(QStringLiteral("見出し 1")));
}

TEST(DefinitionEditor, WarnsLiveOfTextsWiderThanTheLabel)
{
    OpenEditor open(Utf8(kSheet));
    DefinitionEditor& editor = *open.editor;
    QLabel* warnings = editor.wideTextWarnings;
    EXPECT_FALSE(warnings->isVisibleTo(&editor)); // both fit the 700 wide label

    // Thirty-eight full-width characters in a cell of 50 are over 1000 wide.
    editor.captionTable->item(0, 0)->setText(
        QStringLiteral("賞味期限は二〇二七年一月末日まで、開封後は要冷蔵でお早めにお召し上がりください"));
    ASSERT_TRUE(warnings->isVisibleTo(&editor));
    EXPECT_TRUE(warnings->text().contains(QStringLiteral("見出し「賞味期限は")));
    EXPECT_TRUE(warnings->text().contains(QStringLiteral("ラベルの幅 700")));
    // The date still fits the 700 wide label, so the long caption must not bring it into the
    // warning.
    EXPECT_FALSE(warnings->text().contains(QStringLiteral("日付")));

    // The date's characters grow with its height, and at 400 the text no longer fits in 700.
    TypeInto(editor.dateFields[0], 400); // the date's font_height
    EXPECT_TRUE(warnings->text().contains(QStringLiteral("日付「")));
    // One line break between two lines: the caption's warning and the date's.
    EXPECT_EQ(warnings->text().count(u'\n'), 1); // one line each

    // A wider label takes both warnings away; the file is not needed for it.
    TypeInto(editor.paperFields[4], 3000); // label_width
    EXPECT_FALSE(warnings->isVisibleTo(&editor)) << warnings->text().toStdString();
    // One undo has to bring back a width too small for the texts, be it 700 or a partly typed 300.
    editor.Undo();
    EXPECT_TRUE(warnings->isVisibleTo(&editor));
}

TEST(DefinitionEditor, EditOffersTheFileThatFailedToLoad)
{
    TestFiles files;
    const QString good = files.write(QStringLiteral("good.txt"), Utf8(kSheet));
    QString broken = kSheet;
    // The misspelling leaves the paper without a width, and the whole file then fails to load.
    // label_width is not affected, as its value is 700.
    broken.replace(QStringLiteral("width = 2100"), QStringLiteral("widht = 2100"));
    const QString bad = files.write(QStringLiteral("bad.txt"), Utf8(broken));
    TForm1 form(files.path(QStringLiteral("labelon.ini")));
    // The failed load is expected, so its messages are dropped.
    form.setMessageSink([](const Message&) {});
    form.LoadDefinitionFile(good);
    form.LoadDefinitionFile(bad);
    // A failed load leaves the earlier file in use. The window now knows two files, which is why
    // the edit action has to ask.
    ASSERT_EQ(form.CurrentPath(), QFileInfo(good).absoluteFilePath());

    bool edited = false;
    const auto mend = [&](DefinitionEditor& editor) {
        edited = true;
        EXPECT_EQ(editor.FilePath(), QFileInfo(bad).absoluteFilePath());
        // The editor still shows the values it can read from a file the loader refused, so only
        // the width has to be typed.
        EXPECT_EQ(editor.paperFields[1]->value(), 2970) << "height, as the file has it";
        EXPECT_EQ(editor.captionTable->item(0, 0)->text(), QStringLiteral("賞味期限"));
        EXPECT_TRUE(editor.fileProblems->text().contains(QStringLiteral("width")));
        TypeInto(editor.paperFields[0], 2100);
        editor.Save();
    };
    // Two dialogs follow from one trigger(): first the question, then the editor. The inner call
    // answers the question, and the editor opens before trigger() returns, so its answer must
    // already be waiting in the outer call.
    ASSERT_TRUE(testing::AnswerNextModal<DefinitionEditor>(
        [&] {
            EXPECT_TRUE(testing::AnswerNextModal<QMessageBox>([&] { form.mEdit->trigger(); },
                [](QMessageBox& box) {
                    ClickButton(box, QStringLiteral("読み込めなかったファイルを直す"));
                }));
        },
        mend));
    // Shows that the callback ran, since its checks would otherwise be skipped without notice.
    EXPECT_TRUE(edited);
    EXPECT_EQ(form.CurrentPath(), QFileInfo(bad).absoluteFilePath());
    EXPECT_EQ(form.CurrentDefinition().paper.width, 2100);

    // The other answer opens the file that loaded last.
    form.LoadDefinitionFile(files.write(QStringLiteral("bad2.txt"), Utf8(broken)));
    // The mended bad.txt is now the file in use, so this answer has to open it and not bad2.txt.
    ASSERT_TRUE(testing::AnswerNextModal<DefinitionEditor>(
        [&] {
            testing::AnswerNextModal<QMessageBox>([&] { form.mEdit->trigger(); },
                [](QMessageBox& box) { ClickButton(box, QStringLiteral("今使っているファイル")); });
        },
        [&](DefinitionEditor& editor) {
            EXPECT_EQ(editor.FilePath(), QFileInfo(bad).absoluteFilePath());
            // Nothing was changed, so rejecting closes the editor without another question.
            editor.reject();
        }));
}

TEST(DefinitionEditor, NoLabelOnThePaperIsNotSaved)
{
    struct Case {
        const char* name;
        int field; // in paperFields
        int value;
        const char* reason;
    };
    // Each value leaves no room for a label. A left margin of 2100 equals the paper's width, and a
    // top margin of 3000 is beyond its height of 2970.
    const Case cases[] = {
        {"no columns", 6, 0, "列数"},
        {"no rows", 7, 0, "行数"},
        {"the grid starts right of the paper", 3, 2100, "横"},
        {"the grid starts below the paper", 2, 3000, "縦"},
    };
    for (const Case& c : cases) {
        OpenEditor open(Utf8(kSheet));
        TypeInto(open.editor->paperFields[c.field], c.value);
        // Makes sure the field took the number. A spin box keeps values within its range, and a
        // changed value would test something else.
        ASSERT_EQ(open.editor->paperFields[c.field]->value(), c.value) << c.name;
        EXPECT_FALSE(open.editor->Save()) << c.name;
        ASSERT_EQ(open.refusals.size(), 1) << c.name;
        EXPECT_TRUE(open.refusals[0].contains(QString::fromUtf8(c.reason)))
            << c.name << ": " << open.refusals[0].toStdString();
        EXPECT_EQ(Contents(open.path), Utf8(kSheet)) << c.name;
        open.editor->askNewFileName = [&] { return open.files.path(QStringLiteral("new.txt")); };
        // Saving under a new name goes through the same check, and no file may be left from the
        // attempt.
        EXPECT_FALSE(open.editor->SaveAsNewFile()) << c.name;
        EXPECT_FALSE(QFile::exists(open.files.path(QStringLiteral("new.txt")))) << c.name;
    }
}

TEST(DefinitionEditor, UndoRedoAndAskingBeforeDiscarding)
{
    OpenEditor open(Utf8(kSheet));
    DefinitionEditor& editor = *open.editor;
    const TLabelDefinition original = editor.EditedDefinition();

    // Nothing changed: Esc closes without a question.
    EXPECT_FALSE(
        testing::AnswerNextModal<QMessageBox>([&] { QTest::keyClick(&editor, Qt::Key_Escape); },
            [](QMessageBox& box) { box.reject(); }, std::chrono::milliseconds(500)));
    EXPECT_FALSE(editor.isVisible());
    // The same editor is shown again, so the rest runs on an object that has already been closed
    // once.
    editor.show();

    TypeInto(editor.paperFields[7], 9); // rows
    // The states after typing and after dragging are kept, so that undo and redo can be compared
    // with whole definitions.
    const TLabelDefinition typed = editor.EditedDefinition();
    ASSERT_EQ(typed.paper.rows, 9);
    LabelCanvas* canvas = editor.canvas;
    Drag(canvas, canvas->toWidget(QPointF(350, 250)), canvas->toWidget(QPointF(400, 270)));
    const TLabelDefinition dragged = editor.EditedDefinition();
    // If the drag had changed nothing, the undo checks below would pass without proving anything.
    ASSERT_NE(dragged.captions[0].left, typed.captions[0].left);

    QWidget* focus = editor.paperFields[7]; // the field's own undo must not take the keys
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.EditedDefinition(), typed) << "the drag is undone whole";
    // Two more undos have to be enough to take back the typing, and a further one at the start
    // must change nothing.
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.EditedDefinition(), original);
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.EditedDefinition(), original) << "nothing before the start";
    // Ten redos are more than there are steps, so this also shows that redo stops at the last
    // state.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor.EditedDefinition(), dragged);

    // Changes made: Esc and キャンセル ask; keeping on editing keeps them.
    EXPECT_TRUE(
        testing::AnswerNextModal<QMessageBox>([&] { QTest::keyClick(&editor, Qt::Key_Escape); },
            [](QMessageBox& box) { ClickButton(box, QStringLiteral("編集を続ける")); }));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.EditedDefinition(), dragged);
    // The button has no member of its own to use here, so it is found by its text.
    QPushButton* cancel = nullptr;
    for (QPushButton* button : editor.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("キャンセル"))
            cancel = button;
    }
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(
        testing::AnswerNextModal<QMessageBox>([&] { QTest::mouseClick(cancel, Qt::LeftButton); },
            [](QMessageBox& box) { ClickButton(box, QStringLiteral("変更を捨てる")); }));
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    // The edits were discarded, so the file is still the sheet it was opened from.
    EXPECT_EQ(Contents(open.path), Utf8(kSheet));
}

TEST(DefinitionEditor, ANewFileNameWithoutSuffixGetsTxt)
{
    struct Case {
        const char* chosen;
        const char* saved;
    };
    // A name without a suffix gets .txt, one with .txt does not get it twice, and another suffix
    // such as .def is kept.
    for (const Case c : {Case {"labels", "labels.txt"}, Case {"labels.txt", "labels.txt"},
             Case {"labels.def", "labels.def"}}) {
        OpenEditor open(Utf8(kSheet));
        open.editor->askNewFileName = [&] { return open.files.path(QString::fromUtf8(c.chosen)); };
        ASSERT_TRUE(open.editor->SaveAsNewFile()) << c.chosen;
        const QString saved = open.files.path(QString::fromUtf8(c.saved));
        EXPECT_EQ(open.editor->FilePath(), saved) << c.chosen;
        EXPECT_TRUE(LoadDefinition(saved).loaded) << c.chosen;
    }
}

TEST(DefinitionEditor, FitsASmallScreen)
{
    OpenEditor open(Utf8(kSheet));
    // A 768-pixel screen less a title bar and a task bar leaves about 700.
    EXPECT_LT(open.editor->minimumSizeHint().height(), 560);
    open.editor->resize(1000, 560);
    // Reads the height the window really took, which would be more than 560 if its layout refused
    // to shrink that far.
    EXPECT_LE(open.editor->height(), 560);
}
} // namespace
} // namespace labelon
