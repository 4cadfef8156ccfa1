// Printing a sheet: the texts of the selected labels, no frames, one page
// per copy, with the definition's width x height mapped onto the whole page.
// The same code prints on a printer and writes PDF.
#pragma once

#include "definition/label_definition.h"
#include "render/label_layout.h"

#include <QDate>
#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace labelon {

// Several copies of a sheet with labels left out waste labels on every
// copy, so the user is asked first. Only labels of the 8 x 8 grid of the
// options dialog can be left out; no other label is looked at.
bool NeedsCopiesConfirmation(
    const TLabelPaper& paper, int copies, const LabelSelection& isSelected);

// Why a sheet of this paper cannot be printed (a width or height of 0 or
// less), or empty when it can.
QString UnprintablePaperReason(const TLabelPaper& paper);

// Draws copies pages (at least one). Empty on success, else why it failed.
QString PrintSheet(QPagedPaintDevice& device, const TLabelDefinition& definition, int copies,
    QDate printDate, const LabelSelection& isSelected);

// The same on a printer: the program makes every copy itself and asks the
// printer for one, so a printer that copies on its own cannot multiply them.
QString PrintOnPrinter(QPrinter& printer, const TLabelDefinition& definition, int copies,
    QDate printDate, const LabelSelection& isSelected);

} // namespace labelon
