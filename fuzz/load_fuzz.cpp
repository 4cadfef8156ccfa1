// A whole load from the bytes of a file: detection, decoding, reading.
#include "definition/definition_loader.h"
#include "definition/text_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const labelon::LoadResult result
            = labelon::LoadDefinitionBytes(QStringLiteral("fuzz.txt"), bytes);
        // A load that succeeds always has a usable sheet geometry and font.
        if (result.loaded
            && (!result.definition->paper.valid || result.definition->paper.font_name.isEmpty()))
            std::abort();
    } catch (const labelon::DecodeError&) {
    }
    return 0;
}
