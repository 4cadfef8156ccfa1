// A plain, byte-at-a-time version of the encoding detector, written to be read
// beside the rules rather than to be fast. The tests and the benchmark use it
// as the oracle that the real detector must agree with.
#pragma once

#include "encoding/encoding_detect.h"

#include <cstdint>

namespace labelon::reference {

TBOMType BOMCheck(const std::uint8_t* bytes, int lastIndex, TIgnoreEncodes ignore);
bool IsJIS(const std::uint8_t* bytes, int lastIndex, TIgnoreEncodes ignore);
bool IsSJIS(const std::uint8_t* bytes, int lastIndex, int& count, TIgnoreEncodes ignore);
bool IsEUC(const std::uint8_t* bytes, int lastIndex, int& count, TIgnoreEncodes ignore);
bool IsUTF8(const std::uint8_t* bytes, int lastIndex, int& count, TIgnoreEncodes ignore);
bool IsUTF7(const std::uint8_t* bytes, int lastIndex, int& count, TIgnoreEncodes ignore);
int CheckEncoding(const std::uint8_t* bytes, int lastIndex, TIgnoreEncodes ignore = {});

} // namespace labelon::reference
