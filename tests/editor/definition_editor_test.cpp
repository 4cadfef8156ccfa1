#include "editor/definition_editor.h"

#include "app/main_window.h"
#include "definition/definition_loader.h"
#include "definition/test_files.h"
#include "editor/label_canvas.h"
#include "encoding/encoding_detect.h"
#include "file_size_limit.h"
#include "modal_answer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontComboBox>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStringEncoder>
#include <QTableWidget>
#include <cmath>

namespace labelon {
namespace {

using testing::TestFiles;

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
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

StockCatalogue ShippedCatalogue()
{
    return LoadStockCatalogue(QStringLiteral("/nonexistent/stock.json"));
}

void Drag(QWidget* widget, QPointF from, QPointF to)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, widget->mapToGlobal(from), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, widget->mapToGlobal(to), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

struct OpenEditor {
    TestFiles files;
    QString path;
    std::unique_ptr<DefinitionEditor> editor;
    QStringList refusals;

    explicit OpenEditor(const QByteArray& bytes)
        : path(files.write(QStringLiteral("sheet.txt"), bytes))
        , editor(std::make_unique<DefinitionEditor>(path, ShippedCatalogue()))
    {
        editor->showRefusal = [this](const QString& reason) { refusals.append(reason); };
        editor->resize(1100, 800);
        editor->show();
    }
};

TEST(DefinitionEditor, ChangeAValueMoveABoxSaveAndReload)
{
    OpenEditor open(Utf8(kSheet));
    DefinitionEditor& editor = *open.editor;
    EXPECT_EQ(editor.paperFields[7]->value(), 8);
    EXPECT_EQ(editor.captionTable->item(0, 0)->text(), QStringLiteral("賞味期限"));
    ASSERT_EQ(editor.canvas->boxes().size(), 11u);
    EXPECT_EQ(editor.canvas->boxes()[1].rect, QRect(100, 200, 500, 100));

    editor.paperFields[7]->setValue(9); // rows

    // Caption 0's box, dragged by its middle 50 units right and 20 down.
    LabelCanvas* canvas = editor.canvas;
    const QPointF middle = canvas->toWidget(QPointF(350, 250));
    Drag(canvas, middle, canvas->toWidget(QPointF(400, 270)));
    const QRect moved = canvas->boxes()[1].rect;
    EXPECT_NEAR(moved.x(), 150, 2);
    EXPECT_NEAR(moved.y(), 220, 2);
    EXPECT_EQ(moved.size(), QSize(500, 100)) << "a move keeps the size";
    // Its lower right corner, dragged 40 units left: only the size changes.
    Drag(canvas, canvas->toWidget(moved.topLeft() + QPointF(500, 100)),
        canvas->toWidget(moved.topLeft() + QPointF(460, 100)));
    const QRect resized = canvas->boxes()[1].rect;
    EXPECT_EQ(resized.topLeft(), moved.topLeft());
    EXPECT_NEAR(resized.width(), 460, 2);

    ASSERT_TRUE(editor.Save()) << open.refusals.join(u'\n').toStdString();
    EXPECT_EQ(editor.result(), QDialog::Accepted);

    const LoadResult load = LoadDefinition(open.path);
    ASSERT_TRUE(load.loaded);
    const TLabelItem& caption = load.definition->captions[0];
    EXPECT_EQ(load.definition->paper.rows, 9);
    EXPECT_EQ(caption.left, resized.x());
    EXPECT_EQ(caption.right, resized.x() + resized.width());
    EXPECT_EQ(caption.top, resized.y());
    EXPECT_EQ(caption.bottom, resized.y() + resized.height());

    // Every other line is as it was, comment and CR LF included.
    QString expected = kSheet;
    expected.replace(QStringLiteral("rows = 8   ;"), QStringLiteral("rows = 9   ;"));
    expected.replace(QStringLiteral("top = 200"), QStringLiteral("top = %1").arg(caption.top));
    expected.replace(
        QStringLiteral("bottom = 300"), QStringLiteral("bottom = %1").arg(caption.bottom));
    expected.replace(QStringLiteral("left = 100"), QStringLiteral("left = %1").arg(caption.left));
    expected.replace(
        QStringLiteral("right = 600"), QStringLiteral("right = %1").arg(caption.right));
    EXPECT_EQ(Contents(open.path), Utf8(expected));
}

TEST(DefinitionEditor, RefusalLeavesTheFileAndTheDialogOpen)
{
    QStringEncoder toShiftJis("Shift_JIS");
    const QByteArray original = toShiftJis.encode(kSheet);
    OpenEditor open(original);
    open.editor->captionTable->item(0, 0)->setText(QStringLiteral("賞味期限 ©"));
    EXPECT_FALSE(open.editor->Save());
    ASSERT_EQ(open.refusals.size(), 1);
    EXPECT_TRUE(open.refusals[0].contains(QStringLiteral("文字コード")))
        << open.refusals[0].toStdString();
    EXPECT_EQ(Contents(open.path), original);
    EXPECT_TRUE(open.editor->isVisible());
}

TEST(DefinitionEditor, ChangesBetweenDefinitions)
{
    OpenEditor open(Utf8(kSheet));
    const TLabelDefinition original = open.editor->EditedDefinition();
    struct Case {
        const char* name;
        std::function<void(TLabelDefinition&)> edit;
        std::vector<ValueChange> changes;
        bool refused;
    };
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
    open.editor->ApplyStock(static_cast<int>(entry - catalogue.entries.begin()));
    EXPECT_EQ(open.editor->paperFields[6]->value(), 5);   // columns
    EXPECT_EQ(open.editor->paperFields[7]->value(), 13);  // rows
    EXPECT_EQ(open.editor->paperFields[4]->value(), 381); // label_width in 0.1 mm
    EXPECT_EQ(open.editor->fontChoice->currentText(), QStringLiteral("Noto Sans CJK JP"));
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
    EXPECT_EQ(editor.paperFields[4]->value(),
        static_cast<int>(std::lround(catalogue.entries.front().labelWidth * 10)));
    editor.captionTable->item(1, 0)->setText(QStringLiteral("ロット"));
    ASSERT_TRUE(editor.Save()) << refusals.join(u'\n').toStdString();
    EXPECT_EQ(editor.FilePath(), chosen);
    const LoadResult load = LoadDefinition(chosen);
    ASSERT_TRUE(load.loaded);
    EXPECT_TRUE(load.messages.empty());
    EXPECT_EQ(load.definition->captions[1].caption, QStringLiteral("ロット"));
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
        const FileSizeLimit limit(old.size());
        saved = editor.Save();
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals[0],
        QStringLiteral("%1 に書き込めません: ファイルの大きさの上限を超えます").arg(chosen));
    EXPECT_EQ(Contents(chosen), old);
    EXPECT_EQ(QDir(files.path(QString())).entryList(QDir::Files | QDir::Hidden),
        QStringList {QStringLiteral("chosen.txt")});
}

TEST(DefinitionEditor, WindowLoadsTheSavedFile)
{
    TestFiles files;
    const QString path = files.write(QStringLiteral("sheet.txt"), Utf8(kSheet));
    TForm1 form(files.path(QStringLiteral("labelon.ini")));
    form.LoadDefinitionFile(path);
    ASSERT_EQ(form.CurrentDefinition().paper.rows, 8);
    ASSERT_TRUE(testing::AnswerNextModal<DefinitionEditor>([&] { form.mEdit->trigger(); },
        [](DefinitionEditor& editor) {
            editor.paperFields[7]->setValue(6);
            editor.Save();
        }));
    EXPECT_EQ(form.CurrentDefinition().paper.rows, 6);
}

} // namespace
} // namespace labelon
