// The integer syntax of definition files: an optional sign, then decimal
// digits in the 32-bit range, or "$", "x", "X", "0x", "0X" and at most eight
// significant hexadecimal digits read as a two's-complement pattern.
#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>

namespace labelon {

// Nothing else is accepted: no blanks, no decimal point, no trailing text.
std::optional<std::int32_t> ParseIntegerValue(QStringView value);

} // namespace labelon
