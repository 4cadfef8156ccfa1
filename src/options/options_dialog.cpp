#include "options/options_dialog.h"

#include "definition/print_date.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>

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

// Where the grid leaves labels out, what the view is for: "9 行目以降の 12
// 枚は画面で選びます"; empty when the grid shows the whole sheet.
QString LabelsBeyondGridText(const SheetSelection& selection)
{
    const std::int64_t inGrid = std::min<std::int64_t>(selection.columns(), kGridSize)
        * std::min<std::int64_t>(selection.rows(), kGridSize);
    const std::int64_t beyond = selection.LabelCount() - inGrid;
    if (beyond <= 0)
        return {};
    QStringList where;
    if (selection.rows() > kGridSize)
        where << QStringLiteral("%1 行目以降").arg(kGridSize + 1);
    if (selection.columns() > kGridSize)
        where << QStringLiteral("%1 列目以降").arg(kGridSize + 1);
    return QStringLiteral("%1の %2 枚は画面で選びます")
        .arg(where.join(QStringLiteral("と ")), QLocale(QLocale::Japanese).toString(beyond));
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
    lblBeyondGrid = MakeControl<QLabel>(QString(), GroupBox2, {198, 104, 70, 106}, "lblBeyondGrid");
    lblBeyondGrid->setWordWrap(true);
    lblBeyondGrid->setAlignment(Qt::AlignLeft | Qt::AlignTop);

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
            const bool onSheet = options.selection.IsOnSheet({column, row});
            box->setEnabled(onSheet);
            // A label the sheet does not have is never printed: no tick.
            box->setChecked(onSheet && options.selection.IsSelected(column, row));
        }
    }
    const QString beyond = LabelsBeyondGridText(options.selection);
    lblBeyondGrid->setText(beyond);
    lblBeyondGrid->setVisible(!beyond.isEmpty());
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
    return PrintDate() != before.printDate || !m_options->selection.SameChoice(before.selection);
}

QDate TDialog1::PrintDate() const
{
    return m_options->printDate;
}

// Both act on the whole sheet, as the view's commands of the same names do.
void TDialog1::btnAllSetClick()
{
    m_options->selection.SetAll(true);
    ShowOptions();
}

void TDialog1::btnAllClearClick()
{
    m_options->selection.SetAll(false);
    ShowOptions();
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
