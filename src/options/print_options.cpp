/*
 * Loading a sheet sets the date item, both dates and the selection together; a change of day then
 * recomputes the default from the stored date item.
 */
#include "options/print_options.h"

#include "definition/print_date.h"

namespace labelon {

void ApplyDefinition(TPrintOptions& options, const TLabelDefinition& definition, QDate today)
{
    options.dateItem = definition.date;
    options.dateItemValid = definition.date.valid;
    options.defaultDate = DefaultPrintDate(definition.date, today);
    options.printDate = options.defaultDate;
    options.selection = SheetSelection::ForPaper(definition.paper);
}

bool FollowToday(TPrintOptions& options, QDate today)
{
    const QDate newDefault = DefaultPrintDate(options.dateItem, today);
    if (newDefault == options.defaultDate)
        return false;
    // Compared before defaultDate is overwritten: afterwards an untouched date would differ from
    // it as well.
    const bool picked = options.printDate != options.defaultDate;
    options.defaultDate = newDefault;
    if (picked)
        return false;
    options.printDate = newDefault;
    return true;
}

QString DateWithOffset(QDate date, QDate today)
{
    // From 2026/12/15 to 2026/12/18 gives +3; today gives +0, and a past day brings its own minus
    // sign.
    const qint64 days = today.daysTo(date);
    const QString sign = days < 0 ? QString() : QStringLiteral("+");
    return date.toString(u"yyyy/MM/dd") + QStringLiteral("（") + sign + QString::number(days)
        + QStringLiteral("日）");
}

} // namespace labelon
