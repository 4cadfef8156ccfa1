#include "definition/installed_fonts.h"

#include <fontconfig/fontconfig.h>
#include <memory>

namespace labelon {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* Utf8(const QByteArray& bytes)
{
    return reinterpret_cast<const FcChar8*>(bytes.constData());
}

QString FamilyAt(FcPattern* pattern, int index)
{
    FcChar8* family = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, index, &family) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(family));
}

} // namespace

QString InstalledFaceFor(const QString& name)
{
    if (!FcInit())
        return {};
    // A plain family pattern: FcNameParse would read "-" and ":" in a name as syntax.
    PatternPtr pattern(FcPatternCreate());
    const QByteArray family = name.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, Utf8(family));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match)
        return {};
    // A face may carry its family in several languages; any of them names it.
    for (int i = 0;; ++i) {
        const QString candidate = FamilyAt(match.get(), i);
        if (candidate.isEmpty())
            break;
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return FamilyAt(match.get(), 0);
}

} // namespace labelon
