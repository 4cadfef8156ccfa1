#include "definition/definition_changes.h"

namespace labelon {
namespace {

template <typename Record> QString RemovalProblem(const SectionFormat<Record>& section, int number)
{
    const QString what = section.numbers > 0
        ? QStringLiteral("%1 %2 ").arg(section.title).arg(number)
        : section.title + QStringLiteral("の欄");
    return what
        + QStringLiteral("をファイルから消すことはできません。"
                         "テキストエディタで [%1] を消してください。")
              .arg(SectionName(section, number));
}

// Adds the changes of one section; the reason when it cannot be written.
template <typename Record>
QString AddChanges(ChangeList& list, const SectionFormat<Record>& section, int number,
    const Record& was, const Record& now)
{
    // A required section is always in the file: only its changed keys are written.
    bool wholeSection = false;
    if (!section.required) {
        if (was.valid && !now.valid)
            return RemovalProblem(section, number);
        if (!now.valid)
            return {};
        wholeSection = !was.valid;
    }
    for (const KeyFormat<Record>& key : section.keys) {
        if (wholeSection || !SameValue(key, was, now))
            list.changes.push_back({SectionName(section, number), key.name, ValueText(key, now)});
    }
    return {};
}

} // namespace

ChangeList ChangesBetween(const TLabelDefinition& original, const TLabelDefinition& edited,
    const DefinitionFormat& format)
{
    ChangeList list;
    ForEachSection(format, [&](const auto& section) {
        ForEachNumber(section, [&](int number) {
            if (list.problem.isEmpty()) {
                list.problem = AddChanges(list, section, number,
                    RecordOf(section, original, number), RecordOf(section, edited, number));
            }
        });
    });
    return list;
}

} // namespace labelon
