// The detector on raw bytes, checked against the plain reference of its rules.
#include "encoding/encoding_detect.h"
#include "encoding/reference_detect.h"

#include <algorithm>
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
    // The second byte picks the size of the pieces that the detector for
    // bytes in pieces is fed.
    const std::size_t piece = size > 1 ? 1 + data[1] % 80 : 1;
    for (const labelon::TIgnoreEncodes set : {labelon::TIgnoreEncodes {}, ignore}) {
        const int expected = labelon::reference::CheckEncoding(data, lastIndex, set);
        if (labelon::CheckEncoding(data, lastIndex, set) != expected)
            std::abort();
        labelon::EncodingDetector detector(set);
        for (std::size_t at = 0; at < size && !detector.Decided(); at += piece)
            detector.Feed(data + at, std::min(piece, size - at));
        if (detector.Finish() != expected)
            std::abort();
    }
    return 0;
}
