// The print options dialog: the print date and, in an 8 x 8 grid of check
// boxes, which labels of the sheet to print. A loaded definition sets it up;
// drawing reads its date and asks it which labels are selected.
#pragma once

#include "definition/label_definition.h"
#include "render/label_layout.h"

#include <QDate>
#include <QDialog>
#include <array>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QPushButton;

namespace labelon {

class TDialog1 : public QDialog {
    Q_OBJECT

public:
    static constexpr int kGridSize = kSelectableGridSize;
    using TickedStates = std::array<std::array<bool, kGridSize>, kGridSize>;

    // What the user chooses here: the date and the ticked boxes ([row][column]).
    struct Choices {
        QDate date;
        TickedStates ticked;
        bool operator==(const Choices&) const = default;
    };

    explicit TDialog1(QWidget* parent = nullptr);

    // Resets the print date (today plus days_to_add when the date item is
    // valid) and ticks every box; boxes of labels the sheet lacks are disabled.
    void ApplyDefinition(const TLabelDefinition& definition, QDate today = QDate::currentDate());

    // Shows the dialog modally. True when accepted with another date or
    // another selection than before; Cancel, Escape and closing restore both.
    bool Execute();

    QDate PrintDate() const;

    Choices CurrentChoices() const;
    // Puts earlier choices back; the enabled states stay as they are.
    void RestoreChoices(const Choices& choices);

    // The controls, reachable for the window and for tests.
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QGroupBox* GroupBox1;
    QDateEdit* DateTimePicker1;
    QGroupBox* GroupBox2;
    QPushButton* btnAllSet;
    QPushButton* btnAllClear;
    // [row][column], row 0 at the top, as on the sheet.
    std::array<std::array<QCheckBox*, kGridSize>, kGridSize> CheckGrid;

private:
    void btnAllSetClick();
    void btnAllClearClick();
};

// Labels outside the grid, and labels whose box is disabled, are always selected.
bool IsLabelSelected(const TDialog1& dialog, int column, int row);

// IsLabelSelected with this dialog, for drawing and printing; the dialog must outlive it.
LabelSelection SelectedLabels(const TDialog1& dialog);

} // namespace labelon
