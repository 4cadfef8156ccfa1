/*
 * Asks for a number of labels in a modal dialog, whose upper limit comes from the labels that fit
 * on the pages of the largest job, counted from the first sheet's selection.
 */
#include "app/label_count_dialog.h"

#include "print/sheet_document.h"
#include "render/counted_labels.h"

#include <QInputDialog>
#include <algorithm>
#include <climits>

namespace labelon {

int MostLabelsToCount(const SheetSelection& firstSheet)
{
    const std::int64_t most = MostLabelsOnPages(firstSheet, kMostCopies);
    // At least 1, so that the dialog's range from 1 is never empty, and at most what its int can
    // hold.
    return static_cast<int>(std::clamp<std::int64_t>(most, 1, INT_MAX));
}

std::optional<int> AskLabelCount(QWidget* parent, const SheetSelection& firstSheet)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("枚数を指定して印刷"));
    dialog.setLabelText(QStringLiteral("印刷するラベルの枚数：\n"
                                       "選んだ最初のラベルから行ごとに印刷し、"
                                       "続く用紙は 1 枚目のラベルから印刷します。"));
    dialog.setInputMode(QInputDialog::IntInput);
    const int most = MostLabelsToCount(firstSheet);
    dialog.setIntRange(1, most);
    // With no label selected it starts at 1.
    dialog.setIntValue(
        static_cast<int>(std::clamp<std::int64_t>(firstSheet.SelectedCount(), 1, most)));
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.intValue();
}

} // namespace labelon
