// Tells from the bytes of a text in which encoding it is stored: a byte-order
// mark, an ISO-2022-JP escape sequence, or the byte patterns of Shift_JIS,
// EUC-JP, UTF-8 and UTF-7. Plain functions over bytes and no Qt; only the
// detector for bytes that come in pieces keeps a buffer of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

namespace labelon {

enum TBOMType { btNone, btUTF8, bt16LE, bt16BE, bt32LE, bt32BE };

enum TIgnoreEncode { ieSJIS, ieEUC, ieUTF8, ieJIS, ieBOM, ieUTF7 };

// A set of TIgnoreEncode values as a six-bit mask: bit n stands for value n.
struct TIgnoreEncodes {
    std::uint8_t bits = 0;

    constexpr bool contains(TIgnoreEncode e) const { return (bits >> e) & 1u; }
    constexpr TIgnoreEncodes with(TIgnoreEncode e) const
    {
        return {static_cast<std::uint8_t>(bits | (1u << e))};
    }
};

// The answers of CheckEncoding.
enum EncodingCode : int {
    etUndecided = -1,
    etSJIS = 0,
    etEUC = 1,
    etJIS = 2,
    et16LE = 3,
    et16BE = 4,
    etUTF8 = 5,
    etUTF8BOM = 6,
    et32LE = 7,
    et32BE = 8,
    etUTF7 = 9,
};

// Buffers are a pointer to the first byte and the index of the last byte;
// a last index below 0 is an empty buffer. Evidence counts are only added to.
TBOMType BOMCheck(const std::uint8_t* bytes, int lastIndex, TIgnoreEncodes ignore);
bool IsASCII(std::uint8_t byte);
bool IsJIS(const std::uint8_t* bytes, int lastIndex, TIgnoreEncodes ignore);
bool IsSJIS(const std::uint8_t* bytes, int lastIndex, int& count, TIgnoreEncodes ignore);
bool IsEUC(const std::uint8_t* bytes, int lastIndex, int& count, TIgnoreEncodes ignore);
bool IsUTF8(const std::uint8_t* bytes, int lastIndex, int& count, TIgnoreEncodes ignore);
bool IsUTF7(const std::uint8_t* bytes, int lastIndex, int& count, TIgnoreEncodes ignore);

int CheckEncoding(const std::uint8_t* bytes, int lastIndex, TIgnoreEncodes ignore = {});

// Examines the first maxBytes bytes of the stream (the whole stream, at most
// 2147483647 bytes, when maxBytes is 0 or less or larger than the stream).
// A short read throws std::ios_base::failure; a stream that cannot seek
// counts as empty. The stream is read in blocks: memory stays small.
int CheckEncoding(std::istream& stream, int maxBytes, TIgnoreEncodes ignore = {});

// CheckEncoding for bytes that arrive in pieces, such as the blocks of a large
// file: Finish answers exactly what CheckEncoding answers for all the bytes
// fed, in one buffer. Every test is one forward pass; between pieces each
// keeps its position, its evidence and the few bytes of a character or an
// escape sequence that the end of a piece cut short.
class EncodingDetector {
public:
    explicit EncodingDetector(TIgnoreEncodes ignore = {});

    void Feed(const std::uint8_t* bytes, std::size_t size);
    // True once no further byte can change the answer: reading may stop.
    bool Decided() const;
    // The answer for every byte fed so far; call once, after the last Feed.
    int Finish();

    // One forward pass: where it goes on in the kept bytes, and what it found.
    struct Pass {
        bool running = true;
        bool valid = true;
        std::int64_t gathered = 0;
        std::size_t resume = 0;
    };

private:
    void Scan(const std::uint8_t* bytes, std::size_t length, bool atEnd);
    void Keep(const std::uint8_t* bytes, std::size_t length);

    TIgnoreEncodes m_ignore;
    std::uint8_t m_head[4] = {};
    std::size_t m_headSize = 0;
    std::vector<std::uint8_t> m_kept; // the bytes some pass has yet to read
    Pass m_sjis, m_euc, m_utf8, m_utf7, m_jis;
    bool m_utf7Shifted = false;
    bool m_jisFound = false;
};

// "etSJIS", "etUTF8BOM", ...; "etUndecided" for codes outside the table.
const char* EncodingCodeName(int code);

} // namespace labelon
