/*
 * Answers which section and key names the format knows, by walking it afresh on each call. A
 * written name is first turned into its canonical spelling, so date1 becomes Date1, and that
 * spelling is then used to look up the section's keys.
 */
#include "definition/definition_keys.h"

namespace labelon {
namespace {

// Only ASCII letters compare without regard to case, as in the file format.
bool SameAsciiName(QStringView name, QStringView known)
{
    // Needed because Qt's caseless comparison covers all of Unicode: the long s, U+017F, would
    // otherwise match the s in a known name.
    for (QChar c : name) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return name.compare(known, Qt::CaseInsensitive) == 0;
}

template <typename Record>
std::vector<KnownKey> KnownKeysOfSection(const SectionFormat<Record>& section)
{
    std::vector<KnownKey> keys;
    for (const KeyFormat<Record>& key : section.keys)
        keys.push_back({key.name, key.kind(), key.defaultValue.has_value(), key.valueProblem});
    return keys;
}

} // namespace

QStringList KnownSectionNames(const DefinitionFormat& format)
{
    QStringList names;
    ForEachSection(format, [&](const auto& section) {
        ForEachNumber(section, [&](int number) { names.append(SectionName(section, number)); });
    });
    return names;
}

QString CanonicalSectionName(QStringView name, const DefinitionFormat& format)
{
    for (const QString& known : KnownSectionNames(format)) {
        if (SameAsciiName(name, known))
            return known;
    }
    return {};
}

// Compares the section name exactly, so a name as written in a file must go through
// CanonicalSectionName first; date1 would find no keys here.
std::vector<KnownKey> KeysOf(QStringView canonicalSection, const DefinitionFormat& format)
{
    std::vector<KnownKey> keys;
    ForEachSection(format, [&](const auto& section) {
        ForEachNumber(section, [&](int number) {
            if (SectionName(section, number) == canonicalSection)
                keys = KnownKeysOfSection(section);
        });
    });
    return keys;
}

QString CanonicalKeyName(
    QStringView canonicalSection, QStringView name, const DefinitionFormat& format)
{
    for (const KnownKey& key : KeysOf(canonicalSection, format)) {
        if (SameAsciiName(name, key.name))
            return key.name;
    }
    return {};
}

} // namespace labelon
