// Printing a sheet: the texts of the selected labels, no frames, one page
// per copy, with the definition's width x height mapped onto the whole page,
// or at its real size from the page's top-left corner when the definition
// names a unit. The same code prints on a printer and writes PDF.
#pragma once

#include "definition/label_definition.h"
#include "render/label_layout.h"
#include "render/sheet_selection.h"

#include <QDate>
#include <QString>
#include <QTransform>
#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace labelon {

// Several copies of a sheet with labels left out waste labels on every
// copy, so the user is asked first. Every label of the sheet counts, and
// only labels of the sheet.
bool NeedsCopiesConfirmation(const TLabelPaper& paper, int copies, const SheetSelection& selection);

// Why a sheet of this paper cannot be printed (a width or height of 0 or
// less, or more than kMostLabelsOnPaper labels on it), or empty when it can.
QString UnprintablePaperReason(const TLabelPaper& paper);

// Why a sheet's texts would come out as blank pages: no label on the paper
// (no column or no row), or none of its labels chosen.
enum class BlankSheet { NoLabelOnPaper, NoLabelChosen };
std::optional<BlankSheet> WhyBlank(const TLabelPaper& paper, const SheetSelection& selection);

// Why a sheet has too many labels on its paper to draw, or empty.
QString TooManyLabelsReason(const TLabelPaper& paper);

// Told after each page: pages done and pages in all. Returning false stops
// the job before the next page.
using PageProgress = std::function<bool(int pagesDone, int pagesTotal)>;

struct PageOptions {
    // Moves the drawing on the paper, in millimetres from the paper's
    // top-left corner (a printer's calibration). The identity leaves the
    // drawing exactly as the definition places it.
    QTransform onPaperMm;
    PageProgress progress;
};

// Why a job stopped when its progress asked it to.
QString JobStoppedText();

// Draws copies pages (at least one). Empty on success, else why it failed.
QString PrintSheet(QPagedPaintDevice& device, const TLabelDefinition& definition, int copies,
    QDate printDate, const LabelSelection& isSelected, const PageOptions& options = {});

// One page for each selection, in order: the sheets of a job whose pages
// print different labels. Empty on success, else why it failed.
QString PrintSheets(QPagedPaintDevice& device, const TLabelDefinition& definition,
    const std::vector<LabelSelection>& pages, QDate printDate, const PageOptions& options = {});

// The alignment sheet instead of the texts, copies pages of it.
QString PrintAlignmentSheet(QPagedPaintDevice& device, const TLabelPaper& paper, int copies,
    const PageOptions& options = {});

} // namespace labelon
