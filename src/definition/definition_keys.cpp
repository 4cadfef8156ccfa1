#include "definition/definition_keys.h"

#include "definition/definition_reader.h"
#include "definition/label_definition.h"

namespace labelon {
namespace {

std::vector<KeySpec> Integers(std::initializer_list<const char16_t*> names)
{
    std::vector<KeySpec> keys;
    for (const char16_t* name : names)
        keys.push_back({QString::fromUtf16(name), ValueKind::Integer});
    return keys;
}

std::vector<KeySpec> WithText(const char16_t* text, std::vector<KeySpec> integers)
{
    integers.insert(integers.begin(), {QString::fromUtf16(text), ValueKind::Text});
    return integers;
}

// Only ASCII letters compare without regard to case, as in the file format.
bool SameAsciiName(QStringView name, QStringView known)
{
    for (QChar c : name) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return name.compare(known, Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList KnownSectionNames()
{
    QStringList names {QStringLiteral("LabelPaper"), QStringLiteral("Date")};
    for (int n = 0; n < kCaptionCount; ++n)
        names.append(LabelStringSectionName(n));
    return names;
}

QString CanonicalSectionName(QStringView name)
{
    for (const QString& known : KnownSectionNames()) {
        if (SameAsciiName(name, known))
            return known;
    }
    return {};
}

std::vector<KeySpec> KeysOf(QStringView canonicalSection)
{
    if (canonicalSection == u"LabelPaper") {
        return WithText(u"font_name",
            Integers({u"width", u"height", u"top_margin", u"left_margin", u"label_width",
                u"label_height", u"columns", u"rows", u"column_margin", u"row_margin"}));
    }
    if (canonicalSection == u"Date")
        return Integers({u"font_height", u"top", u"bottom", u"left", u"right", u"days_to_add"});
    if (!CanonicalSectionName(canonicalSection).isEmpty())
        return WithText(
            u"caption", Integers({u"font_height", u"top", u"bottom", u"left", u"right"}));
    return {};
}

QString CanonicalKeyName(QStringView canonicalSection, QStringView name)
{
    for (const KeySpec& key : KeysOf(canonicalSection)) {
        if (SameAsciiName(name, key.name))
            return key.name;
    }
    return {};
}

} // namespace labelon
