#include "cli/print_choice.h"

#include "definition/print_date.h"

#include <limits>

namespace labelon::cli {
namespace {

std::optional<LabelCell> ParseCell(const QString& text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 2)
        return std::nullopt;
    const auto row = ParseDecimal(parts[0]);
    const auto column = ParseDecimal(parts[1]);
    if (!row || !column)
        return std::nullopt;
    return LabelCell {static_cast<int>(*column), static_cast<int>(*row)};
}

} // namespace

std::optional<std::int64_t> ParseDecimal64(
    const QString& text, std::int64_t minimum, std::int64_t maximum)
{
    if (text.isEmpty() || text.size() > 19)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

PrintChoice ParsePrintChoice(const Arguments& arguments)
{
    PrintChoice choice;
    const QStringList dates = arguments.values.value(QStringLiteral("--date"));
    if (!dates.isEmpty()) {
        choice.date = ParseIsoDate(dates.last());
        if (!choice.date)
            choice.problem
                = QStringLiteral("'%1' is not a date of the form YYYY-MM-DD").arg(dates.last());
    }
    for (const QString& cell : arguments.values.value(QStringLiteral("--skip"))) {
        const auto parsed = ParseCell(cell);
        if (!parsed) {
            choice.problem
                = QStringLiteral("--skip takes ROW,COLUMN, two whole numbers from 0, not '%1'")
                      .arg(cell);
            break;
        }
        choice.skipped.append(*parsed);
    }
    const QStringList starts = arguments.values.value(QStringLiteral("--start"));
    if (!starts.isEmpty()) {
        choice.start = ParseDecimal64(starts.last(), 1, std::numeric_limits<std::int64_t>::max());
        if (!choice.start)
            choice.problem = QStringLiteral("--start takes a whole number from 1, not '%1'")
                                 .arg(starts.last());
    }
    return choice;
}

QDate PrintDateFor(const PrintChoice& choice, const TLabelDefinition& definition, QDate today)
{
    if (choice.date)
        return *choice.date;
    return DefaultPrintDate(definition.date, today);
}

ChosenLabels SelectionFor(const PrintChoice& choice, const TLabelPaper& paper)
{
    ChosenLabels chosen {SheetSelection::ForPaper(paper), QString()};
    SheetSelection& selection = chosen.selection;
    if (choice.start) {
        if (*choice.start > selection.LabelCount()) {
            chosen.problem = QStringLiteral("--start %1: the sheet has %2 labels")
                                 .arg(*choice.start)
                                 .arg(selection.LabelCount());
            return chosen;
        }
        selection.StartAtIndex(*choice.start - 1);
    }
    for (const LabelCell& cell : choice.skipped) {
        if (!selection.IsOnSheet(cell)) {
            chosen.problem = QStringLiteral("--skip %1,%2: the sheet has rows 0 to %3 and "
                                            "columns 0 to %4")
                                 .arg(cell.row)
                                 .arg(cell.column)
                                 .arg(selection.rows() - 1)
                                 .arg(selection.columns() - 1);
            return chosen;
        }
        selection.Set(cell, false);
    }
    return chosen;
}

} // namespace labelon::cli
