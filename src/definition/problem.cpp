#include "definition/problem.h"

#include <QStringList>

namespace labelon {

const char* SeverityName(Severity severity)
{
    return severity == Severity::Error ? "error" : "warning";
}

QString ProblemsText(const Problems& problems)
{
    QStringList lines;
    for (const Problem& problem : problems) {
        QString place;
        if (problem.line)
            place += QStringLiteral("%1 行目 ").arg(*problem.line);
        if (!problem.section.isEmpty())
            place += QStringLiteral("[%1] ").arg(problem.section);
        if (!problem.key.isEmpty())
            place += problem.key + u' ';
        const QString severity = problem.severity == Severity::Error ? QStringLiteral("エラー")
                                                                     : QStringLiteral("警告");
        lines.append(place + QStringLiteral("(%1): ").arg(severity) + problem.text);
    }
    return lines.join(u'\n');
}

} // namespace labelon
