// The detector on raw bytes, checked against the plain reference of its rules.
#include "encoding/encoding_detect.h"
#include "encoding/reference_detect.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > INT_MAX)
        return 0;
    const int lastIndex = static_cast<int>(size) - 1;
    // The first byte, when there is one, also picks an ignore set.
    const labelon::TIgnoreEncodes ignore {static_cast<std::uint8_t>(size > 0 ? data[0] & 0x3F : 0)};
    for (const labelon::TIgnoreEncodes set : {labelon::TIgnoreEncodes {}, ignore}) {
        if (labelon::CheckEncoding(data, lastIndex, set)
            != labelon::reference::CheckEncoding(data, lastIndex, set))
            std::abort();
    }
    return 0;
}
