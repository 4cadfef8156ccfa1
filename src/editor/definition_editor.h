// The editor of a definition file: paper and grid (typed in or taken from
// the stock catalogue), the date box, the captions and the barcodes as
// tables, the font, and one label drawn live whose boxes can be dragged.
// Saving writes only the values that changed, in place, or refuses with
// the reason.
#pragma once

#include "definition/definition_changes.h"
#include "definition/definition_for_editing.h"
#include "definition/label_definition.h"
#include "stock/stock_catalogue.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace labelon {

class LabelCanvas;

class DefinitionEditor : public QDialog {
    Q_OBJECT

public:
    // path: the file to edit, shown with every value it has, also where the
    // loader ignores a section or the whole file; empty, or a file that
    // cannot be read or decoded, starts a new definition from the first
    // entry of the catalogue.
    explicit DefinitionEditor(
        const QString& path, const StockCatalogue& catalogue, QWidget* parent = nullptr);

    TLabelDefinition EditedDefinition() const;
    void ShowDefinition(const TLabelDefinition& definition);
    // Takes the paper and grid of a catalogue stock; the boxes stay as they are.
    void ApplyStock(int catalogueIndex);

    // Steps back or forward through the edits (typed values, boxes dragged).
    void Undo();
    void Redo();
    // Asks before throwing away changes (Cancel, Esc, closing the window).
    void reject() override;

    // Writes the file (asking for a name when there is none yet) and accepts
    // the dialog; on a refusal tells why and stays open. True when saved.
    bool Save();
    // Writes the whole definition to a new file chosen by the user (UTF-8
    // with a byte-order mark), which then becomes the file edited.
    bool SaveAsNewFile();
    const QString& FilePath() const { return m_path; }

    // Stand-ins for the modal questions, for tests.
    std::function<void(const QString& reason)> showRefusal;
    std::function<QString()> askNewFileName;
    std::function<bool()> askDiscardChanges; // true: close without saving

    // The controls, reachable for tests.
    QComboBox* stockChoice;
    QComboBox* unitChoice;
    QFontComboBox* fontChoice;
    // One field per integer key and one column per key, in the file format's order.
    std::vector<QSpinBox*> paperFields; // width .. row_margin
    QCheckBox* dateUsed;
    // font_height, top, bottom, left, right, days_to_add, months_to_add, years_to_add
    std::vector<QSpinBox*> dateFields;
    QLineEdit* dateFormat;        // empty: the program's own yy/MM/dd
    QComboBox* dateFormatChoice;  // common forms; picking one fills dateFormat
    QLabel* dateFormatExample;    // today's text, or why the format is refused
    QCheckBox* dateMonthOnly;     // month_only
    QTableWidget* captionTable;   // caption, font_height, top, bottom, left, right
    QTableWidget* extraDateTable; // [Date1] ..: used, then one column per key
    QTableWidget* barcodeTable;   // [Barcode0] ..: used, then one column per key
    QLabel* barcodeExample; // the data of the row last edited as printed today, or why refused
    LabelCanvas* canvas;
    QLabel* fileProblems; // why the file's sections are ignored, where to mend them
    QLabel* boxWarnings;  // boxes that do not fit on the label
    QLabel* wideTextWarnings; // texts wider than the label, which spill onto the next

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makePaperGroup();
    QWidget* makeDateGroup();
    QWidget* makeDateFormatRow();
    void showDateFormatExample(const TDateItem& date);
    QWidget* makeCaptionTable();
    QWidget* makeExtraDateTable();
    QWidget* makeBarcodeTable();
    void showBarcodeExample(const TLabelDefinition& definition);
    void editBarcodeRow(int row);
    void refreshCanvas();
    void showWideTexts(const TLabelDefinition& definition);
    void moveBox(int index, QRect rect);
    void recordEdit();
    void showHistory(std::size_t at);
    bool refuseWithoutLabels(const TLabelDefinition& edited);

    QString m_path;
    StockCatalogue m_catalogue;
    TLabelDefinition m_original;             // as first shown; compared with on saving and closing
    FileShape m_file;                        // its sections and the keys it has no value for
    QString m_paperUnit; // [LabelPaper] unit as shown: the file's, or the chosen stock's
    std::vector<TLabelDefinition> m_history; // every state shown, for undo and redo
    std::size_t m_historyAt = 0;
    bool m_updating = false;
    std::vector<int> m_extraDateBoxRows; // the table row of each canvas box after the captions
    std::vector<int> m_barcodeBoxRows;   // the table row of each canvas box after the extra dates
    int m_barcodeRow = 0;                // the row barcodeExample speaks of
};

// Which file the editor opens after a load failed: the failed one, to mend
// it, or the one that loaded last (asked when there are both). Empty when
// the user cancelled; the last good file, or none, when nothing failed.
std::optional<QString> ChooseFileToEdit(
    QWidget* parent, const QString& failedPath, const QString& lastGoodPath);

// Runs the editor for the window; the saved file's path, or empty when the
// user cancelled.
std::optional<QString> EditDefinition(QWidget* parent, const QString& path);

} // namespace labelon
