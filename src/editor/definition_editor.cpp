/*
 * Runs the dialog that edits one label definition, with the widgets themselves holding the values
 * being edited. ShowDefinition writes a record into the fields, EditedDefinition reads one back,
 * and refreshCanvas derives the warnings, examples and canvas boxes from it and records an undo
 * step. A box dragged on the canvas comes back through moveBox into the same fields. Bulk writes
 * to the fields set m_updating, so that their signals do not cause a refresh halfway. Saving to
 * the opened file passes on the differences from m_original.
 */
#include "editor/definition_editor.h"

#include "barcodes/barcode_encoding.h"
#include "definition/date_items.h"
#include "definition/definition_file_text.h"
#include "definition/definition_format.h"
#include "definition/definition_loader.h"
#include "definition/labels_on_paper.h"
#include "definition/print_date.h"
#include "definition/text_file.h"
#include "editor/label_canvas.h"
#include "platform/file_error_text.h"
#include "platform/whole_file.h"
#include "render/label_layout.h"
#include "render/wide_text_problems.h"
#include "stock/stock_definition.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace labelon {
namespace {

// A pointer to a 32-bit member of a record. The format describes its integer keys this way, so the
// templates below can read and write the fields of different sections without naming them.
template <typename Record> using IntegerField = std::int32_t Record::*;

// Where field stands among the section's integer keys (its spin box), or -1.
template <typename Record>
int IntegerIndex(const SectionFormat<Record>& section, IntegerField<Record> field)
{
    // Only integer keys are counted: with the keys text, integer, integer the last one gets 1.
    // month_only is counted too although it has no spin box, so in the date section the result
    // matches dateFields only for keys listed before it.
    int index = 0;
    for (const KeyFormat<Record>& key : section.keys) {
        if (const auto* integer = std::get_if<IntegerField<Record>>(&key.field)) {
            if (*integer == field)
                return index;
            ++index;
        }
    }
    return -1;
}

// Where field stands among all the section's keys (its table column), or -1.
template <typename Record>
int KeyIndex(const SectionFormat<Record>& section, IntegerField<Record> field)
{
    // Text keys count here, unlike in IntegerIndex, because the tables have a column for each key.
    // Tables with a use box in column 0 need 1 added to the result; the caption table takes it as
    // it is.
    for (std::size_t i = 0; i < section.keys.size(); ++i) {
        const auto* integer = std::get_if<IntegerField<Record>>(&section.keys[i].field);
        if (integer && *integer == field)
            return static_cast<int>(i);
    }
    return -1;
}

// Whether key has a spin box of its own: a yes/no key has a check box instead.
template <typename Record> bool HasSpinBox(const KeyFormat<Record>& key)
{
    const auto* integer = std::get_if<IntegerField<Record>>(&key.field);
    if (!integer)
        return false;
    // Compiled only for date records, since the comparison needs a member pointer of TDateItem.
    // Reading, showing and building the date fields all ask this function, which keeps them agreed
    // on which keys own a spin box.
    if constexpr (std::is_same_v<Record, TDateItem>)
        return *integer != &TDateItem::month_only;
    return true;
}

// fields must hold a spin box for each key that passes HasSpinBox, in the format's key order, as
// makePaperGroup and makeDateGroup build it. i moves on only for those keys, so a text key between
// two integers does not pair a value with the wrong box. The record's other members stay as they
// were.
template <typename Record>
void ReadIntegerFields(
    const SectionFormat<Record>& section, Record& record, const std::vector<QSpinBox*>& fields)
{
    std::size_t i = 0;
    for (const KeyFormat<Record>& key : section.keys) {
        if (HasSpinBox(key))
            record.*std::get<IntegerField<Record>>(key.field) = fields[i++]->value();
    }
}

// The inverse of ReadIntegerFields, with the same pairing of keys and boxes. A box whose value
// changes emits valueChanged, so the caller sets m_updating first.
template <typename Record>
void ShowIntegerFields(const SectionFormat<Record>& section, const Record& record,
    const std::vector<QSpinBox*>& fields)
{
    std::size_t i = 0;
    for (const KeyFormat<Record>& key : section.keys) {
        if (HasSpinBox(key))
            fields[i++]->setValue(record.*std::get<IntegerField<Record>>(key.field));
    }
}

// The text [Date] prints today, whether or not it is used yet.
QString DateTextToday(TLabelDefinition definition)
{
    // Set on a copy, since the parameter is passed by value, so the caller's record keeps its own
    // setting. DefaultPrintDate then applies the offsets even while the date is switched off.
    definition.date.valid = true;
    const QDate printDate = DefaultPrintDate(definition.date, QDate::currentDate());
    return DatedItems(definition, printDate).front().text;
}

// Why the problems list would refuse format; none when it is accepted.
std::optional<QString> FormatKeyProblem(const QString& format)
{
    // Asks the check stored in the format instead of repeating its rules, so the hint beside the
    // field cannot drift away from them.
    for (const KeyFormat<TDateItem>& key : LabelonFormat().date.keys) {
        if (key.name == QLatin1String("format") && key.valueProblem)
            return key.valueProblem(format);
    }
    return std::nullopt;
}

// Why the problems list would refuse the barcode: its type, its data's date
// fields, then data the symbology cannot carry; none when it is accepted.
std::optional<QString> BarcodeProblem(const TBarcodeItem& item)
{
    const SectionFormat<TBarcodeItem>& section = LabelonFormat().barcodes;
    // The first refusal wins. recordProblem, which looks at the item as a whole, is asked only
    // when the values have passed their own checks; keys without a check are skipped.
    for (const KeyFormat<TBarcodeItem>& key : section.keys) {
        if (!key.valueProblem)
            continue;
        if (const auto problem = key.valueProblem(ValueText(key, item)))
            return problem;
    }
    if (const auto problem = section.recordProblem(item))
        return problem->text;
    return std::nullopt;
}

// The forms of date most labels use, offered beside the format field; the
// last is the program's own form, written without a format.
struct CommonDateForm {
    const char* shown;
    const char* format;
};
// A further row here is enough to offer another form: makeDateFormatRow copies the whole table
// into the combo box, with the format as item data. The empty format clears the field.
constexpr CommonDateForm kCommonDateForms[] = {
    {"2026.12.15", "{yyyy.MM.dd}"},
    {"26.12.15", "{yy.MM.dd}"},
    {"261215", "{yyMMdd}"},
    {"2026年12月15日", "{yyyy年M月d日}"},
    {"令和8年12月15日", "{Gy年M月d日}"},
    {"R8.12.15", "{GGGGGy.M.d}"},
    {"2026.12 (年月)", "{yyyy.MM}"},
    {"26/12/15 (従来)", ""},
};

// The edges a dragged box writes, in the order WriteRect gives them.
template <typename Record> std::array<IntegerField<Record>, 4> Edges()
{
    // moveBox steps through this array side by side with its own array of edge values, so the
    // order of the two must stay the same.
    return {&Record::top, &Record::bottom, &Record::left, &Record::right};
}

// Joins several lambdas into one callable object, so that std::visit picks the branch by the type
// of the member pointer, text or integer. A new field type in the variant would not compile until
// each visit handles it.
template <typename... Ways> struct Overloaded : Ways... {
    using Ways::operator()...;
};

// A section's record in a row of its table: the use box in column 0, then a
// column per key in the format's order, each a text item, a spin box or a
// combo box (whose text is the value).
template <typename Record>
Record RecordInRow(const QTableWidget& table, const SectionFormat<Record>& section, int row)
{
    Record record;
    record.valid = table.item(row, 0)->checkState() == Qt::Checked;
    for (std::size_t i = 0; i < section.keys.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        std::visit(
            Overloaded {
                [&](QString Record::*text) {
                    // Items and spin boxes are used unchecked, so the table's builder must have
                    // filled each cell. The text of a combo box is trimmed, while that of a plain
                    // item keeps its blanks.
                    if (auto* choice = qobject_cast<QComboBox*>(table.cellWidget(row, column)))
                        record.*text = choice->currentText().trimmed();
                    else
                        record.*text = table.item(row, column)->text();
                },
                [&](IntegerField<Record> integer) {
                    record.*integer
                        = static_cast<QSpinBox*>(table.cellWidget(row, column))->value();
                },
            },
            section.keys[i].field);
    }
    return record;
}

// Fills the same cells that RecordInRow reads. A changed item or widget emits its signal, so this
// has to run while m_updating is set.
template <typename Record>
void ShowRecordInRow(
    QTableWidget& table, const SectionFormat<Record>& section, int row, const Record& record)
{
    table.item(row, 0)->setCheckState(record.valid ? Qt::Checked : Qt::Unchecked);
    for (std::size_t i = 0; i < section.keys.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        std::visit(
            Overloaded {
                [&](QString Record::*text) {
                    // The text is set instead of a list entry being selected, so that a value
                    // which is not on the list still shows as it was given.
                    if (auto* choice = qobject_cast<QComboBox*>(table.cellWidget(row, column)))
                        choice->setEditText(record.*text);
                    else
                        table.item(row, column)->setText(record.*text);
                },
                [&](IntegerField<Record> integer) {
                    static_cast<QSpinBox*>(table.cellWidget(row, column))
                        ->setValue(record.*integer);
                },
            },
            section.keys[i].field);
    }
}

QSpinBox* NewIntegerField()
{
    auto* field = new QSpinBox;
    // A spin box clamps what it is given: with Qt's default range of 0 to 99, a value of 2100
    // would show as 99 and be read back that way.
    field->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    field->setAccelerated(true);
    return field;
}

QRect BoxRect(std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right)
{
    // Edges may come in either order, so the smaller one becomes the corner and the distance the
    // size: top 50, bottom 10, left 5, right 25 gives a box at (5, 10), 20 wide and 40 high.
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
        QSize(std::abs(right - left), std::abs(bottom - top)));
}

void WriteRect(
    QRect rect, std::int32_t& top, std::int32_t& bottom, std::int32_t& left, std::int32_t& right)
{
    top = rect.y();
    // Not QRect::bottom(), which is one less. A box at y 10 with height 40 writes 10 and 50, which
    // BoxRect turns back into height 40. Edges that were in reverse order come out of a drag
    // sorted.
    bottom = rect.y() + rect.height();
    left = rect.x();
    right = rect.x() + rect.width();
}

// Returns an empty text on success, as SaveDefinitionChanges does, so both save paths can treat
// the result as the reason to show.
QString WriteNewDefinition(const QString& path, const TLabelDefinition& definition)
{
    const auto bytes
        = EncodeDefinition(DefinitionFileText(definition, QStringLiteral("ラベロンの定義ファイル")),
            FileEncoding::Utf8WithMark);
    const WriteResult written = WriteWholeFile(path, *bytes);
    return written.written() ? QString() : WriteFailureInJapanese(written);
}

// A name without a suffix gets ".txt", so that the Open dialog's filter shows the file.
QString WithTextSuffix(const QString& path)
{
    // "sheet" becomes "sheet.txt", while "sheet.dat" keeps its own suffix.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".txt") : path;
}

bool BoxFits(QRect box, QSize label)
{
    // A box without width or height counts as fitting. On a label 100 wide, a box from 60 to 100
    // fits, as it covers the units 60 to 99; one from 60 to 101 does not.
    return box.isEmpty() || QRect(QPoint(0, 0), label).contains(box);
}

// The boxes in use that reach beyond the label, by their names in the editor.
QStringList BoxesOffTheLabel(const TLabelDefinition& definition)
{
    const QSize label(definition.paper.label_width, definition.paper.label_height);
    // Items not in use are skipped, wherever their box lies. Captions and barcodes are numbered
    // from 0 and extra dates from 1, as in the section names LabelString0, Barcode0 and Date1.
    QStringList names;
    const TDateItem& date = definition.date;
    if (date.valid && !BoxFits(BoxRect(date.top, date.bottom, date.left, date.right), label))
        names.append(LabelonFormat().date.title);
    for (int n = 0; n < kCaptionCount; ++n) {
        const TLabelItem& item = definition.captions[n];
        if (item.valid && !BoxFits(BoxRect(item.top, item.bottom, item.left, item.right), label))
            names.append(QStringLiteral("%1 %2").arg(LabelonFormat().captions.title).arg(n));
    }
    for (int n = 0; n < kExtraDateCount; ++n) {
        const TDateItem& item = definition.extraDates[n];
        if (item.valid && !BoxFits(BoxRect(item.top, item.bottom, item.left, item.right), label))
            names.append(QStringLiteral("%1 %2").arg(LabelonFormat().extraDates.title).arg(n + 1));
    }
    for (int n = 0; n < kBarcodeCount; ++n) {
        const TBarcodeItem& item = definition.barcodes[n];
        if (item.valid && !BoxFits(BoxRect(item.top, item.bottom, item.left, item.right), label))
            names.append(QStringLiteral("%1 %2").arg(LabelonFormat().barcodes.title).arg(n));
    }
    return names;
}

// What keeps sections of the file from use: every problem of a section with
// an error (a misspelt key is a warning that names the key meant), and the
// errors of the file as a whole.
QString FileProblemsText(const Problems& problems)
{
    // Sections with at least one error; an error of the file as a whole adds the empty name. The
    // list must be complete before the second pass, because a warning can stand ahead of the error
    // that makes it worth showing.
    QStringList refused;
    for (const Problem& problem : problems) {
        if (problem.severity == Severity::Error)
            refused.append(problem.section);
    }
    Problems shown;
    for (const Problem& problem : problems) {
        // A warning in [Date] is shown when [Date] also has an error, and left out otherwise. A
        // warning without a section is left out even when the file as a whole has an error.
        if (refused.contains(problem.section)
            && (problem.severity == Severity::Error || !problem.section.isEmpty()))
            shown.push_back(problem);
    }
    if (shown.empty())
        return {};
    return QStringLiteral("このファイルには読み込みで使われない値があります。"
                          "ファイルの値をそのまま表示しています。直して保存してください:\n")
        + ProblemsText(shown);
}

bool AskDiscard(QWidget* parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("定義の編集"),
        QStringLiteral("変更を保存せずに閉じますか？"), QMessageBox::NoButton, parent);
    QPushButton* discard
        = box.addButton(QStringLiteral("変更を捨てる"), QMessageBox::DestructiveRole);
    // Enter keeps editing because this button is the default, and Escape does so because it is the
    // box's only reject button. The result is true for the discard button alone.
    box.setDefaultButton(box.addButton(QStringLiteral("編集を続ける"), QMessageBox::RejectRole));
    box.exec();
    return box.clickedButton() == discard;
}

} // namespace

// The order of the steps matters. The widgets must exist before ShowDefinition runs, because the
// refresh at its end reads all the groups. m_history stays empty until the fields are filled,
// which makes recordEdit ignore the changes made on the way.
DefinitionEditor::DefinitionEditor(
    const QString& path, const StockCatalogue& catalogue, QWidget* parent)
    : QDialog(parent)
    , m_catalogue(catalogue)
{
    setWindowTitle(QStringLiteral("定義の編集"));
    // What the dialog says and asks is held in callable members. Save, SaveAsNewFile and reject go
    // through them, so another way of asking can be put in without touching their logic.
    showRefusal = [this](const QString& reason) {
        QMessageBox::warning(this, QStringLiteral("保存できません"), reason);
    };
    askNewFileName = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("定義ファイルの保存"), QString(),
            QStringLiteral("テキストファイル (*.txt)"));
    };
    askDiscardChanges = [this] { return AskDiscard(this); };

    fileProblems = new QLabel;
    fileProblems->setWordWrap(true);
    fileProblems->setTextInteractionFlags(Qt::TextSelectableByMouse);
    boxWarnings = new QLabel;
    boxWarnings->setWordWrap(true);
    wideTextWarnings = new QLabel;
    wideTextWarnings->setWordWrap(true);
    canvas = new LabelCanvas;
    // The fields scroll, so that the dialog fits a small screen.
    auto* fields = new QWidget;
    auto* left = new QVBoxLayout(fields);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(makePaperGroup());
    left->addWidget(makeDateGroup());
    left->addStretch();
    auto* fieldsScroll = new QScrollArea;
    fieldsScroll->setWidget(fields);
    fieldsScroll->setWidgetResizable(true);
    // Without a horizontal scroll bar, fields wider than the area would be cut off at the right,
    // hence the minimum width taken from their size hint.
    fieldsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fieldsScroll->setMinimumWidth(fields->sizeHint().width() + 24);
    auto* right = new QVBoxLayout;
    right->addWidget(
        new QLabel(QStringLiteral("ラベル 1 枚（枠をドラッグで移動、右下の角で大きさを変更）")));
    right->addWidget(canvas, 3);
    // Captions and barcodes share the room under the label, one table in sight.
    auto* itemTabs = new QTabWidget;
    itemTabs->addTab(makeCaptionTable(), LabelonFormat().captions.title);
    itemTabs->addTab(makeBarcodeTable(), LabelonFormat().barcodes.title);
    right->addWidget(itemTabs, 2);
    right->addWidget(makeExtraDateTable());
    auto* columns = new QHBoxLayout;
    columns->addWidget(fieldsScroll);
    columns->addLayout(right, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Save)->setText(QStringLiteral("保存"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &DefinitionEditor::Save);
    QPushButton* saveAs = buttons->addButton(
        QStringLiteral("新しいファイルに保存..."), QDialogButtonBox::ActionRole);
    connect(saveAs, &QPushButton::clicked, this, &DefinitionEditor::SaveAsNewFile);
    // QDialog::reject is virtual, so this reaches DefinitionEditor::reject and its question about
    // unsaved changes.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    // A file with many problems scrolls them rather than growing the dialog.
    auto* problemsArea = new QScrollArea;
    problemsArea->setWidget(fileProblems);
    problemsArea->setWidgetResizable(true);
    problemsArea->setFrameShape(QFrame::NoFrame);
    problemsArea->setMaximumHeight(fontMetrics().lineSpacing() * 6);
    layout->addWidget(problemsArea);
    layout->addWidget(boxWarnings);
    layout->addWidget(wideTextWarnings);
    layout->addWidget(buttons);
    connect(canvas, &LabelCanvas::boxChanged, this, &DefinitionEditor::moveBox);
    connect(canvas, &LabelCanvas::dragFinished, this, &DefinitionEditor::recordEdit);
    // At most nine tenths of the free screen: an available area of 1366 by 728 gives a dialog of
    // 1229 by 655.
    resize(QSize(1280, 800).boundedTo(screen()->availableGeometry().size() * 9 / 10));

    // An empty path and a failed read both leave this empty. m_path is then not set, which sends
    // Save to SaveAsNewFile, and the fields start from the first catalogue entry, if there is one.
    const std::optional<DefinitionForEditing> read
        = path.isEmpty() ? std::nullopt : ReadDefinitionForEditing(path);
    if (read) {
        m_path = path;
        m_file = read->shape;
        fileProblems->setText(FileProblemsText(read->problems));
        ShowDefinition(read->definition);
    } else if (!m_catalogue.entries.empty()) {
        ShowDefinition(
            DefinitionForStock(m_catalogue.entries.front(), LengthUnit::TenthMillimetre));
    }
    problemsArea->setVisible(!fileProblems->text().isEmpty());
    // What the editor shows is what saving compares with: a section the
    // file has but the loader ignores is left alone until the user changes it.
    m_original = EditedDefinition();
    // The state as opened is the first entry, so undo ends there. From here on recordEdit takes in
    // changes.
    m_history = {m_original};
    m_historyAt = 0;
    // Installed on the application, so that eventFilter sees a key before the field with the focus
    // does.
    qApp->installEventFilter(this);
}

QWidget* DefinitionEditor::makePaperGroup()
{
    auto* group = new QGroupBox(LabelonFormat().paper.title);
    auto* form = new QFormLayout(group);
    stockChoice = new QComboBox;
    // This row is a prompt, so an entry's index in the catalogue is one less than its row. Picking
    // the prompt gives -1, which ApplyStock ignores.
    stockChoice->addItem(QStringLiteral("（カタログから選ぶ）"));
    for (const StockEntry& entry : m_catalogue.entries)
        stockChoice->addItem(entry.name, entry.id);
    // ApplyStock reads this choice by its index, where 1 is whole millimetres, so the order of the
    // two items is fixed. Changing the unit converts nothing by itself; it counts the next time a
    // stock is picked.
    unitChoice = new QComboBox;
    unitChoice->addItem(QStringLiteral("0.1 mm 単位"));
    unitChoice->addItem(QStringLiteral("1 mm 単位"));
    auto* stockRow = new QHBoxLayout;
    stockRow->addWidget(stockChoice, 1);
    stockRow->addWidget(unitChoice);
    form->addRow(QStringLiteral("カタログ"), stockRow);
    connect(stockChoice, &QComboBox::activated, this, [this](int index) { ApplyStock(index - 1); });
    for (const KeyFormat<TLabelPaper>& key : LabelonFormat().paper.keys) {
        if (key.name == QLatin1String("unit"))
            continue; // kept from the definition shown: the stock and unitChoice set it
        if (key.kind() == ValueKind::Text) {
            // The paper's other text is its font.
            fontChoice = new QFontComboBox;
            fontChoice->setEditable(true);
            form->addRow(key.label, fontChoice);
            connect(
                fontChoice, &QComboBox::currentTextChanged, this, &DefinitionEditor::refreshCanvas);
            continue;
        }
        QSpinBox* field = paperFields.emplace_back(NewIntegerField());
        form->addRow(key.label, field);
        connect(field, &QSpinBox::valueChanged, this, &DefinitionEditor::refreshCanvas);
    }
    return group;
}

QWidget* DefinitionEditor::makeDateGroup()
{
    auto* group = new QGroupBox(LabelonFormat().date.title);
    auto* form = new QFormLayout(group);
    dateUsed = new QCheckBox(QStringLiteral("日付を印字する"));
    form->addRow(dateUsed);
    connect(dateUsed, &QCheckBox::toggled, this, &DefinitionEditor::refreshCanvas);
    for (const KeyFormat<TDateItem>& key : LabelonFormat().date.keys) {
        // The format and month_only have rows of their own below and stay out of dateFields, which
        // ReadIntegerFields expects.
        if (!HasSpinBox(key))
            continue;
        QSpinBox* field = dateFields.emplace_back(NewIntegerField());
        form->addRow(key.label, field);
        connect(field, &QSpinBox::valueChanged, this, &DefinitionEditor::refreshCanvas);
    }
    form->addRow(QStringLiteral("書式"), makeDateFormatRow());
    dateFormatExample = new QLabel;
    dateFormatExample->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("例 (今日印刷)"), dateFormatExample);
    dateMonthOnly = new QCheckBox(QStringLiteral("年月のみ (その日までに終わる月)"));
    form->addRow(dateMonthOnly);
    connect(dateMonthOnly, &QCheckBox::toggled, this, &DefinitionEditor::refreshCanvas);
    return group;
}

QWidget* DefinitionEditor::makeDateFormatRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    dateFormat = new QLineEdit;
    dateFormat->setPlaceholderText(QStringLiteral("26/12/15 (従来)"));
    dateFormat->setToolTip(QStringLiteral("{ } の中は日付のパターン (yyyy, MM, dd, G, EEE …)、"
                                          "外はそのまま印字されます。{{ と }} は括弧です。"));
    dateFormatChoice = new QComboBox;
    dateFormatChoice->addItem(QStringLiteral("よく使う書式…"));
    for (const CommonDateForm& form : kCommonDateForms)
        dateFormatChoice->addItem(QString::fromUtf8(form.shown), QString::fromUtf8(form.format));
    layout->addWidget(dateFormat, 1);
    layout->addWidget(dateFormatChoice);
    connect(dateFormat, &QLineEdit::textChanged, this, &DefinitionEditor::refreshCanvas);
    // activated is emitted for the user's choice and not for setCurrentIndex, so the reset to row
    // 0 does not run this again. Row 0 is a heading and changes nothing.
    connect(dateFormatChoice, &QComboBox::activated, this, [this](int index) {
        if (index > 0)
            dateFormat->setText(dateFormatChoice->itemData(index).toString());
        dateFormatChoice->setCurrentIndex(0); // a choice, not a state: the field holds it
    });
    return row;
}

QWidget* DefinitionEditor::makeCaptionTable()
{
    const auto& keys = LabelonFormat().captions.keys;
    // Captions have no use box: EditedDefinition counts a row as used when its text is not empty.
    // The columns therefore match the keys directly, without the shift by one that the other two
    // tables have.
    captionTable = new QTableWidget(kCaptionCount, static_cast<int>(keys.size()));
    QStringList headers;
    for (const KeyFormat<TLabelItem>& key : keys)
        headers.append(key.label);
    captionTable->setHorizontalHeaderLabels(headers);
    captionTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for the whole header, which would otherwise override the mode of this
    // column.
    captionTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int row = 0; row < kCaptionCount; ++row) {
        captionTable->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row)));
        for (int column = 0; column < captionTable->columnCount(); ++column) {
            if (keys[column].kind() == ValueKind::Text) {
                captionTable->setItem(row, column, new QTableWidgetItem);
                continue;
            }
            QSpinBox* field = NewIntegerField();
            captionTable->setCellWidget(row, column, field);
            connect(field, &QSpinBox::valueChanged, this, &DefinitionEditor::refreshCanvas);
        }
    }
    // Connected once the items are in place, so that setting up empty cells causes no refresh.
    connect(captionTable, &QTableWidget::itemChanged, this, &DefinitionEditor::refreshCanvas);
    captionTable->setMinimumHeight(120);
    return captionTable;
}

QWidget* DefinitionEditor::makeExtraDateTable()
{
    const auto& keys = LabelonFormat().extraDates.keys;
    extraDateTable = new QTableWidget(kExtraDateCount, static_cast<int>(keys.size()) + 1);
    QStringList headers {QStringLiteral("使う")};
    for (const KeyFormat<TDateItem>& key : keys)
        headers.append(key.label);
    extraDateTable->setHorizontalHeaderLabels(headers);
    extraDateTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int row = 0; row < kExtraDateCount; ++row) {
        extraDateTable->setVerticalHeaderItem(row,
            new QTableWidgetItem(LabelonFormat().extraDates.name
                + QString::number(row + LabelonFormat().extraDates.firstNumber)));
        auto* used = new QTableWidgetItem;
        // Checkable but not editable, so that no text can be typed beside the check mark.
        used->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        used->setCheckState(Qt::Unchecked);
        extraDateTable->setItem(row, 0, used);
        for (int column = 1; column < extraDateTable->columnCount(); ++column) {
            const KeyFormat<TDateItem>& key = keys[column - 1];
            if (key.kind() == ValueKind::Text) {
                extraDateTable->setItem(row, column, new QTableWidgetItem);
                continue;
            }
            QSpinBox* field = NewIntegerField();
            // A file's value outside 0 and 1 is shown clamped. As m_original is read back from the
            // fields, the clamping alone does not count as a change by the user.
            if (std::get<IntegerField<TDateItem>>(key.field) == &TDateItem::month_only)
                field->setRange(0, 1);
            extraDateTable->setCellWidget(row, column, field);
            connect(field, &QSpinBox::valueChanged, this, &DefinitionEditor::refreshCanvas);
        }
    }
    connect(extraDateTable, &QTableWidget::itemChanged, this, &DefinitionEditor::refreshCanvas);
    // All three rows in sight, with the scroll bar the many columns need.
    extraDateTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Header, rows, scroll bar and the frame twice: with heights of 25, 30, 15 and 1 pixels that
    // is 25 + 3 * 30 + 15 + 2 * 1 = 132.
    extraDateTable->setFixedHeight(extraDateTable->horizontalHeader()->sizeHint().height()
        + kExtraDateCount * extraDateTable->verticalHeader()->defaultSectionSize()
        + extraDateTable->horizontalScrollBar()->sizeHint().height()
        + 2 * extraDateTable->frameWidth());
    return extraDateTable;
}

QWidget* DefinitionEditor::makeBarcodeTable()
{
    const auto& keys = LabelonFormat().barcodes.keys;
    barcodeTable = new QTableWidget(kBarcodeCount, static_cast<int>(keys.size()) + 1);
    QStringList headers {QStringLiteral("使う")};
    for (const KeyFormat<TBarcodeItem>& key : keys)
        headers.append(key.label);
    barcodeTable->setHorizontalHeaderLabels(headers);
    barcodeTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The data is the long text: wide enough for GS1 data with its date fields.
        if (keys[i].field == KeyField<TBarcodeItem>(&TBarcodeItem::data)) {
            // Under ResizeToContents the header would work out the width itself and the one set
            // below would not last.
            barcodeTable->horizontalHeader()->setSectionResizeMode(
                static_cast<int>(i) + 1, QHeaderView::Interactive);
            barcodeTable->setColumnWidth(static_cast<int>(i) + 1, 300);
        }
    }
    for (int row = 0; row < kBarcodeCount; ++row) {
        barcodeTable->setVerticalHeaderItem(
            row, new QTableWidgetItem(LabelonFormat().barcodes.name + QString::number(row)));
        auto* used = new QTableWidgetItem;
        used->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        used->setCheckState(Qt::Unchecked);
        barcodeTable->setItem(row, 0, used);
        // A cell's widget does not know its place in the table, so the row is captured by value
        // and travels with the signal.
        const auto edited = [this, row] { editBarcodeRow(row); };
        for (int column = 1; column < barcodeTable->columnCount(); ++column) {
            const KeyFormat<TBarcodeItem>& key = keys[column - 1];
            if (key.kind() == ValueKind::Text) {
                if (std::get<QString TBarcodeItem::*>(key.field) != &TBarcodeItem::type) {
                    barcodeTable->setItem(row, column, new QTableWidgetItem);
                    continue;
                }
                // Editable, so that a file's unknown type shows until it is mended.
                auto* type = new QComboBox;
                type->setEditable(true);
                type->addItems(BarcodeTypeNames());
                // Adding items to an empty combo box selects the first of them. Clearing the text
                // keeps an unused row from reading as that type, and doing so before the
                // connection below reports no edit.
                type->setEditText(QString());
                barcodeTable->setCellWidget(row, column, type);
                connect(type, &QComboBox::currentTextChanged, this, edited);
                continue;
            }
            QSpinBox* field = NewIntegerField();
            const IntegerField<TBarcodeItem> integer
                = std::get<IntegerField<TBarcodeItem>>(key.field);
            // 0 stands for [Date] and 1 to 3 for the extra dates, so the upper limit is their
            // count.
            if (integer == &TBarcodeItem::date)
                field->setRange(0, kExtraDateCount);
            else if (integer == &TBarcodeItem::human_readable)
                field->setRange(0, 1);
            barcodeTable->setCellWidget(row, column, field);
            connect(field, &QSpinBox::valueChanged, this, edited);
        }
    }
    connect(barcodeTable, &QTableWidget::itemChanged, this,
        [this](QTableWidgetItem* item) { editBarcodeRow(item->row()); });
    connect(barcodeTable, &QTableWidget::currentCellChanged, this, [this](int row) {
        // row is -1 when no cell is current. m_barcodeRow must stay a valid row, as
        // showBarcodeExample uses it as an index unchecked.
        if (row >= 0)
            editBarcodeRow(row);
    });
    barcodeTable->setMinimumHeight(120);
    barcodeExample = new QLabel;
    barcodeExample->setWordWrap(true);
    barcodeExample->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barcodeTable, 1);
    layout->addWidget(barcodeExample);
    return page;
}

void DefinitionEditor::editBarcodeRow(int row)
{
    // Set before refreshCanvas looks at m_updating. The row therefore moves even while
    // ShowDefinition fills the table, and the example ends up on the last row that reported a
    // change.
    m_barcodeRow = row;
    refreshCanvas();
}

// The example under the table: the data of the row last edited as it is
// printed today, or why it is refused.
void DefinitionEditor::showBarcodeExample(const TLabelDefinition& definition)
{
    const TBarcodeItem& item = definition.barcodes[m_barcodeRow];
    if (!item.valid) {
        barcodeExample->setText(
            QStringLiteral("「使う」にチェックした行のデータを、今日印刷する形で示します。"));
        barcodeExample->setStyleSheet(QString());
        return;
    }
    // A refused item shows the reason in red in place of its data. Otherwise item.date tells
    // BarcodeDate which date goes into the data's date fields.
    const std::optional<QString> problem = BarcodeProblem(item);
    const QDate printDate = DefaultPrintDate(definition.date, QDate::currentDate());
    const QString shown
        = QStringLiteral("%1%2: ").arg(LabelonFormat().barcodes.name).arg(m_barcodeRow);
    barcodeExample->setText(shown
        + (problem ? *problem
                   : FilledBarcodeData(item.data, BarcodeDate(definition, printDate, item.date))));
    barcodeExample->setStyleSheet(problem ? QStringLiteral("color: #b00020;") : QString());
}

// Builds a complete record from the fields and changes nothing. The same field contents give equal
// records, which recordEdit, reject and Save rely on when they compare. Whether a section is in
// use is not stored anywhere else: it comes from a check box or from a text being present.
TLabelDefinition DefinitionEditor::EditedDefinition() const
{
    const DefinitionFormat& format = LabelonFormat();
    TLabelDefinition definition;
    TLabelPaper& paper = definition.paper;
    paper.font_name = fontChoice->currentText().trimmed();
    // No field shows the unit, so it is carried over from the definition last shown.
    paper.unit = m_paperUnit;
    ReadIntegerFields(format.paper, paper, paperFields);
    // The paper has no use box; a font name is what makes it valid here.
    paper.valid = !paper.font_name.isEmpty();

    TDateItem& date = definition.date;
    ReadIntegerFields(format.date, date, dateFields);
    date.format = dateFormat->text();
    date.month_only = dateMonthOnly->isChecked() ? 1 : 0;
    date.valid = dateUsed->isChecked();
    for (int row = 0; row < kExtraDateCount; ++row)
        definition.extraDates[row] = RecordInRow(*extraDateTable, LabelonFormat().extraDates, row);
    for (int row = 0; row < kBarcodeCount; ++row)
        definition.barcodes[row] = RecordInRow(*barcodeTable, LabelonFormat().barcodes, row);

    for (int n = 0; n < kCaptionCount; ++n) {
        TLabelItem& item = definition.captions[n];
        for (std::size_t column = 0; column < format.captions.keys.size(); ++column) {
            std::visit(Overloaded {
                           [&](QString TLabelItem::*text) {
                               // Trimmed, so a caption of nothing but blanks becomes empty and
                               // counts as unused below.
                               item.*text = captionTable->item(n, int(column))->text().trimmed();
                           },
                           [&](IntegerField<TLabelItem> integer) {
                               item.*integer = static_cast<QSpinBox*>(
                                   captionTable->cellWidget(n, int(column)))
                                                   ->value();
                           },
                       },
                format.captions.keys[column].field);
        }
        item.valid = !item.caption.isEmpty();
    }
    return definition;
}

void DefinitionEditor::ShowDefinition(const TLabelDefinition& shown)
{
    const DefinitionFormat& format = LabelonFormat();
    const TLabelDefinition& definition = shown;
    // The setters below emit change signals. Without this flag refreshCanvas would read a mix of
    // old and new values, and recordEdit would store such mixes as undo steps.
    m_updating = true;
    fontChoice->setEditText(definition.paper.font_name);
    m_paperUnit = definition.paper.unit;
    ShowIntegerFields(format.paper, definition.paper, paperFields);
    dateUsed->setChecked(definition.date.valid);
    ShowIntegerFields(format.date, definition.date, dateFields);
    dateFormat->setText(definition.date.format);
    dateMonthOnly->setChecked(definition.date.month_only != 0);
    for (int row = 0; row < kExtraDateCount; ++row)
        ShowRecordInRow(
            *extraDateTable, LabelonFormat().extraDates, row, definition.extraDates[row]);
    for (int row = 0; row < kBarcodeCount; ++row)
        ShowRecordInRow(*barcodeTable, LabelonFormat().barcodes, row, definition.barcodes[row]);
    for (int n = 0; n < kCaptionCount; ++n) {
        const TLabelItem& item = definition.captions[n];
        for (std::size_t column = 0; column < format.captions.keys.size(); ++column) {
            std::visit(Overloaded {
                           [&](QString TLabelItem::*text) {
                               // An ignored caption shows its text too: it is mended, not lost.
                               captionTable->item(n, int(column))->setText(item.*text);
                           },
                           [&](IntegerField<TLabelItem> integer) {
                               static_cast<QSpinBox*>(captionTable->cellWidget(n, int(column)))
                                   ->setValue(item.*integer);
                           },
                       },
                format.captions.keys[column].field);
        }
    }
    m_updating = false;
    // A single refresh for the whole record, and so at most one new undo step.
    refreshCanvas();
}

void DefinitionEditor::ApplyStock(int catalogueIndex)
{
    if (catalogueIndex < 0 || catalogueIndex >= static_cast<int>(m_catalogue.entries.size()))
        return;
    const LengthUnit unit
        = unitChoice->currentIndex() == 1 ? LengthUnit::Millimetre : LengthUnit::TenthMillimetre;
    const TLabelDefinition fresh = DefinitionForStock(m_catalogue.entries[catalogueIndex], unit);
    TLabelDefinition definition = EditedDefinition();
    const QString font = definition.paper.font_name;
    // The unit comes along with the stock's paper and reaches m_paperUnit through ShowDefinition.
    // The font already chosen is put back below; the stock's own is used only when the field is
    // empty.
    definition.paper = fresh.paper;
    if (!font.isEmpty())
        definition.paper.font_name = font;
    // Only the paper changes: boxes that no longer fit are pointed out below.
    ShowDefinition(definition);
}

void DefinitionEditor::refreshCanvas()
{
    if (m_updating)
        return;
    const TLabelDefinition definition = EditedDefinition();
    const QStringList off = BoxesOffTheLabel(definition);
    boxWarnings->setText(off.isEmpty()
            ? QString()
            : QStringLiteral("ラベルに収まらない枠があります: %1（位置と大きさを直してください）")
                  .arg(off.join(QStringLiteral("、"))));
    boxWarnings->setVisible(!off.isEmpty());
    showDateFormatExample(definition.date);
    showWideTexts(definition);
    canvas->setLabel(QSize(definition.paper.label_width, definition.paper.label_height),
        definition.paper.font_name);
    std::vector<CanvasBox> boxes;
    const TDateItem& date = definition.date;
    const QString dateText = DateTextToday(definition);
    // The canvas reports a box by its position alone, so [Date] keeps place 0 and the captions
    // places 1 to 10 even when unused, with a null rectangle. moveBox depends on these places.
    boxes.push_back({date.valid ? BoxRect(date.top, date.bottom, date.left, date.right) : QRect(),
        dateText, date.font_height});
    for (const TLabelItem& item : definition.captions) {
        boxes.push_back(
            {item.valid ? BoxRect(item.top, item.bottom, item.left, item.right) : QRect(),
                item.caption, item.font_height});
    }
    // Used extra dates follow the captions, each with the text it prints today.
    m_extraDateBoxRows.clear();
    const std::vector<DatedItem> dated
        = DatedItems(definition, DefaultPrintDate(definition.date, QDate::currentDate()));
    // Unused rows get no box here, so the row behind each box is noted for moveBox. With Date1,
    // Date3 and Barcode4 in use, the boxes 11, 12 and 13 belong to the rows 0, 2 and 4 of their
    // tables.
    for (int row = 0; row < kExtraDateCount; ++row) {
        const TDateItem& item = definition.extraDates[row];
        if (!item.valid)
            continue;
        // Matched by address, not by content: DatedItems has to be given this very definition, as
        // the items of a copy would match nothing. Two extra dates with equal values stay distinct
        // this way.
        const auto it = std::find_if(
            dated.begin(), dated.end(), [&](const DatedItem& d) { return d.item == &item; });
        boxes.push_back({BoxRect(item.top, item.bottom, item.left, item.right),
            it == dated.end() ? QString() : it->text, item.font_height});
        m_extraDateBoxRows.push_back(row);
    }
    // Used barcodes come last, each named by its type.
    m_barcodeBoxRows.clear();
    for (int row = 0; row < kBarcodeCount; ++row) {
        const TBarcodeItem& item = definition.barcodes[row];
        if (!item.valid)
            continue;
        const QRect box = BoxRect(item.top, item.bottom, item.left, item.right);
        // A barcode has no font height, so its type is written at half the height of the box: 20
        // for a box 40 high.
        boxes.push_back({box, item.type, box.height() / 2});
        m_barcodeBoxRows.push_back(row);
    }
    showBarcodeExample(definition);
    canvas->setBoxes(boxes);
    // A drag passes through many positions. They are drawn but not recorded; dragFinished then
    // stores the final one as a single undo step.
    if (!canvas->isDragging())
        recordEdit();
}

// The example beside the format field: today's text, or why the format is refused.
void DefinitionEditor::showDateFormatExample(const TDateItem& date)
{
    const std::optional<QString> problem = FormatKeyProblem(date.format);
    dateFormatExample->setText(problem ? *problem : DateTextToday(EditedDefinition()));
    dateFormatExample->setStyleSheet(problem ? QStringLiteral("color: #b00020;") : QString());
}

void DefinitionEditor::showWideTexts(const TLabelDefinition& definition)
{
    // These are hints only: neither Save nor SaveAsNewFile looks at them, and the same goes for
    // boxWarnings.
    QStringList warnings;
    for (const WideText& wide :
        TextsWiderThanLabel(definition, DefaultPrintDate(definition.date, QDate::currentDate())))
        warnings.append(WideTextWarning(wide));
    wideTextWarnings->setText(warnings.join(u'\n'));
    wideTextWarnings->setVisible(!warnings.isEmpty());
}

void DefinitionEditor::recordEdit()
{
    if (m_history.empty())
        return; // still being built
    const TLabelDefinition now = EditedDefinition();
    // A refresh without a changed value, such as the one after an undo, adds no step and keeps the
    // steps that can be redone.
    if (now == m_history[m_historyAt])
        return;
    // An edit made after an undo drops the steps ahead of it. With three entries and m_historyAt
    // at 1, the list is cut to two, the edit becomes entry 2, and the former entry 2 can no longer
    // be redone.
    m_history.resize(m_historyAt + 1);
    m_history.push_back(now);
    m_historyAt = m_history.size() - 1;
}

void DefinitionEditor::showHistory(std::size_t at)
{
    // A caption or barcode data being typed is taken in first, as an edit of its own.
    for (QTableWidget* table : {captionTable, barcodeTable}) {
        if (QWidget* focus = QApplication::focusWidget();
            focus && focus != table && table->isAncestorOf(focus)) {
            table->setFocus();
            QApplication::processEvents();
        }
    }
    // Checked after the loop, since taking in typed text can change the length of the history. A
    // redo at the newest entry ends here, because at then equals the size.
    if (at >= m_history.size())
        return;
    // Set before ShowDefinition, whose refresh calls recordEdit: that then compares the fields
    // with this same entry, finds no difference and leaves the history alone.
    m_historyAt = at;
    ShowDefinition(m_history[at]);
}

void DefinitionEditor::Undo()
{
    // Entry 0 is the state as opened, and one less than 0 would wrap round to a huge std::size_t.
    if (m_historyAt > 0)
        showHistory(m_historyAt - 1);
}

void DefinitionEditor::Redo()
{
    showHistory(m_historyAt + 1);
}

void DefinitionEditor::reject()
{
    // Compared by value, so a change that was typed and then taken back closes without a question.
    // A successful save ends in accept() and does not pass through here.
    if (EditedDefinition() != m_original && !askDiscardChanges())
        return;
    QDialog::reject();
}

// Gets the events of the whole application, so anything but a key press in a widget of this dialog
// is handed on. Returning true ends the event, so the field with the focus does not see an undo or
// redo key.
bool DefinitionEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The fields' own undo would take Ctrl+Z from the editor's.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
        || static_cast<QWidget*>(watched)->window() != this)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Shift+Z is accepted on every platform, besides whatever keys the platform itself uses
    // for redo.
    const bool redo = key->matches(QKeySequence::Redo)
        || key->keyCombination()
            == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    if (redo) {
        Redo();
        return true;
    }
    if (key->matches(QKeySequence::Undo)) {
        Undo();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void DefinitionEditor::moveBox(int index, QRect rect)
{
    std::int32_t top = 0, bottom = 0, left = 0, right = 0;
    WriteRect(rect, top, bottom, left, right);
    const std::array<std::int32_t, 4> edges {top, bottom, left, right};
    const DefinitionFormat& format = LabelonFormat();
    // One move writes four edges, and between them the box is only half moved. A refresh at that
    // point would also rebuild the two row lists that this loop reads.
    m_updating = true;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (index == 0) {
            dateFields[IntegerIndex(format.date, Edges<TDateItem>()[i])]->setValue(edges[i]);
        } else if (const int barcode
                   = index - kCaptionCount - 1 - static_cast<int>(m_extraDateBoxRows.size());
                   barcode >= 0) {
            // Boxes are numbered date, captions, used extra dates, used barcodes. With two extra
            // dates in use, box 13 gives 13 - 10 - 1 - 2 = 0, the first used barcode. Box 12 gives
            // -1 and falls to the next branch, where 12 - 10 - 1 = 1 picks the second used extra
            // date.
            const int row = m_barcodeBoxRows.at(barcode);
            const int column = KeyIndex(format.barcodes, Edges<TBarcodeItem>()[i]) + 1;
            static_cast<QSpinBox*>(barcodeTable->cellWidget(row, column))->setValue(edges[i]);
        } else if (index > kCaptionCount) {
            const int row = m_extraDateBoxRows.at(index - kCaptionCount - 1);
            const int column = KeyIndex(format.extraDates, Edges<TDateItem>()[i]) + 1;
            static_cast<QSpinBox*>(extraDateTable->cellWidget(row, column))->setValue(edges[i]);
        } else {
            // The captions start at box 1, hence index - 1 for the row, and their table has no use
            // column, hence no 1 added to the column.
            const int column = KeyIndex(format.captions, Edges<TLabelItem>()[i]);
            static_cast<QSpinBox*>(captionTable->cellWidget(index - 1, column))->setValue(edges[i]);
        }
    }
    m_updating = false;
    refreshCanvas();
}

// Returns true when saving must stop, after telling the user why. Both save paths ask it before
// they ask for a file name or write anything.
bool DefinitionEditor::refuseWithoutLabels(const TLabelDefinition& edited)
{
    const QString reason = NoLabelOnPaperReason(edited.paper);
    if (!reason.isEmpty())
        showRefusal(QStringLiteral("保存しません: ") + reason);
    return !reason.isEmpty();
}

bool DefinitionEditor::Save()
{
    const TLabelDefinition edited = EditedDefinition();
    if (refuseWithoutLabels(edited))
        return false;
    if (m_path.isEmpty())
        return SaveAsNewFile();
    // A problem found while working out the changes skips the write. After either kind of problem
    // the dialog stays open with its fields untouched, so the user can mend the value and save
    // again.
    const ChangeList list = ChangesBetween(m_original, m_file, edited);
    const QString problem
        = list.problem.isEmpty() ? SaveDefinitionChanges(m_path, list.changes) : list.problem;
    if (!problem.isEmpty()) {
        showRefusal(problem);
        return false;
    }
    accept();
    return true;
}

bool DefinitionEditor::SaveAsNewFile()
{
    const TLabelDefinition edited = EditedDefinition();
    if (refuseWithoutLabels(edited))
        return false;
    // An empty name means that the file dialog was cancelled: there is no message and the editor
    // stays open.
    const QString asked = askNewFileName();
    if (asked.isEmpty())
        return false;
    const QString chosen = WithTextSuffix(asked);
    // The definition is encoded and loaded in memory first, so one that does not load is refused,
    // with the loader's problems as the reason, before any file is touched.
    const LoadResult check = LoadDefinitionBytes(chosen,
        *EncodeDefinition(DefinitionFileText(edited, QString()), FileEncoding::Utf8WithMark));
    const QString problem = check.loaded
        ? WriteNewDefinition(chosen, edited)
        : QStringLiteral("この定義は正しく読み込めません。\n") + ProblemsText(check.problems);
    if (!problem.isEmpty()) {
        showRefusal(problem);
        return false;
    }
    // Set only after a successful write, so a failed attempt leaves the editor tied to the file it
    // had before.
    m_path = chosen;
    accept();
    return true;
}

// No value means that the user cancelled. A value that is an empty path means that there is no
// file to open, which the editor takes as the start of a new definition.
std::optional<QString> ChooseFileToEdit(
    QWidget* parent, const QString& failedPath, const QString& lastGoodPath)
{
    // A failed path that has vanished or is a folder offers nothing to mend, so the last good file
    // is taken without a question.
    if (failedPath.isEmpty() || !QFileInfo(failedPath).isFile())
        return lastGoodPath;
    // The two paths leave only one candidate, so there is nothing to ask.
    if (lastGoodPath.isEmpty() || lastGoodPath == failedPath)
        return failedPath;
    QMessageBox box(QMessageBox::Question, QStringLiteral("定義の編集"),
        QStringLiteral("%1 は読み込めませんでした。どちらのファイルを編集しますか？")
            .arg(QFileInfo(failedPath).fileName()),
        QMessageBox::NoButton, parent);
    box.setInformativeText(QStringLiteral("読み込めなかったファイル: %1\n"
                                          "今使っているファイル: %2")
                               .arg(failedPath, lastGoodPath));
    QPushButton* failed
        = box.addButton(QStringLiteral("読み込めなかったファイルを直す"), QMessageBox::AcceptRole);
    QPushButton* lastGood
        = box.addButton(QStringLiteral("今使っているファイル"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(failed);
    box.exec();
    if (box.clickedButton() == failed)
        return failedPath;
    if (box.clickedButton() == lastGood)
        return lastGoodPath;
    return std::nullopt;
}

// Blocks in exec() until the dialog closes. The returned path can differ from the one passed in,
// because the user may have saved to a new file, so the caller has to go on with the result. No
// value means that nothing was saved.
std::optional<QString> EditDefinition(QWidget* parent, const QString& path)
{
    DefinitionEditor editor(path, LoadStockCatalogue(), parent);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.FilePath();
}

} // namespace labelon
