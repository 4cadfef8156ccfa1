#include "definition/definition_changes.h"

#include <algorithm>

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

bool Unreadable(const KeyNames* unreadable, const QString& section, const QString& key)
{
    return unreadable
        && std::find(unreadable->begin(), unreadable->end(), KeyName {section, key})
        != unreadable->end();
}

// Adds the changes of one section; the reason when it cannot be written.
// Without a list of unreadable keys, a section new to use is written whole.
template <typename Record>
QString AddChanges(ChangeList& list, const SectionFormat<Record>& section, int number,
    const Record& was, const Record& now, const KeyNames* unreadable)
{
    // A required section is always in the file: only its changed keys are written.
    bool putToUse = false;
    if (!section.required) {
        if (was.valid && !now.valid)
            return RemovalProblem(section, number);
        if (!now.valid)
            return {};
        putToUse = !was.valid;
    }
    const QString name = SectionName(section, number);
    const bool anyChanged = std::any_of(section.keys.begin(), section.keys.end(),
        [&](const KeyFormat<Record>& key) { return !SameValue(key, was, now); });
    const bool mending = putToUse || anyChanged;
    for (const KeyFormat<Record>& key : section.keys) {
        const bool write = !SameValue(key, was, now) || (putToUse && !unreadable)
            || (mending && Unreadable(unreadable, name, key.name));
        if (write)
            list.changes.push_back({name, key.name, ValueText(key, now)});
    }
    return {};
}

ChangeList Changes(const TLabelDefinition& original, const KeyNames* unreadable,
    const TLabelDefinition& edited, const DefinitionFormat& format)
{
    ChangeList list;
    ForEachSection(format, [&](const auto& section) {
        ForEachNumber(section, [&](int number) {
            if (list.problem.isEmpty()) {
                list.problem
                    = AddChanges(list, section, number, RecordOf(section, original, number),
                        RecordOf(section, edited, number), unreadable);
            }
        });
    });
    return list;
}

} // namespace

ChangeList ChangesBetween(const TLabelDefinition& original, const TLabelDefinition& edited,
    const DefinitionFormat& format)
{
    return Changes(original, nullptr, edited, format);
}

ChangeList ChangesBetween(const TLabelDefinition& original, const KeyNames& unreadable,
    const TLabelDefinition& edited, const DefinitionFormat& format)
{
    return Changes(original, &unreadable, edited, format);
}

} // namespace labelon
