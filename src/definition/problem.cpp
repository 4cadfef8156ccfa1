/*
 * Turns a list of problems into the text of a details box. CausesOf first merges problems that
 * differ only in their line, then ProblemsText writes a row for each cause, with LinesText
 * shortening the line numbers. LinesText relies on the numbers being sorted and free of
 * duplicates, which CausesOf sees to.
 */
#include "definition/problem.h"

#include <QStringList>
#include <algorithm>

namespace labelon {
namespace {

// One cause, and every line it was found on.
struct Cause {
    Problem problem; // line unused
    std::vector<int> lines;
};

// "3 行目 ", "3〜14 行目 ", "3、7 行目 ": runs of lines in a row are written as one.
QString LinesText(const std::vector<int>& lines)
{
    QStringList runs;
    for (std::size_t first = 0; first < lines.size();) {
        std::size_t last = first;
        while (last + 1 < lines.size() && lines[last + 1] == lines[last] + 1)
            ++last;
        runs << (last == first ? QString::number(lines[first])
                               : QStringLiteral("%1〜%2").arg(lines[first]).arg(lines[last]));
        first = last + 1;
    }
    return runs.isEmpty() ? QString() : runs.join(u'、') + QStringLiteral(" 行目 ");
}

bool SameCause(const Problem& a, const Problem& b)
{
    return a.section == b.section && a.key == b.key && a.severity == b.severity && a.text == b.text;
}

// Errors (what refused the file or a section) before warnings, each cause once.
std::vector<Cause> CausesOf(const Problems& problems)
{
    std::vector<Cause> causes;
    for (const Severity severity : {Severity::Error, Severity::Warning}) {
        // Kept as an index because emplace_back can move the vector's elements, which would leave
        // an iterator dangling.
        const auto firstOfSeverity = static_cast<std::ptrdiff_t>(causes.size());
        for (const Problem& problem : problems) {
            if (problem.severity != severity)
                continue;
            const auto same = std::find_if(causes.begin() + firstOfSeverity, causes.end(),
                [&](const Cause& cause) { return SameCause(cause.problem, problem); });
            Cause& cause = same != causes.end() ? *same : causes.emplace_back(Cause {problem, {}});
            if (problem.line)
                cause.lines.push_back(*problem.line);
        }
    }
    // The same problem can be reported twice for a line, and not necessarily in line order. unique
    // removes only neighbours, so the sort has to come first.
    for (Cause& cause : causes) {
        std::sort(cause.lines.begin(), cause.lines.end());
        cause.lines.erase(std::unique(cause.lines.begin(), cause.lines.end()), cause.lines.end());
    }
    return causes;
}

} // namespace

const char* SeverityName(Severity severity)
{
    return severity == Severity::Error ? "error" : "warning";
}

QString ProblemsText(const Problems& problems)
{
    QStringList lines;
    for (const Cause& cause : CausesOf(problems)) {
        const Problem& problem = cause.problem;
        QString place = LinesText(cause.lines);
        if (!problem.section.isEmpty())
            place += QStringLiteral("[%1] ").arg(problem.section);
        if (!problem.key.isEmpty())
            place += problem.key + u' ';
        const QString severity = problem.severity == Severity::Error ? QStringLiteral("エラー")
                                                                     : QStringLiteral("警告");
        // The severity stands in brackets after a place, and bare when there is no line, section
        // or key to name.
        const QString marker = place.isEmpty() ? severity : QStringLiteral("(%1)").arg(severity);
        lines.append(place + marker + QStringLiteral(": ") + problem.text);
    }
    return lines.join(u'\n');
}

} // namespace labelon
