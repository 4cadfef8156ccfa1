// The section reader on arbitrary text: the bytes are taken as UTF-16 code units.
#include "definition/definition_reader.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size / 2 * 2);

    const QStringList lines = labelon::SplitLines(text);
    labelon::TLabelDefinition definition;
    labelon::ReadLabelPaper(definition.paper, lines);
    labelon::ReadDateItem(definition.date, lines);
    for (int n = 0; n < labelon::kCaptionCount; ++n)
        labelon::ReadLabelString(definition.captions[n], lines, n);
    return 0;
}
