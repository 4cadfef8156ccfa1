#include "options/options_dialog.h"

#include "definition/print_date.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>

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

constexpr int kGridSize = TDialog1::kGridSize;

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

using Grid = decltype(TDialog1::CheckGrid);

// Boxes of labels the sheet lacks keep their state.
void TickEnabledBoxes(const Grid& grid, bool ticked)
{
    for (const auto& row : grid) {
        for (QCheckBox* box : row) {
            if (box->isEnabledTo(box->parentWidget()))
                box->setChecked(ticked);
        }
    }
}

// The first 8 x 8 labels of a selection, row by row.
std::array<bool, kGridSize * kGridSize> GridOf(const SheetSelection& selection)
{
    std::array<bool, kGridSize * kGridSize> ticked;
    for (int row = 0; row < kGridSize; ++row) {
        for (int column = 0; column < kGridSize; ++column)
            ticked[row * kGridSize + column] = selection.IsSelected(column, row);
    }
    return ticked;
}

} // namespace

TDialog1::TDialog1(QWidget* parent)
    : TDialog1(m_ownOptions, parent)
{
}

TDialog1::TDialog1(TPrintOptions& options, QWidget* parent)
    : QDialog(parent)
    , m_options(&options)
{
    setObjectName(QStringLiteral("Dialog1"));
    setWindowTitle(QStringLiteral("オプション"));
    setFixedSize(kClientSize);
    QFont dialogFont = font();
    dialogFont.setPixelSize(kFontPixelSize);
    setFont(dialogFont);
    setStyleSheet(QLatin1String(kCaptionOnFrameStyle));
    createControls();
    ShowOptions();
}

void TDialog1::createControls()
{
    btnOK = MakeControl<QPushButton>(QStringLiteral("OK"), this, {59, 306, 75, 25}, "btnOK");
    btnOK->setDefault(true);
    btnCancel = MakeControl<QPushButton>(
        QStringLiteral("キャンセル"), this, {170, 306, 75, 25}, "btnCancel");
    GroupBox1 = MakeControl<QGroupBox>(QStringLiteral("日付"), this, {8, 8, 161, 49}, "GroupBox1");
    DateTimePicker1 = MakeDatePicker(GroupBox1);
    GroupBox2 = MakeControl<QGroupBox>(
        QStringLiteral("印刷箇所指定"), this, {8, 76, 273, 217}, "GroupBox2");
    for (int row = 0; row < kGridSize; ++row) {
        for (int column = 0; column < kGridSize; ++column) {
            CheckGrid[row][column] = MakeGridBox(row, column, GroupBox2);
            connect(CheckGrid[row][column], &QCheckBox::toggled, this,
                [this, row, column](bool ticked) { boxToggled(row, column, ticked); });
        }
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
    connect(DateTimePicker1, &QDateEdit::dateChanged, this,
        [this](QDate date) { m_options->printDate = date; });
}

void TDialog1::ShowOptions()
{
    const TPrintOptions& options = *m_options;
    {
        const QSignalBlocker blocker(DateTimePicker1);
        DateTimePicker1->setDate(options.printDate);
    }
    GroupBox1->setEnabled(options.dateItemValid);
    DateTimePicker1->setEnabled(options.dateItemValid);
    // Every label of the grid that is on the sheet can be chosen, however
    // large the sheet; the view chooses among all of them.
    for (int row = 0; row < kGridSize; ++row) {
        for (int column = 0; column < kGridSize; ++column) {
            QCheckBox* box = CheckGrid[row][column];
            const QSignalBlocker blocker(box);
            box->setEnabled(options.selection.IsOnSheet({column, row}));
            box->setChecked(options.selection.IsSelected(column, row));
        }
    }
}

void TDialog1::boxToggled(int row, int column, bool ticked)
{
    m_options->selection.Set({column, row}, ticked);
}

void TDialog1::ApplyDefinition(const TLabelDefinition& definition, QDate today)
{
    labelon::ApplyDefinition(*m_options, definition, today);
    ShowOptions();
}

bool TDialog1::Execute()
{
    const TPrintOptions before = *m_options;
    ShowOptions();
    if (exec() != QDialog::Accepted) {
        m_options->printDate = before.printDate;
        m_options->selection = before.selection;
        ShowOptions();
        return false;
    }
    return PrintDate() != before.printDate
        || GridOf(m_options->selection) != GridOf(before.selection);
}

QDate TDialog1::PrintDate() const
{
    return m_options->printDate;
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
    return dialog.Options().selection.IsSelected(column, row);
}

LabelSelection SelectedLabels(const TDialog1& dialog)
{
    return [&dialog](int column, int row) { return IsLabelSelected(dialog, column, row); };
}

} // namespace labelon
