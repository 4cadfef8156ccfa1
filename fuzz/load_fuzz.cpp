// A whole load from the bytes of a file: detection, decoding, reading.
#include "definition/definition_loader.h"
#include "definition/text_file.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The problems list is fuzzed too; fontconfig is not ours to fuzz, and its
// configuration parser leaks once on first use, which a leak-checking
// fuzzer would report as a finding.
QString SameFace(const QString& name)
{
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const labelon::LoadResult result = labelon::LoadDefinitionBytes(
            QStringLiteral("fuzz.txt"), bytes, labelon::AcceptAnyFontName, SameFace);
        // A load that succeeds always has a usable sheet geometry and font,
        // and a refused one always says why in its problems.
        if (result.loaded
            && (!result.definition->paper.valid || result.definition->paper.font_name.isEmpty()))
            std::abort();
        if (!result.loaded && result.encoding && result.problems.empty())
            std::abort();
    } catch (const labelon::DecodeError&) {
    }
    return 0;
}
