// Texts wider than their label: drawn all the same, they spill onto the
// neighbouring labels, so the problems list and the editor warn of each with
// both widths.
#pragma once

#include "definition/definition_loader.h"

#include <QDate>
#include <vector>

namespace labelon {

// One text wider than its label, measured as the preview measures it (the
// definition's font).
struct WideText {
    QString section; // Date, Date1 .. Date3, LabelString0 .. LabelString9
    bool isDate = false;
    QString text;
    std::int64_t width = 0;
    std::int32_t labelWidth = 0;
};

// The dates (as printed on printDate) and the captions wider than the
// label, in the order they are drawn: [Date], [Date1] .. [Date3], then the
// captions; none when the paper has no label width.
std::vector<WideText> TextsWiderThanLabel(const TLabelDefinition& definition, QDate printDate);

// The warning for one wide text, naming it, both widths and the way out.
QString WideTextWarning(const WideText& wide);

// Adds a warning to a loaded result's problems for each text wider than the
// label. A caption's warning points at its caption line, the date's at its
// font_height. Nothing for a result that did not load.
void AddWideTextProblems(LoadResult& result, QDate printDate);

} // namespace labelon
