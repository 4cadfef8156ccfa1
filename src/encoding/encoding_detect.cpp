#include "encoding/encoding_detect.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <istream>
#include <vector>

// LABELON_ENCODING_EXACT_ONLY builds the byte-at-a-time code alone, as on a
// target without SSE2; the tests run that build too, so both stay right.
#if defined(__SSE2__) && !defined(LABELON_ENCODING_EXACT_ONLY)
#include <emmintrin.h>
#define LABELON_ENCODING_BLOCKS 1
#else
#define LABELON_ENCODING_BLOCKS 0
#endif

// Every test reads the buffer once, front to back. The rules are stated one
// character (UTF-7: one byte) at a time, and ScanExactly / ScanUtf7Exactly
// follow them that way. Where SSE2 is available the tests first try to take
// 64 bytes at once as bit masks, one bit per byte; a block whose masks show
// anything unusual (an invalid byte, a rare lead byte, a failure) is handed to
// the exact code instead, so the answers and counts are always those of the
// exact code.

namespace labelon {

namespace {

using Index = std::size_t;

Index LengthOf(int lastIndex)
{
    return lastIndex < 0 ? 0 : static_cast<Index>(lastIndex) + 1;
}

// What a test finds: whether the bytes passed, and how many bytes of
// evidence it gathered up to the end or up to its failure. A buffer holds
// at most 2^31 bytes, so even UTF-7's two per byte fits in 64 bits.
struct Evidence {
    bool valid = true;
    std::int64_t gathered = 0;
};

// Counts belong to the caller and may already hold anything; they stop at
// INT_MAX instead of overflowing.
bool Report(const Evidence& evidence, int& count)
{
    const std::int64_t sum = static_cast<std::int64_t>(count) + evidence.gathered;
    count = sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
    return evidence.valid;
}

// ---- Eight bytes at a time -----------------------------------------------
//
// Runs of ASCII are skipped a word at a time, landing exactly on the first
// byte that needs a closer look.

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

std::uint64_t LoadWord(const std::uint8_t* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// `marks` holds 0x80 in the bytes of interest; answers the position in
// memory order of the first of them.
unsigned FirstMarkedByte(std::uint64_t marks)
{
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<unsigned>(std::countr_zero(marks)) / 8;
    else
        return static_cast<unsigned>(std::countl_zero(marks)) / 8;
}

// Marks the zero bytes of `word`. A borrow can also mark a byte above a
// zero byte, but never one below the first, which is all FirstMarkedByte
// needs.
std::uint64_t ZeroBytes(std::uint64_t word)
{
    return (word - kEveryByte) & ~word & kHighBits;
}

// Index of the first byte at or after `from` that `marks` picks out of its
// word, or `length` when there is none.
template <typename Marks>
Index FindFirst(const std::uint8_t* bytes, Index from, Index length, Marks marks)
{
    Index i = from;
    for (; length - i >= 8; i += 8) {
        if (const std::uint64_t word = marks(LoadWord(bytes + i)))
            return i + FirstMarkedByte(word);
    }
    if (i == length)
        return length;
    // The zero padding is never marked: it is neither high nor an escape.
    std::uint8_t tail[8] = {};
    std::memcpy(tail, bytes + i, length - i);
    const std::uint64_t word = marks(LoadWord(tail));
    return word ? i + FirstMarkedByte(word) : length;
}

Index SkipAscii(const std::uint8_t* bytes, Index from, Index length)
{
    return FindFirst(bytes, from, length, [](std::uint64_t word) { return word & kHighBits; });
}

Index FindHighOrEscape(const std::uint8_t* bytes, Index from, Index length)
{
    constexpr std::uint64_t kEscapes = 0x1B * kEveryByte;
    return FindFirst(bytes, from, length,
        [](std::uint64_t word) { return (word & kHighBits) | ZeroBytes(word ^ kEscapes); });
}

// ---- Sixty-four bytes at a time ------------------------------------------

#if LABELON_ENCODING_BLOCKS
constexpr Index kBlockSize = 64;
constexpr std::uint64_t kEvenBits = 0x5555555555555555u;
constexpr std::uint64_t kOddBits = ~kEvenBits;
constexpr std::uint64_t kLastBit = std::uint64_t {1} << 63;

// What a block scan found. `advance` stops short of 64 when the last
// character runs past the block: the next block starts with it.
struct BlockOutcome {
    bool ok;
    unsigned advance = 0;
    unsigned gathered = 0;
};

constexpr BlockOutcome kLookCloser {false};

// Positions of the second bytes of two-byte characters in a block that
// starts at a character start, given the bytes that can be lead bytes:
// each run of them pairs up from its first byte, which is always a
// character start (the byte before it is a single byte or a second byte).
// Adding the first bit of each run that starts on an even position clears
// those runs, which picks them out; in them the odd positions are second
// bytes, in the other runs the even ones.
std::uint64_t SecondBytes(std::uint64_t leads)
{
    const std::uint64_t runStarts = leads & ~(leads << 1);
    const std::uint64_t evenRuns = ((leads + (runStarts & kEvenBits)) ^ leads) & leads;
    const std::uint64_t oddRuns = leads & ~evenRuns;
    return ((evenRuns << 1) & kOddBits) | ((oddRuns << 1) & kEvenBits);
}

unsigned Popcount(std::uint64_t bits)
{
    return static_cast<unsigned>(std::popcount(bits));
}

// GCC and Clang let | work on vectors directly.
using Vector = __m128i;

Vector Splat(std::uint8_t byte)
{
    return _mm_set1_epi8(static_cast<char>(byte));
}
Vector Equal(Vector v, std::uint8_t byte)
{
    return _mm_cmpeq_epi8(v, Splat(byte));
}
Vector AtLeast(Vector v, std::uint8_t byte)
{
    return _mm_cmpeq_epi8(_mm_max_epu8(v, Splat(byte)), v);
}
Vector AtMost(Vector v, std::uint8_t byte)
{
    return _mm_cmpeq_epi8(_mm_min_epu8(v, Splat(byte)), v);
}

// (v - low) wraps below `low`, so one unsigned comparison covers both ends.
Vector InRange(Vector v, std::uint8_t low, std::uint8_t high)
{
    const Vector offset = _mm_sub_epi8(v, Splat(low));
    return _mm_cmpeq_epi8(_mm_subs_epu8(offset, Splat(high - low)), _mm_setzero_si128());
}

class Block {
public:
    explicit Block(const std::uint8_t* at)
    {
        for (int k = 0; k < 4; ++k)
            m_vectors[k] = _mm_loadu_si128(reinterpret_cast<const Vector*>(at + 16 * k));
    }

    // Bit n set when `test` puts 0xFF (any byte with the top bit) in byte n.
    template <typename Test> std::uint64_t Where(Test test) const
    {
        std::uint64_t mask = 0;
        for (int k = 0; k < 4; ++k) {
            const auto bits = static_cast<std::uint16_t>(_mm_movemask_epi8(test(m_vectors[k])));
            mask |= std::uint64_t {bits} << (16 * k);
        }
        return mask;
    }

    // Whether `test` marks any byte; cheaper than Where when only that
    // matters.
    template <typename Test> bool Any(Test test) const
    {
        const Vector marks
            = test(m_vectors[0]) | test(m_vectors[1]) | test(m_vectors[2]) | test(m_vectors[3]);
        return _mm_movemask_epi8(marks) != 0;
    }

    // Whether `test` marks every byte.
    template <typename Test> bool All(Test test) const
    {
        const Vector marks
            = test(m_vectors[0]) & test(m_vectors[1]) & test(m_vectors[2]) & test(m_vectors[3]);
        return _mm_movemask_epi8(marks) == 0xFFFF;
    }

    bool AllAscii() const
    {
        return !Any([](Vector v) { return v; });
    }

    std::uint64_t High() const
    {
        return Where([](Vector v) { return v; });
    }

private:
    Vector m_vectors[4];
};
#endif

// ---- Byte-order marks and JIS escape sequences ---------------------------

bool StartsWith(const std::uint8_t* at, Index available, std::initializer_list<std::uint8_t> prefix)
{
    return available >= prefix.size() && std::memcmp(at, prefix.begin(), prefix.size()) == 0;
}

bool JisEscapeAt(const std::uint8_t* at, Index available)
{
    return StartsWith(at, available, {0x1B, 0x28, 0x42})                    // ASCII
        || StartsWith(at, available, {0x1B, 0x28, 0x4A})                    // JIS X 0201 Roman
        || StartsWith(at, available, {0x1B, 0x28, 0x49})                    // JIS X 0201 katakana
        || StartsWith(at, available, {0x1B, 0x24, 0x40})                    // JIS C 6226-1978
        || StartsWith(at, available, {0x1B, 0x24, 0x42})                    // JIS X 0208-1983
        || StartsWith(at, available, {0x1B, 0x24, 0x28, 0x44})              // JIS X 0212-1990
        || StartsWith(at, available, {0x1B, 0x26, 0x40, 0x1B, 0x24, 0x42}); // JIS X 0208-1990
}

// Where the search for a high byte or an escape byte should go on from:
// past whole blocks that hold neither.
Index SkipPlainBlocks(const std::uint8_t* bytes, Index length)
{
    Index i = 0;
#if LABELON_ENCODING_BLOCKS
    for (; length - i >= kBlockSize; i += kBlockSize) {
        const auto highOrEscape = [](Vector v) { return v | Equal(v, 0x1B); };
        if (Block(bytes + i).Any(highOrEscape))
            break;
    }
#else
    static_cast<void>(bytes);
    static_cast<void>(length);
#endif
    return i;
}

// ---- Character-based tests: Shift_JIS, EUC-JP, UTF-8 ---------------------

// What a byte at the start of a character is to one test: 0 invalid,
// 1 a character of its own, n the lead byte of an n-byte character.
using StartTable = std::array<std::uint8_t, 256>;

template <typename Classify> constexpr StartTable MakeStartTable(Classify classify)
{
    StartTable table {};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<std::uint8_t>(classify(byte));
    return table;
}

constexpr bool Between(int byte, int low, int high)
{
    return byte >= low && byte <= high;
}

// Each test's rules: kStart, FollowersFit (the bytes after a lead byte, as
// many as lie inside the buffer, at most the character's length) and,
// with SSE2, ScanBlock.
struct SjisRules {
    static constexpr StartTable kStart = MakeStartTable([](int byte) {
        if (byte <= 0x7F || Between(byte, 0xA1, 0xDF)) // A1-DF: half-width katakana
            return 1;
        if (Between(byte, 0x81, 0x9F) || Between(byte, 0xE0, 0xFC))
            return 2;
        return 0;
    });

    static bool IsSecondByte(std::uint8_t byte)
    {
        return Between(byte, 0x40, 0x7E) || Between(byte, 0x80, 0xFC);
    }

    static bool FollowersFit(const std::uint8_t* lead, Index available)
    {
        return available < 2 || IsSecondByte(lead[1]);
    }

#if LABELON_ENCODING_BLOCKS
    static BlockOutcome ScanBlock(const Block& block)
    {
        if (block.AllAscii())
            return {true, 64, 0};
        if (block.Any([](Vector v) { return AtLeast(v, 0xFD); })) // invalid wherever it stands
            return kLookCloser;
        const std::uint64_t leads
            = block.Where([](Vector v) { return InRange(v, 0x81, 0x9F) | AtLeast(v, 0xE0); });
        const std::uint64_t seconds = SecondBytes(leads);
        const std::uint64_t starts = ~seconds;
        const std::uint64_t badStarts
            = block.Where([](Vector v) { return Equal(v, 0x80) | Equal(v, 0xA0); });
        const std::uint64_t badSeconds
            = block.Where([](Vector v) { return AtMost(v, 0x3F) | Equal(v, 0x7F); });
        if ((starts & badStarts) | (seconds & badSeconds))
            return kLookCloser;
        const bool leadLast = leads & starts & kLastBit;
        return {true, 64u - leadLast, 2 * Popcount(seconds)};
    }
#endif
};

struct EucRules {
    static constexpr StartTable kStart = MakeStartTable([](int byte) {
        if (byte <= 0x7F)
            return 1;
        if (Between(byte, 0xA1, 0xFE) || byte == 0x8E) // 8E: half-width katakana
            return 2;
        if (byte == 0x8F) // JIS X 0212
            return 3;
        return 0;
    });

    static bool FollowersFit(const std::uint8_t* lead, Index available)
    {
        const int high = lead[0] == 0x8E ? 0xDF : 0xFE;
        for (Index k = 1; k < available; ++k) {
            if (!Between(lead[k], 0xA1, high))
                return false;
        }
        return true;
    }

#if LABELON_ENCODING_BLOCKS
    // Only blocks of ASCII and A1-FE are taken whole: there every
    // character is two bytes, paired as in Shift_JIS. 8E and 8F are rare
    // and left to the exact scan, like the invalid bytes.
    static BlockOutcome ScanBlock(const Block& block)
    {
        if (block.AllAscii())
            return {true, 64, 0};
        const std::uint64_t high = block.High();
        const std::uint64_t leads = block.Where([](Vector v) { return InRange(v, 0xA1, 0xFE); });
        const std::uint64_t seconds = SecondBytes(leads);
        if ((high & ~leads) | (seconds & ~leads))
            return kLookCloser;
        const bool leadLast = leads & ~seconds & kLastBit;
        return {true, 64u - leadLast, 2 * Popcount(seconds)};
    }
#endif
};

struct Utf8Rules {
    static constexpr StartTable kStart = MakeStartTable([](int byte) {
        if (byte <= 0x7F)
            return 1;
        if (Between(byte, 0xC0, 0xDF))
            return 2;
        if (Between(byte, 0xE0, 0xEF))
            return 3;
        if (Between(byte, 0xF0, 0xF7))
            return 4;
        return 0;
    });

    static bool FollowersFit(const std::uint8_t* lead, Index available)
    {
        for (Index k = 1; k < available; ++k) {
            if ((lead[k] & 0xC0) != 0x80)
                return false;
        }
        return true;
    }

#if LABELON_ENCODING_BLOCKS
    // UTF-8 marks its own boundaries: the block is right when the
    // continuation bytes are exactly the positions its lead bytes call
    // for.
    static BlockOutcome ScanBlock(const Block& block)
    {
        if (block.AllAscii())
            return {true, 64, 0};
        if (block.Any([](Vector v) { return AtLeast(v, 0xF8); }))
            return kLookCloser;
        const std::uint64_t high = block.High();
        const std::uint64_t leads = block.Where([](Vector v) { return AtLeast(v, 0xC0); });
        const std::uint64_t longer = block.Where([](Vector v) { return AtLeast(v, 0xE0); });
        const std::uint64_t longest = block.Where([](Vector v) { return AtLeast(v, 0xF0); });
        const std::uint64_t continuations = high & ~leads;
        if (continuations != ((leads << 1) | (longer << 2) | (longest << 3)))
            return kLookCloser;
        const std::uint64_t cut
            = (leads & kLastBit) | (longer & (kLastBit >> 1)) | (longest & (kLastBit >> 2));
        const unsigned advance = cut ? static_cast<unsigned>(std::countr_zero(cut)) : 64;
        const std::uint64_t whole = cut ? (std::uint64_t {1} << advance) - 1 : ~std::uint64_t {0};
        return {true, advance, Popcount((leads | continuations) & whole)};
    }
#endif
};

// From the character start `i`, reads characters one at a time as the
// rules state them until one starts at or after `stop`. A character cut
// short by the end of the buffer is not counted, and the bytes after its
// lead are read again as character starts: so a lone last lead byte
// passes, while a UTF-8 character cut after a continuation byte fails on
// that byte.
template <typename Rules>
bool ScanExactly(
    const std::uint8_t* bytes, Index length, Index stop, Index& i, std::int64_t& gathered)
{
    while (i < stop) {
        if (bytes[i] <= 0x7F) {
            i = SkipAscii(bytes, i, length);
            continue;
        }
        const Index size = Rules::kStart[bytes[i]];
        if (size == 1) {
            ++i;
            continue;
        }
        if (size == 0)
            return false;
        const Index available = std::min(size, length - i);
        if (!Rules::FollowersFit(bytes + i, available))
            return false;
        if (available < size) {
            ++i;
            continue;
        }
        gathered += static_cast<std::int64_t>(size);
        i += size;
    }
    return true;
}

// Reads the characters that start before `limit` from the character start
// `i`, each with all of its bytes that lie inside [0, length): with `limit`
// at `length` that is the whole buffer, and with `limit` a character's
// length short of it, exactly the characters that no later byte can change.
template <typename Rules>
bool ScanCharactersUntil(
    const std::uint8_t* bytes, Index length, Index limit, Index& i, std::int64_t& gathered)
{
    while (i < limit) {
        Index stop = limit;
#if LABELON_ENCODING_BLOCKS
        if (length - i >= kBlockSize) {
            const BlockOutcome block = Rules::ScanBlock(Block(bytes + i));
            if (block.ok) {
                gathered += block.gathered;
                i += block.advance;
                continue;
            }
            stop = std::min(i + kBlockSize, limit);
        }
#endif
        if (!ScanExactly<Rules>(bytes, length, stop, i, gathered))
            return false;
    }
    return true;
}

template <typename Rules> Evidence ScanCharacters(const std::uint8_t* bytes, Index length)
{
    Evidence evidence;
    Index i = 0;
    evidence.valid = ScanCharactersUntil<Rules>(bytes, length, length, i, evidence.gathered);
    return evidence;
}

template <typename Rules> bool ScanAndCount(const std::uint8_t* bytes, int lastIndex, int& count)
{
    return Report(ScanCharacters<Rules>(bytes, LengthOf(lastIndex)), count);
}

// ---- UTF-7 -------------------------------------------------------------------

enum Utf7Class : std::uint8_t {
    kUtf7Forbidden, // above 0x7F, or RFC 2152's optional direct characters, \ and ~
    kUtf7Base64,    // including the plus sign
    kUtf7Minus,
    kUtf7Direct, // allowed outside a shift sequence only
};

constexpr std::array<Utf7Class, 256> kUtf7Classes = [] {
    std::array<Utf7Class, 256> table {};
    for (int byte = 0; byte < 256; ++byte) {
        if (byte > 0x7F || Between(byte, 0x21, 0x26) || byte == 0x2A || Between(byte, 0x3B, 0x3E)
            || byte == 0x40 || Between(byte, 0x5B, 0x60) || Between(byte, 0x7B, 0x7E))
            table[byte] = kUtf7Forbidden;
        else if (Between(byte, 'A', 'Z') || Between(byte, 'a', 'z') || Between(byte, '0', '9')
            || byte == '+' || byte == '/')
            table[byte] = kUtf7Base64;
        else if (byte == '-')
            table[byte] = kUtf7Minus;
        else
            table[byte] = kUtf7Direct;
    }
    return table;
}();

// Reads bytes [i, stop) one at a time. Outside a shift sequence all but a
// forbidden byte pass and a plus sign opens one; inside, base64 bytes
// (the opening plus sign too) count 2 each and only a hyphen ends it.
bool ScanUtf7Exactly(
    const std::uint8_t* bytes, Index stop, Index& i, bool& shifted, std::int64_t& gathered)
{
    for (; i < stop; ++i) {
        const Utf7Class type = kUtf7Classes[bytes[i]];
        if (type == kUtf7Forbidden)
            return false;
        if (!shifted) {
            shifted = bytes[i] == '+';
        } else if (type == kUtf7Minus) {
            shifted = false;
            continue;
        } else if (type != kUtf7Base64) {
            return false;
        }
        gathered += shifted ? 2 : 0;
    }
    return true;
}

#if LABELON_ENCODING_BLOCKS
// A shift sequence runs from its opening plus sign, the first plus sign
// in a run of base64 bytes, to the end of that run, where a hyphen must
// follow. Adding the plus signs to the run clears the run from the first
// one on and sets the bit just past the run. `shifted` carries an open
// sequence from block to block: it opens the run at the block's start.
BlockOutcome ScanUtf7Block(const Block& block, bool& shifted)
{
    // v | 0x20 folds A-Z onto a-z and nothing else onto a-z.
    const auto isBase64 = [](Vector v) {
        return InRange(v | Splat(0x20), 'a', 'z') | InRange(v, '0', '9') | Equal(v, '+')
            | Equal(v, '/');
    };
    const auto isPlus = [](Vector v) { return Equal(v, '+'); };
    // The middle of a long shift sequence: base64 from end to end.
    if (block.All(isBase64)) {
        if (shifted)
            return {true, 64, 128};
        const std::uint64_t plus = block.Where(isPlus);
        if (!plus)
            return {true, 64, 0};
        shifted = true;
        return {true, 64, 2 * (64 - static_cast<unsigned>(std::countr_zero(plus)))};
    }
    const bool forbidden = block.Any([](Vector v) {
        return v | InRange(v, 0x21, 0x26) | Equal(v, 0x2A) | InRange(v, 0x3B, 0x3E) | Equal(v, 0x40)
            | InRange(v, 0x5B, 0x60) | InRange(v, 0x7B, 0x7E);
    });
    if (forbidden)
        return kLookCloser;
    const std::uint64_t base64 = block.Where(isBase64);
    const std::uint64_t minus = block.Where([](Vector v) { return Equal(v, '-'); });
    std::uint64_t openers = block.Where(isPlus);
    std::uint64_t ends = 0;
    if (shifted && (base64 & 1))
        openers |= 1; // the open sequence goes on
    else if (shifted)
        ends |= 1; // or ends on the first byte
    const std::uint64_t sum = base64 + openers;
    const bool openAtEnd = sum < base64;
    const std::uint64_t pastOpeners = sum ^ base64 ^ openers;
    ends |= pastOpeners & ~base64;
    if (ends & ~minus)
        return kLookCloser;
    const std::uint64_t inside = (pastOpeners >> 1) | (openAtEnd ? kLastBit : 0);
    shifted = openAtEnd;
    return {true, 64, 2 * Popcount(inside)};
}
#endif

// UTF-7 needs no byte ahead: a piece is read to its end, and only
// `shifted` goes on to the next.
bool ScanUtf7Until(
    const std::uint8_t* bytes, Index length, Index& i, bool& shifted, std::int64_t& gathered)
{
    while (i < length) {
        Index stop = length;
#if LABELON_ENCODING_BLOCKS
        if (length - i >= kBlockSize) {
            bool shiftedAfter = shifted;
            const BlockOutcome block = ScanUtf7Block(Block(bytes + i), shiftedAfter);
            if (block.ok) {
                gathered += block.gathered;
                shifted = shiftedAfter;
                i += block.advance;
                continue;
            }
            stop = i + kBlockSize;
        }
#endif
        if (!ScanUtf7Exactly(bytes, stop, i, shifted, gathered))
            return false;
    }
    return true;
}

Evidence ScanUtf7(const std::uint8_t* bytes, Index length)
{
    Evidence evidence;
    bool shifted = false;
    Index i = 0;
    evidence.valid = ScanUtf7Until(bytes, length, i, shifted, evidence.gathered);
    return evidence;
}

// The longest escape sequence that IsJIS knows.
constexpr Index kLongestJisEscape = 6;

enum class JisFinding { Found, Refuted, Undecided };

// From `i`, looks for the first byte above 0x7F (refuted) or escape
// sequence (found). Short of the end it waits, at `i`, on an escape byte
// that has fewer bytes after it than the longest sequence.
JisFinding ScanJisUntil(const std::uint8_t* bytes, Index length, bool atEnd, Index& i)
{
    for (i = FindHighOrEscape(bytes, i, length); i < length;
         i = FindHighOrEscape(bytes, i + 1, length)) {
        if (!IsASCII(bytes[i]))
            return JisFinding::Refuted;
        if (!atEnd && length - i < kLongestJisEscape)
            return JisFinding::Undecided;
        if (JisEscapeAt(bytes + i, length - i))
            return JisFinding::Found;
    }
    return atEnd ? JisFinding::Refuted : JisFinding::Undecided;
}

// ---- Decision ----------------------------------------------------------------

int CodeForMark(TBOMType mark)
{
    switch (mark) {
    case btUTF8:
        return etUTF8BOM;
    case bt16LE:
        return et16LE;
    case bt16BE:
        return et16BE;
    case bt32LE:
        return et32LE;
    case bt32BE:
        return et32BE;
    case btNone:
        break;
    }
    return etUndecided;
}

bool StrictlyGreatest(int count, int other1, int other2, int other3)
{
    return count > other1 && count > other2 && count > other3;
}

struct TestResult {
    bool valid;
    int count;
};

// A test that failed still competes with what it counted before failing,
// so its partial count can make the answer undecided.
int Decide(TestResult sjis, TestResult euc, TestResult utf8, TestResult utf7)
{
    if (euc.valid && StrictlyGreatest(euc.count, sjis.count, utf8.count, utf7.count))
        return etEUC;
    if (sjis.valid && StrictlyGreatest(sjis.count, euc.count, utf8.count, utf7.count))
        return etSJIS;
    if (utf8.valid && StrictlyGreatest(utf8.count, sjis.count, euc.count, utf7.count))
        return etUTF8;
    if (utf7.valid && StrictlyGreatest(utf7.count, sjis.count, euc.count, utf8.count))
        return etUTF7;
    return etUndecided;
}

int DecideByEvidence(const std::uint8_t* bytes, int lastIndex, TIgnoreEncodes ignore)
{
    TestResult sjis {false, 0}, euc {false, 0}, utf8 {false, 0}, utf7 {false, 0};
    sjis.valid = IsSJIS(bytes, lastIndex, sjis.count, ignore);
    euc.valid = IsEUC(bytes, lastIndex, euc.count, ignore);
    utf8.valid = IsUTF8(bytes, lastIndex, utf8.count, ignore);
    utf7.valid = IsUTF7(bytes, lastIndex, utf7.count, ignore);
    return Decide(sjis, euc, utf8, utf7);
}

TestResult ResultOf(const EncodingDetector::Pass& pass)
{
    int count = 0;
    const bool valid = Report({pass.valid, pass.gathered}, count);
    return {valid, count};
}

// A pass that a test in `ignore` never runs: invalid, nothing gathered.
EncodingDetector::Pass PassFor(TIgnoreEncodes ignore, TIgnoreEncode test)
{
    EncodingDetector::Pass pass;
    if (ignore.contains(test))
        pass = {false, false, 0, 0};
    return pass;
}

template <typename Rules>
void StepCharacters(EncodingDetector::Pass& pass, const std::uint8_t* bytes, Index length,
    bool atEnd, Index longest)
{
    if (!pass.running)
        return;
    const Index limit = atEnd ? length : length - std::min(length, longest - 1);
    if (!ScanCharactersUntil<Rules>(bytes, length, limit, pass.resume, pass.gathered))
        pass = {false, false, pass.gathered, 0};
}

// The stream's size, measured without moving it; 0 when it cannot seek.
std::streamoff StreamSize(std::istream& stream)
{
    std::streambuf* buffer = stream.rdbuf();
    if (!buffer)
        return 0;
    const std::streampos unseekable(std::streamoff(-1));
    const std::streampos here = buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (here == unseekable)
        return 0;
    const std::streampos end = buffer->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    buffer->pubseekpos(here, std::ios_base::in);
    return end == unseekable ? 0 : std::streamoff(end);
}

} // namespace

TBOMType BOMCheck(const std::uint8_t* bytes, int lastIndex, TIgnoreEncodes ignore)
{
    if (ignore.contains(ieBOM))
        return btNone;
    const Index length = LengthOf(lastIndex);
    // The four-byte marks first: FF FE 00 00 also starts with the UTF-16 one.
    if (StartsWith(bytes, length, {0xFF, 0xFE, 0x00, 0x00}))
        return bt32LE;
    if (StartsWith(bytes, length, {0x00, 0x00, 0xFE, 0xFF}))
        return bt32BE;
    if (StartsWith(bytes, length, {0xFF, 0xFE}))
        return bt16LE;
    if (StartsWith(bytes, length, {0xFE, 0xFF}))
        return bt16BE;
    if (StartsWith(bytes, length, {0xEF, 0xBB, 0xBF}))
        return btUTF8;
    return btNone;
}

bool IsASCII(std::uint8_t byte)
{
    return byte <= 0x7F;
}

// Only 7-bit bytes may come before the escape sequence; what follows it is
// never looked at.
bool IsJIS(const std::uint8_t* bytes, int lastIndex, TIgnoreEncodes ignore)
{
    if (ignore.contains(ieJIS))
        return false;
    const Index length = LengthOf(lastIndex);
    for (Index i = FindHighOrEscape(bytes, SkipPlainBlocks(bytes, length), length); i < length;
         i = FindHighOrEscape(bytes, i + 1, length)) {
        if (!IsASCII(bytes[i]))
            return false;
        if (JisEscapeAt(bytes + i, length - i))
            return true;
    }
    return false;
}

bool IsSJIS(const std::uint8_t* bytes, int lastIndex, int& count, TIgnoreEncodes ignore)
{
    return !ignore.contains(ieSJIS) && ScanAndCount<SjisRules>(bytes, lastIndex, count);
}

bool IsEUC(const std::uint8_t* bytes, int lastIndex, int& count, TIgnoreEncodes ignore)
{
    return !ignore.contains(ieEUC) && ScanAndCount<EucRules>(bytes, lastIndex, count);
}

bool IsUTF8(const std::uint8_t* bytes, int lastIndex, int& count, TIgnoreEncodes ignore)
{
    return !ignore.contains(ieUTF8) && ScanAndCount<Utf8Rules>(bytes, lastIndex, count);
}

bool IsUTF7(const std::uint8_t* bytes, int lastIndex, int& count, TIgnoreEncodes ignore)
{
    return !ignore.contains(ieUTF7) && Report(ScanUtf7(bytes, LengthOf(lastIndex)), count);
}

int CheckEncoding(const std::uint8_t* bytes, int lastIndex, TIgnoreEncodes ignore)
{
    if (lastIndex < 0)
        return etUndecided;
    if (const TBOMType mark = BOMCheck(bytes, lastIndex, ignore); mark != btNone)
        return CodeForMark(mark);
    if (IsJIS(bytes, lastIndex, ignore))
        return etJIS;
    return DecideByEvidence(bytes, lastIndex, ignore);
}

int CheckEncoding(std::istream& stream, int maxBytes, TIgnoreEncodes ignore)
{
    const std::streamoff size = StreamSize(stream);
    if (size <= 0)
        return etUndecided;
    const std::streamoff wanted = maxBytes > 0 && maxBytes <= size ? maxBytes : size;
    std::streamoff left = std::min<std::streamoff>(wanted, INT_MAX);
    stream.seekg(0);
    EncodingDetector detector(ignore);
    std::vector<std::uint8_t> block(std::size_t {1} << 16);
    while (left > 0 && !detector.Decided()) {
        const auto count = static_cast<std::streamsize>(
            std::min<std::streamoff>(left, static_cast<std::streamoff>(block.size())));
        stream.read(reinterpret_cast<char*>(block.data()), count);
        if (stream.gcount() != count)
            throw std::ios_base::failure("CheckEncoding: the stream ended before its size");
        detector.Feed(block.data(), static_cast<std::size_t>(count));
        left -= count;
    }
    return detector.Finish();
}

EncodingDetector::EncodingDetector(TIgnoreEncodes ignore)
    : m_ignore(ignore)
    , m_sjis(PassFor(ignore, ieSJIS))
    , m_euc(PassFor(ignore, ieEUC))
    , m_utf8(PassFor(ignore, ieUTF8))
    , m_utf7(PassFor(ignore, ieUTF7))
    , m_jis(PassFor(ignore, ieJIS))
{
}

void EncodingDetector::Feed(const std::uint8_t* bytes, std::size_t size)
{
    const std::size_t toHead = std::min(size, sizeof m_head - m_headSize);
    std::memcpy(m_head + m_headSize, bytes, toHead);
    m_headSize += toHead;
    if (Decided())
        return;
    if (!m_kept.empty()) {
        // Finish what the last piece cut short with the start of this one;
        // then every running pass stands inside this piece.
        constexpr std::size_t kJoined = 64;
        const std::size_t joined = std::min(size, kJoined);
        const Index pieceStart = m_kept.size();
        m_kept.insert(m_kept.end(), bytes, bytes + joined);
        Scan(m_kept.data(), m_kept.size(), false);
        if (joined == size) {
            Keep(m_kept.data(), m_kept.size());
            return;
        }
        for (Pass* pass : {&m_sjis, &m_euc, &m_utf8, &m_utf7, &m_jis})
            pass->resume -= pass->running ? pieceStart : 0;
        m_kept.clear();
    }
    Scan(bytes, size, false);
    Keep(bytes, size);
}

bool EncodingDetector::Decided() const
{
    // Until four bytes are in, a longer mark may still begin as a shorter one.
    if (m_headSize < sizeof m_head)
        return false;
    if (BOMCheck(m_head, static_cast<int>(m_headSize) - 1, m_ignore) != btNone || m_jisFound)
        return true;
    return !m_jis.running && !m_sjis.running && !m_euc.running && !m_utf8.running
        && !m_utf7.running;
}

int EncodingDetector::Finish()
{
    if (m_headSize == 0)
        return etUndecided;
    if (!Decided())
        Scan(m_kept.data(), m_kept.size(), true);
    if (const TBOMType mark = BOMCheck(m_head, static_cast<int>(m_headSize) - 1, m_ignore);
        mark != btNone)
        return CodeForMark(mark);
    if (m_jisFound)
        return etJIS;
    return Decide(ResultOf(m_sjis), ResultOf(m_euc), ResultOf(m_utf8), ResultOf(m_utf7));
}

void EncodingDetector::Scan(const std::uint8_t* bytes, std::size_t length, bool atEnd)
{
    StepCharacters<SjisRules>(m_sjis, bytes, length, atEnd, 2);
    StepCharacters<EucRules>(m_euc, bytes, length, atEnd, 3);
    StepCharacters<Utf8Rules>(m_utf8, bytes, length, atEnd, 4);
    if (m_utf7.running
        && !ScanUtf7Until(bytes, length, m_utf7.resume, m_utf7Shifted, m_utf7.gathered))
        m_utf7 = {false, false, m_utf7.gathered, 0};
    if (m_jis.running) {
        const JisFinding finding = ScanJisUntil(bytes, length, atEnd, m_jis.resume);
        if (finding != JisFinding::Undecided) {
            m_jisFound = finding == JisFinding::Found;
            m_jis.running = false;
        }
    }
}

// Keeps the bytes of [bytes, bytes + length) that some running pass has yet
// to read: a character or an escape sequence cut short, a few bytes at most.
void EncodingDetector::Keep(const std::uint8_t* bytes, std::size_t length)
{
    Index scanned = length;
    for (const Pass* pass : {&m_sjis, &m_euc, &m_utf8, &m_utf7, &m_jis}) {
        if (pass->running)
            scanned = std::min(scanned, pass->resume);
    }
    // bytes may point into m_kept itself.
    std::vector<std::uint8_t> rest(bytes + scanned, bytes + length);
    m_kept.swap(rest);
    for (Pass* pass : {&m_sjis, &m_euc, &m_utf8, &m_utf7, &m_jis}) {
        if (pass->running)
            pass->resume -= scanned;
    }
}

const char* EncodingCodeName(int code)
{
    static constexpr const char* kNames[] = {"etUndecided", "etSJIS", "etEUC", "etJIS", "et16LE",
        "et16BE", "etUTF8", "etUTF8BOM", "et32LE", "et32BE", "etUTF7"};
    if (code < etUndecided || code > etUTF7)
        return kNames[0];
    return kNames[code + 1];
}

} // namespace labelon
