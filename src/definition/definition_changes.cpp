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

bool Unreadable(const FileShape* file, const QString& section, const QString& key)
{
    return file
        && std::find(file->unreadable.begin(), file->unreadable.end(), KeyName {section, key})
        != file->unreadable.end();
}

// Adds the changes of one section; the reason when it cannot be written.
// Without the file's shape, a section new to use is written whole.
template <typename Record>
QString AddChanges(ChangeList& list, const SectionFormat<Record>& section, int number,
    const Record& was, const Record& now, const FileShape* file)
{
    const QString name = SectionName(section, number);
    // A required section is always in the file: only its changed keys are written.
    bool putToUse = false;
    bool inUse = true;
    if (!section.required) {
        if (was.valid && !now.valid)
            return RemovalProblem(section, number);
        // An unused section the file has may still be mended one value at a time.
        inUse = now.valid;
        if (!inUse && !(file && file->sections.contains(name)))
            return {};
        putToUse = now.valid && !was.valid;
    }
    const bool anyChanged = std::any_of(section.keys.begin(), section.keys.end(),
        [&](const KeyFormat<Record>& key) { return !SameValue(key, was, now); });
    const bool completing = inUse && (putToUse || anyChanged);
    for (const KeyFormat<Record>& key : section.keys) {
        const bool write = !SameValue(key, was, now) || (putToUse && !file)
            || (completing && Unreadable(file, name, key.name));
        if (write)
            list.changes.push_back({name, key.name, ValueText(key, now)});
    }
    return {};
}

ChangeList Changes(const TLabelDefinition& original, const FileShape* file,
    const TLabelDefinition& edited, const DefinitionFormat& format)
{
    ChangeList list;
    ForEachSection(format, [&](const auto& section) {
        ForEachNumber(section, [&](int number) {
            if (list.problem.isEmpty()) {
                list.problem = AddChanges(list, section, number,
                    RecordOf(section, original, number), RecordOf(section, edited, number), file);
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

ChangeList ChangesBetween(const TLabelDefinition& original, const FileShape& file,
    const TLabelDefinition& edited, const DefinitionFormat& format)
{
    return Changes(original, &file, edited, format);
}

} // namespace labelon
