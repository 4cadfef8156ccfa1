#include "editor/definition_editor.h"

#include "definition/definition_loader.h"
#include "definition/definition_reader.h"
#include "definition/text_file.h"
#include "editor/label_canvas.h"
#include "platform/file_error_text.h"
#include "platform/whole_file.h"
#include "render/label_layout.h"
#include "stock/stock_definition.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

namespace labelon {
namespace {

const char* const kPaperKeys[] = {"width", "height", "top_margin", "left_margin", "label_width",
    "label_height", "columns", "rows", "column_margin", "row_margin"};
const char* const kPaperLabels[] = {"用紙の幅", "用紙の高さ", "上余白", "左余白", "ラベルの幅",
    "ラベルの高さ", "列数", "行数", "列の間隔", "行の間隔"};
const char* const kBoxKeys[] = {"font_height", "top", "bottom", "left", "right"};
const char* const kDateLabels[]
    = {"文字の高さ", "上端", "下端", "左端", "右端", "加算日数 (days_to_add)"};
const char* const kCaptionHeaders[] = {"見出し", "文字の高さ", "上端", "下端", "左端", "右端"};

std::array<std::int32_t*, 10> PaperInts(TLabelPaper& paper)
{
    return {&paper.width, &paper.height, &paper.top_margin, &paper.left_margin, &paper.label_width,
        &paper.label_height, &paper.columns, &paper.rows, &paper.column_margin, &paper.row_margin};
}

template <typename Item> std::array<std::int32_t*, 5> BoxInts(Item& item)
{
    return {&item.font_height, &item.top, &item.bottom, &item.left, &item.right};
}

QSpinBox* IntegerField()
{
    auto* field = new QSpinBox;
    field->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    field->setAccelerated(true);
    return field;
}

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

void AddChange(std::vector<ValueChange>& changes, const QString& section, const char* key,
    const QString& value)
{
    changes.push_back({section, QString::fromLatin1(key), value});
}

// The keys of one section: all of them when the file does not use it yet.
template <typename Item>
void BoxChanges(std::vector<ValueChange>& changes, const QString& section, Item original,
    Item edited, bool wholeSection)
{
    const auto before = BoxInts(original);
    const auto after = BoxInts(edited);
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (wholeSection || *before[i] != *after[i])
            AddChange(changes, section, kBoxKeys[i], QString::number(*after[i]));
    }
}

QRect BoxRect(std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right)
{
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
        QSize(std::abs(right - left), std::abs(bottom - top)));
}

void WriteRect(
    QRect rect, std::int32_t& top, std::int32_t& bottom, std::int32_t& left, std::int32_t& right)
{
    top = rect.y();
    bottom = rect.y() + rect.height();
    left = rect.x();
    right = rect.x() + rect.width();
}

QString WriteNewDefinition(const QString& path, const TLabelDefinition& definition)
{
    const auto bytes
        = EncodeDefinition(DefinitionFileText(definition, QStringLiteral("ラベロンの定義ファイル")),
            FileEncoding::Utf8WithMark);
    const WriteResult written = WriteWholeFile(path, *bytes);
    return written.written() ? QString() : WriteFailureInJapanese(written);
}

// The definition as the file has it, invalid sections' values included.
std::optional<TLabelDefinition> ReadForEditing(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    try {
        LoadResult load = LoadDefinition(path);
        if (load.loaded)
            return std::move(load.definition);
    } catch (const DecodeError&) {
    }
    return std::nullopt;
}

} // namespace

ChangeList ChangesBetween(const TLabelDefinition& original, const TLabelDefinition& edited)
{
    ChangeList list;
    const QString paper = QStringLiteral("LabelPaper");
    if (original.paper.font_name != edited.paper.font_name)
        AddChange(list.changes, paper, "font_name", edited.paper.font_name);
    TLabelPaper before = original.paper;
    TLabelPaper after = edited.paper;
    const auto beforeInts = PaperInts(before);
    const auto afterInts = PaperInts(after);
    for (std::size_t i = 0; i < afterInts.size(); ++i) {
        if (*beforeInts[i] != *afterInts[i])
            AddChange(list.changes, paper, kPaperKeys[i], QString::number(*afterInts[i]));
    }

    if (original.date.valid && !edited.date.valid) {
        list.problem = QStringLiteral("日付の欄をファイルから消すことはできません。"
                                      "テキストエディタで [Date] を消してください。");
        return list;
    }
    if (edited.date.valid) {
        const bool whole = !original.date.valid;
        BoxChanges(list.changes, QStringLiteral("Date"), original.date, edited.date, whole);
        if (whole || original.date.days_to_add != edited.date.days_to_add)
            AddChange(list.changes, QStringLiteral("Date"), "days_to_add",
                QString::number(edited.date.days_to_add));
    }
    for (int n = 0; n < kCaptionCount; ++n) {
        const TLabelItem& was = original.captions[n];
        const TLabelItem& now = edited.captions[n];
        const QString section = LabelStringSectionName(n);
        if (was.valid && !now.valid) {
            list.problem = QStringLiteral("見出し %1 をファイルから消すことはできません。"
                                          "テキストエディタで [%2] を消してください。")
                               .arg(n)
                               .arg(section);
            return list;
        }
        if (!now.valid)
            continue;
        if (!was.valid || was.caption != now.caption)
            AddChange(list.changes, section, "caption", now.caption);
        BoxChanges(list.changes, section, was, now, !was.valid);
    }
    return list;
}

DefinitionEditor::DefinitionEditor(
    const QString& path, const StockCatalogue& catalogue, QWidget* parent)
    : QDialog(parent)
    , m_catalogue(catalogue)
{
    setWindowTitle(QStringLiteral("定義の編集"));
    showRefusal = [this](const QString& reason) {
        QMessageBox::warning(this, QStringLiteral("保存できません"), reason);
    };
    askNewFileName = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("定義ファイルの保存"), QString(),
            QStringLiteral("テキストファイル (*.txt)"));
    };

    canvas = new LabelCanvas;
    auto* left = new QVBoxLayout;
    left->addWidget(makePaperGroup());
    left->addWidget(makeDateGroup());
    auto* right = new QVBoxLayout;
    right->addWidget(
        new QLabel(QStringLiteral("ラベル 1 枚（枠をドラッグで移動、右下の角で大きさを変更）")));
    right->addWidget(canvas, 3);
    right->addWidget(makeCaptionTable(), 2);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Save)->setText(QStringLiteral("保存"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &DefinitionEditor::Save);
    QPushButton* saveAs = buttons->addButton(
        QStringLiteral("新しいファイルに保存..."), QDialogButtonBox::ActionRole);
    connect(saveAs, &QPushButton::clicked, this, &DefinitionEditor::SaveAsNewFile);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(buttons);
    connect(canvas, &LabelCanvas::boxChanged, this, &DefinitionEditor::moveBox);
    resize(1280, 800);

    if (const auto read = ReadForEditing(path)) {
        m_path = path;
        m_original = *read;
        ShowDefinition(m_original);
    } else if (!m_catalogue.entries.empty()) {
        ShowDefinition(
            DefinitionForStock(m_catalogue.entries.front(), LengthUnit::TenthMillimetre));
    }
}

QWidget* DefinitionEditor::makePaperGroup()
{
    auto* group = new QGroupBox(QStringLiteral("用紙とラベル"));
    auto* form = new QFormLayout(group);
    stockChoice = new QComboBox;
    stockChoice->addItem(QStringLiteral("（カタログから選ぶ）"));
    for (const StockEntry& entry : m_catalogue.entries)
        stockChoice->addItem(entry.name, entry.id);
    unitChoice = new QComboBox;
    unitChoice->addItem(QStringLiteral("0.1 mm 単位"));
    unitChoice->addItem(QStringLiteral("1 mm 単位"));
    auto* stockRow = new QHBoxLayout;
    stockRow->addWidget(stockChoice, 1);
    stockRow->addWidget(unitChoice);
    form->addRow(QStringLiteral("カタログ"), stockRow);
    connect(stockChoice, &QComboBox::activated, this, [this](int index) { ApplyStock(index - 1); });
    fontChoice = new QFontComboBox;
    fontChoice->setEditable(true);
    form->addRow(QStringLiteral("フォント"), fontChoice);
    connect(fontChoice, &QComboBox::currentTextChanged, this, &DefinitionEditor::refreshCanvas);
    for (std::size_t i = 0; i < paperFields.size(); ++i) {
        paperFields[i] = IntegerField();
        form->addRow(Text(kPaperLabels[i]), paperFields[i]);
        connect(paperFields[i], &QSpinBox::valueChanged, this, &DefinitionEditor::refreshCanvas);
    }
    return group;
}

QWidget* DefinitionEditor::makeDateGroup()
{
    auto* group = new QGroupBox(QStringLiteral("日付"));
    auto* form = new QFormLayout(group);
    dateUsed = new QCheckBox(QStringLiteral("日付を印字する"));
    form->addRow(dateUsed);
    connect(dateUsed, &QCheckBox::toggled, this, &DefinitionEditor::refreshCanvas);
    for (std::size_t i = 0; i < dateFields.size(); ++i) {
        dateFields[i] = IntegerField();
        form->addRow(Text(kDateLabels[i]), dateFields[i]);
        connect(dateFields[i], &QSpinBox::valueChanged, this, &DefinitionEditor::refreshCanvas);
    }
    return group;
}

QWidget* DefinitionEditor::makeCaptionTable()
{
    captionTable = new QTableWidget(kCaptionCount, 6);
    QStringList headers;
    for (const char* header : kCaptionHeaders)
        headers.append(Text(header));
    captionTable->setHorizontalHeaderLabels(headers);
    captionTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    captionTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int row = 0; row < kCaptionCount; ++row) {
        captionTable->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row)));
        captionTable->setItem(row, 0, new QTableWidgetItem);
        for (int column = 1; column < 6; ++column)
            captionTable->setCellWidget(row, column, IntegerField());
    }
    for (int row = 0; row < kCaptionCount; ++row) {
        for (int column = 1; column < 6; ++column) {
            connect(static_cast<QSpinBox*>(captionTable->cellWidget(row, column)),
                &QSpinBox::valueChanged, this, &DefinitionEditor::refreshCanvas);
        }
    }
    connect(captionTable, &QTableWidget::itemChanged, this, &DefinitionEditor::refreshCanvas);
    captionTable->setMinimumHeight(200);
    return captionTable;
}

TLabelDefinition DefinitionEditor::EditedDefinition() const
{
    TLabelDefinition definition;
    TLabelPaper& paper = definition.paper;
    paper.font_name = fontChoice->currentText().trimmed();
    const auto paperInts = PaperInts(paper);
    for (std::size_t i = 0; i < paperInts.size(); ++i)
        *paperInts[i] = paperFields[i]->value();
    paper.valid = !paper.font_name.isEmpty();

    TDateItem& date = definition.date;
    const auto dateInts = BoxInts(date);
    for (std::size_t i = 0; i < dateInts.size(); ++i)
        *dateInts[i] = dateFields[i]->value();
    date.days_to_add = dateFields[5]->value();
    date.valid = dateUsed->isChecked();

    for (int n = 0; n < kCaptionCount; ++n) {
        TLabelItem& item = definition.captions[n];
        item.caption = captionTable->item(n, 0)->text().trimmed();
        const auto ints = BoxInts(item);
        for (std::size_t i = 0; i < ints.size(); ++i)
            *ints[i] = static_cast<QSpinBox*>(captionTable->cellWidget(n, int(i) + 1))->value();
        item.valid = !item.caption.isEmpty();
    }
    return definition;
}

void DefinitionEditor::ShowDefinition(const TLabelDefinition& shown)
{
    TLabelDefinition definition = shown;
    m_updating = true;
    fontChoice->setEditText(definition.paper.font_name);
    const auto paperInts = PaperInts(definition.paper);
    for (std::size_t i = 0; i < paperInts.size(); ++i)
        paperFields[i]->setValue(*paperInts[i]);
    dateUsed->setChecked(definition.date.valid);
    const auto dateInts = BoxInts(definition.date);
    for (std::size_t i = 0; i < dateInts.size(); ++i)
        dateFields[i]->setValue(*dateInts[i]);
    dateFields[5]->setValue(definition.date.days_to_add);
    for (int n = 0; n < kCaptionCount; ++n) {
        TLabelItem& item = definition.captions[n];
        captionTable->item(n, 0)->setText(item.valid ? item.caption : QString());
        const auto ints = BoxInts(item);
        for (std::size_t i = 0; i < ints.size(); ++i)
            static_cast<QSpinBox*>(captionTable->cellWidget(n, int(i) + 1))->setValue(*ints[i]);
    }
    m_updating = false;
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
    definition.paper = fresh.paper;
    if (!font.isEmpty())
        definition.paper.font_name = font;
    // Boxes that no longer fit are placed afresh.
    if (!definition.date.valid
        || std::max(definition.date.right, definition.date.left) > fresh.paper.label_width
        || std::max(definition.date.top, definition.date.bottom) > fresh.paper.label_height)
        definition.date = fresh.date;
    bool anyCaption = false;
    for (const TLabelItem& item : definition.captions)
        anyCaption = anyCaption || item.valid;
    if (!anyCaption)
        definition.captions[0] = fresh.captions[0];
    ShowDefinition(definition);
}

void DefinitionEditor::refreshCanvas()
{
    if (m_updating)
        return;
    const TLabelDefinition definition = EditedDefinition();
    canvas->setLabel(QSize(definition.paper.label_width, definition.paper.label_height),
        definition.paper.font_name);
    std::vector<CanvasBox> boxes;
    const TDateItem& date = definition.date;
    boxes.push_back({date.valid ? BoxRect(date.top, date.bottom, date.left, date.right) : QRect(),
        FormatPrintDate(QDate::currentDate().addDays(date.days_to_add)), date.font_height});
    for (const TLabelItem& item : definition.captions) {
        boxes.push_back(
            {item.valid ? BoxRect(item.top, item.bottom, item.left, item.right) : QRect(),
                item.caption, item.font_height});
    }
    canvas->setBoxes(boxes);
}

void DefinitionEditor::moveBox(int index, QRect rect)
{
    std::int32_t top = 0, bottom = 0, left = 0, right = 0;
    WriteRect(rect, top, bottom, left, right);
    const std::array<std::int32_t, 4> edges {top, bottom, left, right};
    m_updating = true;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (index == 0)
            dateFields[i + 1]->setValue(edges[i]);
        else
            static_cast<QSpinBox*>(captionTable->cellWidget(index - 1, int(i) + 2))
                ->setValue(edges[i]);
    }
    m_updating = false;
    refreshCanvas();
}

bool DefinitionEditor::Save()
{
    if (m_path.isEmpty())
        return SaveAsNewFile();
    const ChangeList list = ChangesBetween(m_original, EditedDefinition());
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
    const QString chosen = askNewFileName();
    if (chosen.isEmpty())
        return false;
    const TLabelDefinition edited = EditedDefinition();
    const LoadResult check = LoadDefinitionBytes(chosen,
        *EncodeDefinition(DefinitionFileText(edited, QString()), FileEncoding::Utf8WithMark));
    const QString problem = check.loaded
        ? WriteNewDefinition(chosen, edited)
        : QStringLiteral("この定義は正しく読み込めません。\n") + ProblemsText(check.problems);
    if (!problem.isEmpty()) {
        showRefusal(problem);
        return false;
    }
    m_path = chosen;
    accept();
    return true;
}

std::optional<QString> EditDefinition(QWidget* parent, const QString& path)
{
    DefinitionEditor editor(path, LoadStockCatalogue(), parent);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.FilePath();
}

} // namespace labelon
