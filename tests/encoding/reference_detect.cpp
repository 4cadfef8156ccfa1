// Every rule is written out once, byte by byte, with no shortcut: when this
// file and encoding_detect.cpp disagree, this file is the one to believe.
#include "reference_detect.h"

#include <climits>
#include <initializer_list>

namespace labelon::reference {

namespace {

// Both bounds are inclusive, so the tables below can quote ranges as they are written: 0x7E lies
// in 0x40..0x7E, 0x7F does not.
bool Between(std::uint8_t byte, int low, int high)
{
    return byte >= low && byte <= high;
}

void AddToCount(int& count, int amount)
{
    // The room left is tested before adding, since signed overflow is undefined. INT_MAX - 1 plus
    // 2 gives INT_MAX. The amount must not be negative, or the subtraction itself could overflow.
    count = count > INT_MAX - amount ? INT_MAX : count + amount;
}

bool StartsWith(
    const std::uint8_t* bytes, long long length, long long at, std::initializer_list<int> sequence)
{
    // A sequence cut off by the end of the data is no match, and this test also keeps the loop
    // from reading past the buffer.
    if (at + static_cast<long long>(sequence.size()) > length)
        return false;
    for (int expected : sequence) {
        if (bytes[at++] != expected)
            return false;
    }
    return true;
}

// How a byte at the start of a character is read by one of the
// character-based tests, and what may follow it.
struct CharacterStart {
    bool valid;
    int length; // 1 for a single byte
};

CharacterStart SjisStart(std::uint8_t byte)
{
    if (byte <= 0x7F || Between(byte, 0xA1, 0xDF))
        return {true, 1};
    // The bytes that neither test takes, 0x80, 0xA0 and 0xFD..0xFF, cannot start a character and
    // fail the whole text.
    if (Between(byte, 0x81, 0x9F) || Between(byte, 0xE0, 0xFC))
        return {true, 2};
    return {false, 0};
}

bool SjisFollows(std::uint8_t, int, std::uint8_t byte)
{
    // 0x7F is the one gap between the two ranges.
    return Between(byte, 0x40, 0x7E) || Between(byte, 0x80, 0xFC);
}

CharacterStart EucStart(std::uint8_t byte)
{
    if (byte <= 0x7F)
        return {true, 1};
    if (Between(byte, 0xA1, 0xFE) || byte == 0x8E)
        return {true, 2};
    if (byte == 0x8F)
        return {true, 3};
    return {false, 0};
}

bool EucFollows(std::uint8_t lead, int, std::uint8_t byte)
{
    // After 0x8E the second byte has a narrower range than after the other leads: 8E E0 fails,
    // while A1 E0 passes. Both bytes after 0x8F use the wider range.
    if (lead == 0x8E)
        return Between(byte, 0xA1, 0xDF);
    return Between(byte, 0xA1, 0xFE);
}

CharacterStart Utf8Start(std::uint8_t byte)
{
    if (byte <= 0x7F)
        return {true, 1};
    // Leads are sorted by their high bits alone, so 0xC0 and 0xF7 count as leads. A byte in
    // 0x80..0xBF can only follow, never start.
    if (Between(byte, 0xC0, 0xDF))
        return {true, 2};
    if (Between(byte, 0xE0, 0xEF))
        return {true, 3};
    if (Between(byte, 0xF0, 0xF7))
        return {true, 4};
    return {false, 0};
}

bool Utf8Follows(std::uint8_t, int, std::uint8_t byte)
{
    return Between(byte, 0x80, 0xBF);
}

// Adds the lengths of the complete multi-byte characters to count; single bytes add nothing. The
// SJIS bytes 82 A0 41 add 2. The count is not reset here, and what was added before a bad byte
// stays in it when the result is false.
template <typename Start, typename Follows>
bool ScanCharacters(
    const std::uint8_t* bytes, int lastIndex, int& count, Start start, Follows follows)
{
    long long next = 0;
    for (long long i = 0; i <= lastIndex; ++i) {
        if (i < next)
            continue;
        const CharacterStart character = start(bytes[i]);
        if (!character.valid)
            return false;
        bool complete = true;
        for (int k = 1; k < character.length; ++k) {
            // A character cut off by the end is not an error in itself, but its remaining bytes
            // are then tried as starts. In EUC a final 8F A1 passes with nothing counted; in UTF-8
            // a final E3 81 fails, because 81 cannot start a character.
            if (i + k > lastIndex) {
                complete = false;
                break;
            }
            if (!follows(bytes[i], k, bytes[i + k]))
                return false;
        }
        if (character.length > 1 && complete)
            AddToCount(count, character.length);
        next = complete ? i + character.length : i + 1;
    }
    return true;
}

bool IsUtf7Forbidden(std::uint8_t byte)
{
    return byte > 0x7F || Between(byte, 0x21, 0x26) || byte == 0x2A || Between(byte, 0x3B, 0x3E)
        || byte == 0x40 || Between(byte, 0x5B, 0x60) || Between(byte, 0x7B, 0x7E);
}

bool IsBase64(std::uint8_t byte)
{
    return Between(byte, 0x41, 0x5A) || Between(byte, 0x61, 0x7A) || Between(byte, 0x30, 0x39)
        || byte == 0x2B || byte == 0x2F;
}

// A tie has no winner, and four zero counts have none either.
bool StrictlyGreatest(int count, int other1, int other2, int other3)
{
    return count > other1 && count > other2 && count > other3;
}

} // namespace

TBOMType BOMCheck(const std::uint8_t* bytes, int lastIndex, TIgnoreEncodes ignore)
{
    if (ignore.contains(ieBOM))
        return btNone;
    // Widened before adding, so that a lastIndex of INT_MAX does not overflow.
    const long long length = static_cast<long long>(lastIndex) + 1;
    // Must come before the UTF-16 test, whose two bytes begin this mark too: FF FE 00 00 is
    // bt32LE, FF FE 41 00 is bt16LE.
    if (StartsWith(bytes, length, 0, {0xFF, 0xFE, 0x00, 0x00}))
        return bt32LE;
    if (StartsWith(bytes, length, 0, {0x00, 0x00, 0xFE, 0xFF}))
        return bt32BE;
    if (StartsWith(bytes, length, 0, {0xFF, 0xFE}))
        return bt16LE;
    if (StartsWith(bytes, length, 0, {0xFE, 0xFF}))
        return bt16BE;
    if (StartsWith(bytes, length, 0, {0xEF, 0xBB, 0xBF}))
        return btUTF8;
    return btNone;
}

bool IsJIS(const std::uint8_t* bytes, int lastIndex, TIgnoreEncodes ignore)
{
    if (ignore.contains(ieJIS) || lastIndex < 0)
        return false;
    const long long length = static_cast<long long>(lastIndex) + 1;
    for (long long i = 0; i <= lastIndex; ++i) {
        // A high byte counts against JIS only up to the first escape sequence, since the search
        // returns there and looks no further.
        if (bytes[i] > 0x7F)
            return false;
        if (StartsWith(bytes, length, i, {0x1B, 0x28, 0x42})
            || StartsWith(bytes, length, i, {0x1B, 0x28, 0x4A})
            || StartsWith(bytes, length, i, {0x1B, 0x28, 0x49})
            || StartsWith(bytes, length, i, {0x1B, 0x24, 0x40})
            || StartsWith(bytes, length, i, {0x1B, 0x24, 0x42})
            || StartsWith(bytes, length, i, {0x1B, 0x24, 0x28, 0x44})
            || StartsWith(bytes, length, i, {0x1B, 0x26, 0x40, 0x1B, 0x24, 0x42}))
            return true;
    }
    return false;
}

bool IsSJIS(const std::uint8_t* bytes, int lastIndex, int& count, TIgnoreEncodes ignore)
{
    if (ignore.contains(ieSJIS))
        return false;
    return ScanCharacters(bytes, lastIndex, count, SjisStart, SjisFollows);
}

bool IsEUC(const std::uint8_t* bytes, int lastIndex, int& count, TIgnoreEncodes ignore)
{
    if (ignore.contains(ieEUC))
        return false;
    return ScanCharacters(bytes, lastIndex, count, EucStart, EucFollows);
}

bool IsUTF8(const std::uint8_t* bytes, int lastIndex, int& count, TIgnoreEncodes ignore)
{
    if (ignore.contains(ieUTF8))
        return false;
    return ScanCharacters(bytes, lastIndex, count, Utf8Start, Utf8Follows);
}

bool IsUTF7(const std::uint8_t* bytes, int lastIndex, int& count, TIgnoreEncodes ignore)
{
    if (ignore.contains(ieUTF7))
        return false;
    bool shifted = false;
    for (long long i = 0; i <= lastIndex; ++i) {
        const std::uint8_t byte = bytes[i];
        if (IsUtf7Forbidden(byte))
            return false;
        if (byte == '+' && !shifted)
            shifted = true;
        else if (byte == '-' && shifted)
            shifted = false;
        // Each byte of a shifted run counts 2, the opening '+' included and the closing '-' not:
        // "+AGE-" adds 8. A further '+' inside the run is plain Base64, and a run still open at
        // the end is accepted.
        if (shifted) {
            if (!IsBase64(byte))
                return false;
            AddToCount(count, 2);
        }
    }
    return true;
}

int CheckEncoding(const std::uint8_t* bytes, int lastIndex, TIgnoreEncodes ignore)
{
    // Qualified calls: the ignore set would bring in the real detector too.
    if (lastIndex < 0)
        return etUndecided;
    int sjisCount = 0;
    int eucCount = 0;
    int utf8Count = 0;
    int utf7Count = 0;
    switch (reference::BOMCheck(bytes, lastIndex, ignore)) {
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
    if (reference::IsJIS(bytes, lastIndex, ignore))
        return etJIS;
    // All four tests run before any comparison, because each winner must beat the other three
    // counts. A failed test still competes with what it counted before failing; an ignored one
    // stays at 0.
    const bool sjis = reference::IsSJIS(bytes, lastIndex, sjisCount, ignore);
    const bool euc = reference::IsEUC(bytes, lastIndex, eucCount, ignore);
    const bool utf8 = reference::IsUTF8(bytes, lastIndex, utf8Count, ignore);
    const bool utf7 = reference::IsUTF7(bytes, lastIndex, utf7Count, ignore);
    if (euc && StrictlyGreatest(eucCount, sjisCount, utf8Count, utf7Count))
        return etEUC;
    if (sjis && StrictlyGreatest(sjisCount, eucCount, utf8Count, utf7Count))
        return etSJIS;
    if (utf8 && StrictlyGreatest(utf8Count, sjisCount, eucCount, utf7Count))
        return etUTF8;
    if (utf7 && StrictlyGreatest(utf7Count, sjisCount, eucCount, utf8Count))
        return etUTF7;
    // Plain ASCII without escapes or '+' ends here, with all counts at 0.
    return etUndecided;
}

} // namespace labelon::reference
