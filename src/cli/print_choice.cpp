/*
 * Turns --date and --skip into a PrintChoice, and answers from it which date to print and which
 * labels to draw. ParsePrintChoice puts a message in problem when a value is malformed; the other
 * functions do not look at problem, so callers must check it first.
 */
#include "cli/print_choice.h"

#include "definition/print_date.h"

namespace labelon::cli {
namespace {

std::optional<GridCell> ParseGridCell(const QString& text)
{
    // Empty parts are kept, so "1,2," has three and is refused.
    const QStringList parts = text.split(u',');
    if (parts.size() != 2)
        return std::nullopt;
    const auto row = ParseDecimal(parts[0]);
    const auto column = ParseDecimal(parts[1]);
    if (!row || !column || *row < 0 || *row >= kSelectableGridSize || *column < 0
        || *column >= kSelectableGridSize)
        return std::nullopt;
    return GridCell {*row, *column};
}

} // namespace

PrintChoice ParsePrintChoice(const Arguments& arguments)
{
    PrintChoice choice;
    const QStringList dates = arguments.values.value(QStringLiteral("--date"));
    if (!dates.isEmpty()) {
        // The last --date wins, while each --skip adds a cell.
        choice.date = ParseIsoDate(dates.last());
        if (!choice.date)
            choice.problem
                = QStringLiteral("'%1' is not a date of the form YYYY-MM-DD").arg(dates.last());
    }
    for (const QString& cell : arguments.values.value(QStringLiteral("--skip"))) {
        const auto parsed = ParseGridCell(cell);
        if (!parsed) {
            choice.problem
                = QStringLiteral("--skip takes ROW,COLUMN, each 0 to 7, not '%1'").arg(cell);
            break;
        }
        choice.skipped.append(*parsed);
    }
    return choice;
}

QDate PrintDateFor(const PrintChoice& choice, const TLabelDefinition& definition, QDate today)
{
    if (choice.date)
        return *choice.date;
    return DefaultPrintDate(definition.date, today);
}

LabelSelection SelectionFor(const PrintChoice& choice, const TLabelPaper& paper)
{
    // The function holds its own copy of the cells and needs neither choice nor paper later. It
    // takes column before row, the reverse of --skip.
    return [skipped = choice.skipped, fitsGrid = FitsSelectableGrid(paper)](int column, int row) {
        if (!fitsGrid)
            return true;
        for (const GridCell& cell : skipped) {
            if (cell.row == row && cell.column == column)
                return false;
        }
        return true;
    };
}

} // namespace labelon::cli
