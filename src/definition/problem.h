// What is wrong with a definition file, pointed at the line to mend: the
// loader's boxes say that a file or section was refused, these say why.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace labelon {

// Error: the definition, or that section, is refused. Warning: it loads,
// but not as written.
enum class Severity { Error, Warning };

struct Problem {
    std::optional<int> line; // 1-based; empty where no one line is to blame
    QString section;         // empty where no section is concerned
    QString key;             // empty where no key is concerned
    Severity severity = Severity::Error;
    QString text; // Japanese: what is wrong and how to mend it

    bool operator==(const Problem&) const = default;
};

using Problems = std::vector<Problem>;

// "error" or "warning".
const char* SeverityName(Severity severity);

// "12 行目 [Date] top (エラー): text" lines for a box's details: errors first,
// one line per cause ("2〜12 行目 (警告): ..." for one found on several lines).
QString ProblemsText(const Problems& problems);

} // namespace labelon
