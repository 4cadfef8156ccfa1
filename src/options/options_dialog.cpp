#include "options/options_dialog.h"

#include "definition/print_date.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>

namespace labelon {
namespace {

// The layout is drawn for 96 dpi; Qt scales it on high-density screens.
constexpr QSize kClientSize(298, 339);
// Large enough for the Japanese captions to stay legible, small enough for
// "キャンセル" and "全て選択" to fit their buttons.
constexpr int kFontPixelSize = 12;

const QDate kDesignDate(2021, 3, 10);

// The positions inside the group boxes assume the caption sits on the frame
// line; styles such as Fusion put it above the frame instead, where the date
// picker would straddle the top edge.
const char* const kCaptionOnFrameStyle = "QGroupBox { border: 1px solid palette(mid);"
                                         " border-radius: 3px; margin-top: 6px; }"
                                         "QGroupBox::title { subcontrol-origin: margin;"
                                         " left: 6px; padding: 0 2px; }";

constexpr int kGridLeft = 16;
constexpr int kGridTop = 24;
constexpr int kGridPitch = 23;
constexpr int kBoxSize = 17;

// A captioned control at its place in the designed layout, named as in the design.
template <typename Control>
Control* MakeControl(
    const QString& caption, QWidget* parent, const QRect& geometry, const char* name)
{
    auto* control = new Control(caption, parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

QDateEdit* MakeDatePicker(QWidget* parent)
{
    auto* picker = new QDateEdit(kDesignDate, parent);
    picker->setObjectName(QStringLiteral("DateTimePicker1"));
    picker->setGeometry(33, 17, 104, 21);
    picker->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    picker->setCalendarPopup(true);
    picker->setDateRange(FirstPrintDate(), LastPrintDate());
    return picker;
}

QCheckBox* MakeGridBox(int row, int column, QWidget* parent)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QStringLiteral("CB%1%2").arg(row).arg(column));
    box->setGeometry(
        kGridLeft + kGridPitch * column, kGridTop + kGridPitch * row, kBoxSize, kBoxSize);
    // Reachable by mouse only: tabbing through 64 boxes would bury the buttons.
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

// A box's own enabled flag. isEnabled() would also report false for every box
// while GroupBox2 is disabled, but the sheet rules ask about the box itself.
bool IsOwnEnabled(const QCheckBox* box)
{
    return box->isEnabledTo(box->parentWidget());
}

void SetBox(QCheckBox* box, bool enabled, bool ticked)
{
    box->setEnabled(enabled);
    box->setChecked(ticked);
}

using Grid = decltype(TDialog1::CheckGrid);
using TickedStates = TDialog1::TickedStates;

TickedStates TickedStatesOf(const Grid& grid)
{
    TickedStates ticked;
    for (int row = 0; row < TDialog1::kGridSize; ++row) {
        for (int column = 0; column < TDialog1::kGridSize; ++column)
            ticked[row][column] = grid[row][column]->isChecked();
    }
    return ticked;
}

void RestoreTicked(const Grid& grid, const TickedStates& ticked)
{
    for (int row = 0; row < TDialog1::kGridSize; ++row) {
        for (int column = 0; column < TDialog1::kGridSize; ++column)
            grid[row][column]->setChecked(ticked[row][column]);
    }
}

// Boxes of labels the sheet lacks keep their state.
void TickEnabledBoxes(const Grid& grid, bool ticked)
{
    for (const auto& row : grid) {
        for (QCheckBox* box : row) {
            if (IsOwnEnabled(box))
                box->setChecked(ticked);
        }
    }
}

} // namespace

TDialog1::TDialog1(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Dialog1"));
    setWindowTitle(QStringLiteral("オプション"));
    setFixedSize(kClientSize);
    QFont dialogFont = font();
    dialogFont.setPixelSize(kFontPixelSize);
    setFont(dialogFont);
    setStyleSheet(QLatin1String(kCaptionOnFrameStyle));

    btnOK = MakeControl<QPushButton>(QStringLiteral("OK"), this, {59, 306, 75, 25}, "btnOK");
    btnOK->setDefault(true);
    btnCancel = MakeControl<QPushButton>(
        QStringLiteral("キャンセル"), this, {170, 306, 75, 25}, "btnCancel");
    GroupBox1 = MakeControl<QGroupBox>(QStringLiteral("日付"), this, {8, 8, 161, 49}, "GroupBox1");
    DateTimePicker1 = MakeDatePicker(GroupBox1);
    GroupBox2 = MakeControl<QGroupBox>(
        QStringLiteral("印刷箇所指定"), this, {8, 76, 273, 217}, "GroupBox2");
    for (int row = 0; row < kGridSize; ++row) {
        for (int column = 0; column < kGridSize; ++column)
            CheckGrid[row][column] = MakeGridBox(row, column, GroupBox2);
    }
    btnAllSet = MakeControl<QPushButton>(
        QStringLiteral("全て選択"), GroupBox2, {200, 39, 57, 25}, "btnAllSet");
    btnAllClear = MakeControl<QPushButton>(
        QStringLiteral("全て解除"), GroupBox2, {200, 70, 57, 25}, "btnAllClear");

    // Group boxes take no focus themselves, so the order runs through their contents.
    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, DateTimePicker1);
    setTabOrder(DateTimePicker1, btnAllSet);
    setTabOrder(btnAllSet, btnAllClear);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAllSet, &QPushButton::clicked, this, &TDialog1::btnAllSetClick);
    connect(btnAllClear, &QPushButton::clicked, this, &TDialog1::btnAllClearClick);
}

void TDialog1::ApplyDefinition(const TLabelDefinition& definition, QDate today)
{
    DateTimePicker1->setDate(DefaultPrintDate(definition.date, today));
    GroupBox1->setEnabled(definition.date.valid);
    DateTimePicker1->setEnabled(definition.date.valid);

    const TLabelPaper& paper = definition.paper;
    // Sheets wider or taller than the grid cannot be chosen from: print everything.
    const bool fitsGrid = FitsSelectableGrid(paper);
    for (int row = 0; row < kGridSize; ++row) {
        for (int column = 0; column < kGridSize; ++column) {
            const bool onSheet = fitsGrid && row < paper.rows && column < paper.columns;
            SetBox(CheckGrid[row][column], onSheet, true);
        }
    }
    GroupBox2->setEnabled(fitsGrid);
    btnAllSet->setEnabled(fitsGrid);
    btnAllClear->setEnabled(fitsGrid);
}

bool TDialog1::Execute()
{
    const Choices before = CurrentChoices();
    if (exec() != QDialog::Accepted) {
        RestoreChoices(before);
        return false;
    }
    return CurrentChoices() != before;
}

TDialog1::Choices TDialog1::CurrentChoices() const
{
    return {PrintDate(), TickedStatesOf(CheckGrid)};
}

void TDialog1::RestoreChoices(const Choices& choices)
{
    DateTimePicker1->setDate(choices.date);
    RestoreTicked(CheckGrid, choices.ticked);
}

QDate TDialog1::PrintDate() const
{
    return DateTimePicker1->date();
}

void TDialog1::btnAllSetClick()
{
    TickEnabledBoxes(CheckGrid, true);
}

void TDialog1::btnAllClearClick()
{
    TickEnabledBoxes(CheckGrid, false);
}

bool IsLabelSelected(const TDialog1& dialog, int column, int row)
{
    // Labels the grid cannot show (negative indices included) are always printed.
    const bool inGrid
        = column >= 0 && row >= 0 && column < TDialog1::kGridSize && row < TDialog1::kGridSize;
    if (!inGrid)
        return true;
    const QCheckBox* box = dialog.CheckGrid[row][column];
    return !IsOwnEnabled(box) || box->isChecked();
}

LabelSelection SelectedLabels(const TDialog1& dialog)
{
    return [&dialog](int column, int row) { return IsLabelSelected(dialog, column, row); };
}

} // namespace labelon
