// The print options dialog: the print date and, in an 8 x 8 grid of check
// boxes, which of the first 8 x 8 labels of the sheet to print; 全て選択 and
// 全て解除 choose for the whole sheet. It shows and
// changes a TPrintOptions, a plain value that the window keeps; the window
// builds the dialog only when it is first needed.
#pragma once

#include "definition/label_definition.h"
#include "options/print_options.h"
#include "render/label_layout.h"

#include <QDate>
#include <QDialog>
#include <array>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

namespace labelon {

class TDialog1 : public QDialog {
    Q_OBJECT

public:
    static constexpr int kGridSize = kSelectableGridSize;

    // Shows and changes options, which must outlive the dialog.
    explicit TDialog1(TPrintOptions& options, QWidget* parent = nullptr);
    // With options of its own.
    explicit TDialog1(QWidget* parent = nullptr);

    // Resets the print date (today plus days_to_add when the date item is
    // valid) and selects every label; boxes of labels the sheet lacks are disabled.
    void ApplyDefinition(const TLabelDefinition& definition, QDate today = QDate::currentDate());

    // Makes the controls show the options again after they changed elsewhere.
    void ShowOptions();
    const TPrintOptions& Options() const { return *m_options; }

    // Shows the dialog modally. True when accepted with another date or
    // another selection than before; Cancel, Escape and closing restore both.
    bool Execute();

    QDate PrintDate() const;

    // The controls, reachable for the window and for tests.
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QGroupBox* GroupBox1;
    QDateEdit* DateTimePicker1;
    QGroupBox* GroupBox2;
    QPushButton* btnAllSet;
    QPushButton* btnAllClear;
    // How many labels lie beyond the grid, to be chosen in the view; hidden when none.
    QLabel* lblBeyondGrid;
    // [row][column], row 0 at the top, as on the sheet.
    std::array<std::array<QCheckBox*, kGridSize>, kGridSize> CheckGrid;

private:
    void createControls();
    void boxToggled(int row, int column, bool ticked);
    void btnAllSetClick();
    void btnAllClearClick();

    TPrintOptions m_ownOptions;
    TPrintOptions* m_options;
};

// Whether the dialog's options print the label; labels not on the sheet
// have nothing to leave out and count as selected.
bool IsLabelSelected(const TDialog1& dialog, int column, int row);

// IsLabelSelected with this dialog, for drawing and printing; the dialog must outlive it.
LabelSelection SelectedLabels(const TDialog1& dialog);

} // namespace labelon
