// 枚数を指定して印刷: asks how many labels to print from the first chosen
// label of the sheet on, sheet after sheet.
#pragma once

#include "render/sheet_selection.h"

#include <optional>

class QWidget;

namespace labelon {

// The largest number the dialog takes: as many labels as fit on the most
// pages a job may have.
int MostLabelsToCount(const SheetSelection& firstSheet);

// The number of labels, or nothing when the user cancels. It starts at the
// labels chosen on the sheet.
std::optional<int> AskLabelCount(QWidget* parent, const SheetSelection& firstSheet);

} // namespace labelon
