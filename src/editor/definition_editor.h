// The editor of a definition file: paper and grid (typed in or taken from
// the stock catalogue), the date box, the captions as a table, the font,
// and one label drawn live whose boxes can be dragged. Saving writes only
// the values that changed, in place, or refuses with the reason.
#pragma once

#include "definition/definition_changes.h"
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
class QSpinBox;
class QTableWidget;

namespace labelon {

class LabelCanvas;

class DefinitionEditor : public QDialog {
    Q_OBJECT

public:
    // path: the file to edit; empty, or a file that does not load, starts a
    // new definition from the first entry of the catalogue.
    explicit DefinitionEditor(
        const QString& path, const StockCatalogue& catalogue, QWidget* parent = nullptr);

    TLabelDefinition EditedDefinition() const;
    void ShowDefinition(const TLabelDefinition& definition);
    void ApplyStock(int catalogueIndex);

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

    // The controls, reachable for tests.
    QComboBox* stockChoice;
    QComboBox* unitChoice;
    QFontComboBox* fontChoice;
    // One field per integer key and one column per key, in the file format's order.
    std::vector<QSpinBox*> paperFields; // width .. row_margin
    QCheckBox* dateUsed;
    std::vector<QSpinBox*> dateFields; // font_height, top, bottom, left, right, days_to_add
    QTableWidget* captionTable;        // caption, font_height, top, bottom, left, right
    LabelCanvas* canvas;

private:
    QWidget* makePaperGroup();
    QWidget* makeDateGroup();
    QWidget* makeCaptionTable();
    void refreshCanvas();
    void moveBox(int index, QRect rect);

    QString m_path;
    StockCatalogue m_catalogue;
    TLabelDefinition m_original; // as read from the file; compared with on saving
    bool m_updating = false;
};

// Runs the editor for the window; the saved file's path, or empty when the
// user cancelled.
std::optional<QString> EditDefinition(QWidget* parent, const QString& path);

} // namespace labelon
