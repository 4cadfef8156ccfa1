// The one check of UTF-8 well-formedness, without Qt: file names and
// definition files are both held to it.
#pragma once

#include <cstddef>

namespace labelon {

// Length of the well-formed UTF-8 sequence at bytes[at] (at < size), or 0:
// overlong forms, surrogates, values beyond U+10FFFF and sequences cut
// short are malformed.
inline std::size_t Utf8SequenceLength(const unsigned char* bytes, std::size_t size, std::size_t at)
{
    const unsigned char lead = bytes[at];
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (size - at < length || bytes[at + 1] < low || bytes[at + 1] > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((bytes[at + k] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

} // namespace labelon
