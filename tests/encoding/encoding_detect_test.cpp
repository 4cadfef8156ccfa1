/*
 * Holds the detection functions to hand-written tables of bytes, to a second implementation in the
 * reference namespace, and to real text files. Whole buffers go in as a pointer and the index of
 * the last byte, and the four counting tests also take a running count by reference, so their
 * tables state both the answer and the count. CheckEncoding is run on buffers and on streams, and
 * EncodingDetector is fed the same bytes in pieces; all three forms have to agree. Random buffers
 * come from BufferMaker, which shares one seeded generator with the test that uses it, so the
 * order of draws fixes the data.
 */
#include "encoding/encoding_detect.h"
#include "reference_detect.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace labelon {
namespace {

// Test buffers are kept in storage of exactly their own size (a copy of a
// vector allocates no more than it holds), so the sanitizer catches any
// read past the last index; an empty one has no storage at all.
using Bytes = std::vector<std::uint8_t>;

// The view is built from a C string at the call sites, so a literal with a zero byte in it would
// end there; buffers that need zeros are written as byte lists instead.
Bytes Text(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// Appending piece by piece lets a test place a sequence at a chosen index, since the lengths of
// the earlier pieces fix where the next one starts.
Bytes Join(std::initializer_list<Bytes> pieces)
{
    Bytes joined;
    for (const Bytes& piece : pieces)
        joined.insert(joined.end(), piece.begin(), piece.end());
    // Returning joined itself would hand over its storage as grown, and a read past the last index
    // could then land in memory the vector owns.
    return Bytes(joined); // a copy, without the spare capacity
}

// The functions under test take the index of the last byte, not a length, so an empty buffer is
// passed as -1. The cast comes before the subtraction because size() is unsigned and 0 - 1 would
// wrap to a huge number.
int LastIndex(const Bytes& bytes)
{
    return static_cast<int>(bytes.size()) - 1;
}

constexpr TIgnoreEncodes kNone {};
// With these bits set, the CheckEncoding cases expect Shift_JIS and UTF-7 evidence to be
// disregarded while a byte order mark still decides.
constexpr TIgnoreEncodes kAllCharacterTests {0x01 | 0x02 | 0x04 | 0x20};

// kNone is a constant, so with() cannot change it; the result is a new set holding just the one
// switch.
TIgnoreEncodes Ignoring(TIgnoreEncode e)
{
    return kNone.with(e);
}

// ---- BOMCheck ----------------------------------------------------------

struct MarkCase {
    const char* name;
    Bytes bytes;
    TIgnoreEncodes ignore;
    TBOMType expected;
};

// Marks overlap, and these rows fix which one wins. FF FE 00 00 also starts with the UTF-16 LE
// mark, so the four-byte mark has to be considered first; with FF FE 00 there are too few bytes
// for it and the answer falls back to bt16LE. A mark counts from index 0 only, and one that is cut
// short is no mark.
TEST(BOMCheck, FindsMarksAtTheStartOnly)
{
    const MarkCase cases[] = {
        {"empty buffer", {}, kNone, btNone},
        {"utf-32 le mark wins over utf-16 le", {0xFF, 0xFE, 0x00, 0x00}, kNone, bt32LE},
        {"utf-32 be mark", {0x00, 0x00, 0xFE, 0xFF}, kNone, bt32BE},
        {"utf-16 le mark before a letter", {0xFF, 0xFE, 0x41, 0x00}, kNone, bt16LE},
        {"utf-16 le mark alone", {0xFF, 0xFE}, kNone, bt16LE},
        {"utf-16 le mark and one zero is too short for utf-32", {0xFF, 0xFE, 0x00}, kNone, bt16LE},
        {"utf-16 be mark", {0xFE, 0xFF, 0x30, 0x42}, kNone, bt16BE},
        {"utf-8 mark alone", {0xEF, 0xBB, 0xBF}, kNone, btUTF8},
        {"utf-8 mark before text", {0xEF, 0xBB, 0xBF, 0x5B}, kNone, btUTF8},
        {"utf-8 mark cut short", {0xEF, 0xBB}, kNone, btNone},
        {"utf-32 be mark cut short", {0x00, 0x00, 0xFE}, kNone, btNone},
        {"a mark after the first byte", {0x41, 0xEF, 0xBB, 0xBF}, kNone, btNone},
        {"utf-8 mark ignored", {0xEF, 0xBB, 0xBF}, Ignoring(ieBOM), btNone},
        {"utf-32 le mark ignored", {0xFF, 0xFE, 0x00, 0x00}, Ignoring(ieBOM), btNone},
        {"the other switches leave marks alone", {0xFF, 0xFE}, TIgnoreEncodes {0x2F}, bt16LE},
    };
    for (const MarkCase& c : cases) {
        // All rows share the same assertion line, so the row's name in the trace is what tells
        // which one failed.
        SCOPED_TRACE(c.name);
        // For the empty row data() may be null and the last index is -1, so the function has to
        // compare the index before it touches a byte.
        EXPECT_EQ(BOMCheck(c.bytes.data(), LastIndex(c.bytes), c.ignore), c.expected);
    }
}

// ---- IsJIS -------------------------------------------------------------

struct JisCase {
    const char* name;
    Bytes bytes;
    TIgnoreEncodes ignore;
    bool expected;
};

// An escape sequence counts if its last byte is still inside the buffer. A byte of 80 or above
// before it ends the search with false, while an unknown escape does not: in 1B 28 43 1B 28 42 the
// search goes on past 43 and finds the second sequence. After a hit nothing more is read, so a
// later FF does no harm.
TEST(IsJIS, NeedsAWholeEscapeSequenceAfterSevenBitBytesOnly)
{
    const Bytes sixteen = Text("[LabelPaper]\r\nw=");
    // Four times 16 bytes plus 7 make 71, so whatever is joined on starts at index 71, past the
    // first 64 bytes and on the last byte of an eight-byte word.
    const Bytes seventyTwo = Join({sixteen, sixteen, sixteen, sixteen, Text("width=2")});
    const JisCase cases[] = {
        {"empty buffer", {}, kNone, false},
        {"ascii without escape", Text("[Date]\r\nformat = yyyy"), kNone, false},
        // abc ESC ( B, the sequence ending on the last byte
        {"ascii designation at the very end", {0x61, 0x62, 0x63, 0x1B, 0x28, 0x42}, kNone, true},
        {"jis x 0201 roman", {0x1B, 0x28, 0x4A}, kNone, true},
        {"jis x 0201 katakana", {0x1B, 0x28, 0x49}, kNone, true},
        {"jis c 6226-1978", {0x1B, 0x24, 0x40}, kNone, true},
        {"jis x 0208-1983", {0x1B, 0x24, 0x42}, kNone, true},
        {"jis x 0212-1990", {0x1B, 0x24, 0x28, 0x44}, kNone, true},
        {"jis x 0208-1990", {0x1B, 0x26, 0x40, 0x1B, 0x24, 0x42}, kNone, true},
        {"three-byte sequence cut short", {0x41, 0x1B, 0x28}, kNone, false},
        {"four-byte sequence cut short", {0x1B, 0x24, 0x28}, kNone, false},
        {"six-byte sequence cut short", {0x1B, 0x26, 0x40, 0x1B, 0x24}, kNone, false},
        {"unknown escape, then a known one", {0x1B, 0x28, 0x43, 0x1B, 0x28, 0x42}, kNone, true},
        {"escape byte doubled", {0x1B, 0x1B, 0x24, 0x42}, kNone, true},
        // あ in Shift_JIS, then ESC $ B
        {"a high byte comes first", {0x82, 0xA0, 0x1B, 0x24, 0x42}, kNone, false},
        {"bytes after the sequence are not looked at", {0x1B, 0x24, 0x42, 0xFF}, kNone, true},
        {"sequence after a long ascii run", Join({seventyTwo, {0x1B, 0x24, 0x42}}), kNone, true},
        {"high byte after a long ascii run hides a sequence",
            Join({seventyTwo, {0xE3, 0x1B, 0x24, 0x42}}), kNone, false},
        {"escape at the end of a word, cut short", Join({Text("1234567"), {0x1B, 0x24}}), kNone,
            false},
        {"switched off", {0x1B, 0x24, 0x42}, Ignoring(ieJIS), false},
    };
    for (const JisCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsJIS(c.bytes.data(), LastIndex(c.bytes), c.ignore), c.expected);
    }
}

// ---- The four evidence-counting tests ------------------------------------

using CountingTest = bool (*)(const std::uint8_t*, int, int&, TIgnoreEncodes);

// One row for a counting test, run with nothing ignored and a count that starts at zero.
struct CountCase {
    const char* name;
    Bytes bytes;
    bool expected;
    // The count is checked for rows that answer false too, because evidence gathered before the
    // bad byte stays in it and CheckEncoding weighs it.
    int expectedCount;
};

// Takes the function under test as a pointer, so the four encodings share one loop and differ only
// in their tables.
void ExpectCounts(CountingTest test, std::initializer_list<CountCase> cases)
{
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The tests add to the count they are given, so every row needs a fresh zero.
        int count = 0;
        EXPECT_EQ(test(c.bytes.data(), LastIndex(c.bytes), count, kNone), c.expected);
        EXPECT_EQ(count, c.expectedCount);
    }
}

// This is 23 bytes long. A two-byte character joined after it occupies indexes 23 and 24 and so
// straddles an eight-byte boundary; after two copies, a three-byte character occupies 46 to 48 and
// straddles the next but two.
const Bytes kLongAscii = Text("font_name = MS Gothic\r\n");

// A whole two-byte character adds 2; ASCII and half-width katakana are valid but add nothing, as
// they are one byte each. A lead byte with no byte after it is accepted without being counted,
// since the text may simply have been cut there. In 82 A0 82 A2 FF 82 A4 two characters make 4, FF
// fails the test, and the last pair is never added.
TEST(IsSJIS, CountsTwoByteCharacters)
{
    ExpectCounts(IsSJIS,
        {
            {"empty buffer", {}, true, 0},
            {"ascii only", Text("width = 210"), true, 0},
            // 賞味 (8F DC 96 A1)
            {"two kanji", {0x8F, 0xDC, 0x96, 0xA1}, true, 4},
            {"trail bytes at the ends of both ranges",
                {0x81, 0x40, 0x9F, 0x7E, 0xE0, 0x80, 0xFC, 0xFC}, true, 8},
            // ｱｲｳ
            {"half-width katakana count nothing", {0xB1, 0xB2, 0xB3}, true, 0},
            {"half-width kana at the end", Join({kLongAscii, {0xDF}}), true, 0},
            {"lead byte as the last byte", {0x41, 0x82}, true, 0},
            {"lead byte last after a long ascii run", Join({kLongAscii, {0x96, 0xA1, 0xE0}}), true,
                2},
            {"kanji after a long ascii run",
                Join({kLongAscii, kLongAscii, {0x96, 0xA1}, kLongAscii}), true, 2},
            {"trail byte 7F", {0x81, 0x7F}, false, 0},
            {"trail byte FD", {0x81, 0xFD}, false, 0},
            {"trail byte below 40", {0x81, 0x3F}, false, 0},
            {"80 at a character start", {0x80}, false, 0},
            {"A0 at a character start", {0xA0}, false, 0},
            {"FD at a character start", {0xFD}, false, 0},
            {"FE at a character start", {0x41, 0xFE}, false, 0},
            {"FF at a character start", {0xFF}, false, 0},
            {"count kept up to the failure", {0x82, 0xA0, 0x82, 0xA2, 0xFF, 0x82, 0xA4}, false, 4},
        });
}

// A plain pair and 8E with its katakana byte add 2, and 8F with two trail bytes adds 3. A
// character cut off by the end is accepted uncounted as long as the bytes present are valid: 8F A1
// passes but 8F 41 fails. B1 B2 B3 gives one pair worth 2 and a left-over lead. In the last row A4
// A2 and 8F A1 A1 add up to 5 before 90 fails the test.
TEST(IsEUC, CountsTwoAndThreeByteCharacters)
{
    ExpectCounts(IsEUC,
        {
            {"empty buffer", {}, true, 0},
            // 賞味 (BE DE CC A3)
            {"two kanji", {0xBE, 0xDE, 0xCC, 0xA3}, true, 4},
            {"trail bytes at the ends of the range", {0xA1, 0xA1, 0xFE, 0xFE}, true, 4},
            // ｱ
            {"half-width katakana after 8E", {0x8E, 0xB1}, true, 2},
            {"8E with a trail above DF", {0x8E, 0xE0}, false, 0},
            {"jis x 0212 character", {0x8F, 0xB0, 0xA1}, true, 3},
            {"8F A1 at the very end", {0x41, 0x8F, 0xA1}, true, 0},
            {"8F as the last byte", {0x8F}, true, 0},
            {"8F then a bad byte at the end", {0x8F, 0x41}, false, 0},
            {"8F with a bad third byte", {0x8F, 0xA1, 0xA0}, false, 0},
            {"shift_jis katakana: a pair and a lead left over", {0xB1, 0xB2, 0xB3}, true, 2},
            {"kanji after a long ascii run",
                Join({kLongAscii, kLongAscii, {0xCC, 0xA3}, kLongAscii}), true, 2},
            {"trail byte below A1", {0xB0, 0x41}, false, 0},
            {"trail byte FF", {0xB0, 0xFF}, false, 0},
            {"80 at a character start", {0x80}, false, 0},
            {"8D at a character start", {0x8D}, false, 0},
            {"90 at a character start", {0x90}, false, 0},
            {"A0 at a character start", {0xA0}, false, 0},
            {"FF at a character start", {0xFF}, false, 0},
            {"count kept up to the failure", {0xA4, 0xA2, 0x8F, 0xA1, 0xA1, 0x90}, false, 5},
        });
}

// Bytes are judged by their lead and continuation ranges alone, which is why over-long forms and
// surrogates pass: C0 80, ED A0 80 and F5 80 80 80 count 2 + 3 + 4 = 9. The end of the buffer is
// treated more strictly than in the other tests: a lead as the very last byte passes uncounted,
// but a lead with some of its continuations, such as E3 81, fails.
TEST(IsUTF8, CountsMultiByteCharacters)
{
    ExpectCounts(IsUTF8,
        {
            {"empty buffer", {}, true, 0},
            // あ
            {"hiragana", {0xE3, 0x81, 0x82}, true, 3},
            // é あ 😀
            {"two, three and four bytes", {0xC3, 0xA9, 0xE3, 0x81, 0x82, 0xF0, 0x9F, 0x98, 0x80},
                true, 9},
            {"over-long forms, surrogates and F5 pass",
                {0xC0, 0x80, 0xED, 0xA0, 0x80, 0xF5, 0x80, 0x80, 0x80}, true, 9},
            {"the bytes of a mark are one character", {0xEF, 0xBB, 0xBF}, true, 3},
            {"three-byte lead as the last byte", {0x41, 0xE3}, true, 0},
            {"three-byte lead and one continuation at the end", {0xE3, 0x81}, false, 0},
            {"a cut character after a whole one", {0xC3, 0xA9, 0xF0, 0x9F, 0x98}, false, 2},
            {"continuation byte at a character start", {0x80}, false, 0},
            {"F8 at a character start", {0xF8}, false, 0},
            {"FF at a character start", {0x41, 0xFF}, false, 0},
            {"ascii in place of a continuation", {0xE3, 0x41, 0x82}, false, 0},
            {"kanji after a long ascii run",
                Join({kLongAscii, kLongAscii, {0xE8, 0xB3, 0x9E}, kLongAscii}), true, 3},
        });
}

// The plus sign that opens a sequence and each base64 byte after it add 2, while the closing
// hyphen adds nothing: in a+ZeVnLIqe- that is nine bytes, so 18. Only a hyphen or the end of the
// buffer may end a sequence. In 1+1=2 the bytes + and 1 add 4, then the equals sign fails the test
// and the 4 stays in the count.
TEST(IsUTF7, CountsTwoForEveryByteOfAShiftSequence)
{
    ExpectCounts(IsUTF7,
        {
            {"empty buffer", {}, true, 0},
            {"directly encoded text", Text("Hi, you. (1/2): 'ok'?"), true, 0},
            {"controls and DEL outside a sequence", {0x09, 0x0A, 0x0D, 0x1B, 0x7F}, true, 0},
            // a and three kanji
            {"closed shift sequence", Text("a+ZeVnLIqe-"), true, 18},
            {"sequence open at the end", Text("a+ZeV"), true, 8},
            {"+- stands for a plus sign", Text("+-"), true, 2},
            {"a plus sign inside a sequence is base64", Text("+A+/-"), true, 8},
            {"hyphen outside a sequence", Text("a-b"), true, 0},
            {"equals sign after a sequence", Text("1+1=2"), false, 4},
            {"space inside a sequence", Text("+ZeV x"), false, 8},
            {"line break inside a sequence", Text("+MEI\n"), false, 8},
            {"opening bracket", Text("[LabelPaper]"), false, 0},
            {"tilde", Text("~"), false, 0},
            {"backslash", Text("\\"), false, 0},
            {"at sign", Text("a@b"), false, 0},
            {"high byte", {0x41, 0xC3, 0xA9}, false, 0},
        });
}

// ---- What all four share: adding, saturating, switching off --------------

struct Gain {
    const char* name;
    CountingTest test;
    // The value serves in two ways: handed to Ignoring(), and as a bit position when the mask of
    // the other switches is built.
    TIgnoreEncode off;
    Bytes bytes;
    // What one call adds to the count when nothing saturates.
    int gain;
};

// One valid sample for each counting test, each with a different gain, so a mix-up between the
// functions would show in the numbers. For +AAA- the four bytes before the hyphen add 2 each,
// which makes 8.
std::vector<Gain> OneCharacterEach()
{
    return {
        {"sjis", IsSJIS, ieSJIS, {0x96, 0xA1}, 2},
        {"euc", IsEUC, ieEUC, {0x8F, 0xB0, 0xA1}, 3},
        {"utf-8", IsUTF8, ieUTF8, {0xF0, 0x9F, 0x98, 0x80}, 4},
        {"utf-7", IsUTF7, ieUTF7, Text("+AAA-"), 8},
    };
}

// The count is a running total owned by the caller: a test adds to it, and at the top it stays at
// INT_MAX instead of wrapping.
TEST(EvidenceCount, IsAddedToAndStopsAtIntMax)
{
    // A negative start shows that nothing is clamped at zero: -10 and a gain of 2 give -8. From
    // INT_MAX - 1 even the smallest gain of 2 would overflow, and from INT_MAX the count must not
    // move.
    const std::array<int, 4> starts = {-10, 100, INT_MAX - 1, INT_MAX};
    for (const Gain& g : OneCharacterEach()) {
        SCOPED_TRACE(g.name);
        for (int start : starts) {
            int count = start;
            EXPECT_TRUE(g.test(g.bytes.data(), LastIndex(g.bytes), count, kNone));
            // The sum is formed in a wider type because in int it would overflow for the last two
            // starts, which is undefined behavior.
            const long long expected = static_cast<long long>(start) + g.gain;
            EXPECT_EQ(count, expected > INT_MAX ? INT_MAX : expected) << "from " << start;
        }
    }
}

TEST(EvidenceCount, SwitchedOffTestAnswersFalseAndCountsNothing)
{
    for (const Gain& g : OneCharacterEach()) {
        SCOPED_TRACE(g.name);
        // A start other than zero tells a count that was left alone from one that was reset.
        int count = 7;
        EXPECT_FALSE(g.test(g.bytes.data(), LastIndex(g.bytes), count, Ignoring(g.off)));
        EXPECT_EQ(count, 7);

        // Sets all six switches except the test's own; for a switch at bit 1 the mask is 0x3D. The
        // cast is needed because the arithmetic yields an unsigned int, which braces would refuse
        // to narrow.
        const TIgnoreEncodes allOthers {static_cast<std::uint8_t>(0x3F & ~(1u << g.off))};
        EXPECT_TRUE(g.test(g.bytes.data(), LastIndex(g.bytes), count, allOthers));
        // The count still holds 7 from the switched-off call, so the gain comes on top of it.
        EXPECT_EQ(count, 7 + g.gain);
    }
}

// The two values around the boundary and both ends of the byte range; control characters and DEL
// count as ASCII.
TEST(IsASCII, SplitsAt7F)
{
    EXPECT_TRUE(IsASCII(0x00));
    EXPECT_TRUE(IsASCII(0x7F));
    EXPECT_FALSE(IsASCII(0x80));
    EXPECT_FALSE(IsASCII(0xFF));
}

// ---- CheckEncoding ---------------------------------------------------------

struct DecisionCase {
    const char* name;
    Bytes bytes;
    TIgnoreEncodes ignore;
    int expected;
};

// Plain ASCII adds nothing to any count, and the opening bracket makes the UTF-7 test fail, so the
// greatest count is a tie at zero and no encoding is chosen.
const Bytes kAsciiDefinition = Text("[LabelPaper]\r\n"
                                    "font_name = MS Gothic\r\n"
                                    "width = 210\r\n"
                                    "height = 297\r\n");

// A mark decides first, then a JIS escape, and only then do the counts matter. The greatest count
// must belong to one test alone and that test must have answered true; otherwise the result is
// etUndecided, with no falling back to the runner-up.
TEST(CheckEncoding, DecidesByMarkThenEscapeThenGreatestCount)
{
    // E0 A1 is a valid pair in both Shift_JIS and EUC-JP, so each counts 2 and neither wins until
    // the other is ignored. The hiragana row is close as well: Shift_JIS reads E3 81, 82 E3, 81 84
    // and E3 81 as four characters and leaves 86 as a lead at the end, so it holds 8 against 9,
    // and it wins once UTF-8 is ignored.
    const DecisionCase cases[] = {
        {"empty buffer", {}, kNone, etUndecided},
        {"ascii definition file", kAsciiDefinition, kNone, etUndecided},
        {"utf-32 le mark", {0xFF, 0xFE, 0x00, 0x00}, kNone, et32LE},
        {"utf-32 be mark", {0x00, 0x00, 0xFE, 0xFF}, kNone, et32BE},
        {"utf-16 le mark", {0xFF, 0xFE, 0x41, 0x00}, kNone, et16LE},
        {"utf-16 be mark", {0xFE, 0xFF, 0x00, 0x41}, kNone, et16BE},
        {"utf-8 mark alone", {0xEF, 0xBB, 0xBF}, kNone, etUTF8BOM},
        {"a mark decides before any invalid byte", {0xEF, 0xBB, 0xBF, 0xFF}, kNone, etUTF8BOM},
        // EF BB counts 2 for both Shift_JIS and EUC-JP
        {"half a utf-8 mark", {0xEF, 0xBB}, kNone, etUndecided},
        // sjis 2 (EF BB), euc 2 (EF BB), utf-8 3
        {"utf-8 mark ignored reads as a character", {0xEF, 0xBB, 0xBF}, Ignoring(ieBOM), etUTF8},
        {"jis escape at the very end", {0x61, 0x62, 0x63, 0x1B, 0x28, 0x42}, kNone, etJIS},
        // ESC $ B 賞 ESC ( B, then 賞 in Shift_JIS which is never looked at
        {"jis wins over later multi-byte evidence",
            {0x1B, 0x24, 0x42, 0x3E, 0x5E, 0x1B, 0x28, 0x42, 0x8F, 0xDC}, kNone, etJIS},
        // あ in Shift_JIS, then ESC $ B
        {"a high byte before the escape", {0x82, 0xA0, 0x1B, 0x24, 0x42}, kNone, etSJIS},
        {"jis ignored leaves only ascii", {0x1B, 0x24, 0x42, 0x30, 0x42}, Ignoring(ieJIS),
            etUndecided},
        {"equal greatest counts", {0xE0, 0xA1}, kNone, etUndecided},
        // ｱｲｳ: sjis 0, euc 2
        {"sjis half-width kana read as euc", {0xB1, 0xB2, 0xB3}, kNone, etEUC},
        // sjis 2 (8F B0), euc 3
        {"euc jis x 0212 character", {0x8F, 0xB0, 0xA1}, kNone, etEUC},
        // 賞味期限 in Shift_JIS: euc fails on 8F DC 96 at once
        {"sjis kanji", {0x8F, 0xDC, 0x96, 0xA1, 0x8A, 0xFA, 0x8C, 0xC0}, kNone, etSJIS},
        // あいう in UTF-8: sjis 8, utf-8 9
        {"utf-8 hiragana", {0xE3, 0x81, 0x82, 0xE3, 0x81, 0x84, 0xE3, 0x81, 0x86}, kNone, etUTF8},
        // sjis fails on FF but its 4 is still the greatest count
        {"a failed test with the greatest count", {0x88, 0x9F, 0x88, 0x9F, 0xFF}, kNone,
            etUndecided},
        {"1+1=2", Text("1+1=2"), kNone, etUndecided},
        {"utf-7 letter and three kanji", Text("a+ZeVnLIqe-"), kNone, etUTF7},
        {"sjis ignored lets euc win the tie", {0xE0, 0xA1}, Ignoring(ieSJIS), etEUC},
        {"euc ignored lets sjis win the tie", {0xE0, 0xA1}, Ignoring(ieEUC), etSJIS},
        {"utf-8 ignored", {0xE3, 0x81, 0x82, 0xE3, 0x81, 0x84, 0xE3, 0x81, 0x86}, Ignoring(ieUTF8),
            etSJIS},
        {"utf-7 ignored", Text("a+ZeVnLIqe-"), Ignoring(ieUTF7), etUndecided},
        {"all character tests ignored: sjis", {0x8F, 0xDC, 0x96, 0xA1}, kAllCharacterTests,
            etUndecided},
        {"all character tests ignored: utf-7", Text("a+ZeVnLIqe-"), kAllCharacterTests,
            etUndecided},
        {"all character tests ignored: a mark still decides", {0xFE, 0xFF}, kAllCharacterTests,
            et16BE},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckEncoding(c.bytes.data(), LastIndex(c.bytes), c.ignore), c.expected);
    }
}

// Besides the two extremes, -2 and 10 probe for values just outside the named codes, where an
// unchecked table lookup would go wrong.
TEST(EncodingCodeName, NamesEveryCodeAndFallsBackToUndecided)
{
    // A map keeps the first of two entries with the same key, so a code whose value equals an
    // earlier one would drop out of the check silently.
    const std::map<int, std::string> names
        = {{etUndecided, "etUndecided"}, {etSJIS, "etSJIS"}, {etEUC, "etEUC"}, {etJIS, "etJIS"},
            {et16LE, "et16LE"}, {et16BE, "et16BE"}, {etUTF8, "etUTF8"}, {etUTF8BOM, "etUTF8BOM"},
            {et32LE, "et32LE"}, {et32BE, "et32BE"}, {etUTF7, "etUTF7"}, {-2, "etUndecided"},
            {10, "etUndecided"}, {INT_MIN, "etUndecided"}, {INT_MAX, "etUndecided"}};
    for (const auto& [code, name] : names)
        EXPECT_EQ(EncodingCodeName(code), name) << code;
}

// ---- Stream form -----------------------------------------------------------

std::istringstream StreamOf(const Bytes& bytes)
{
    // Built from a pair of iterators and not from a C string, so zero bytes, as in FF FE 00 00,
    // reach the stream.
    return std::istringstream(std::string(bytes.begin(), bytes.end()));
}

struct StreamCase {
    const char* name;
    Bytes bytes;
    // The largest number of bytes to examine; zero or a negative value means no limit.
    int maxBytes;
    TIgnoreEncodes ignore;
    int expected;
    // Shows how many bytes were consumed. tellg() returns -1 on a stream in a failed state, so
    // matching this also means the stream was left usable.
    std::streamoff positionAfter;
};

// The limit changes what the bytes mean and not just how many are read: with 4 bytes FF FE 00 00
// is a UTF-32 mark, with 2 it is a UTF-16 mark.
TEST(CheckEncodingStream, ExaminesTheFirstBytesFromTheStart)
{
    const Bytes utf32Mark = {0xFF, 0xFE, 0x00, 0x00};
    const StreamCase cases[] = {
        {"largest number 0 examines everything", utf32Mark, 0, kNone, et32LE, 4},
        {"negative largest number examines everything", utf32Mark, -5, kNone, et32LE, 4},
        {"largest number beyond the end examines everything", utf32Mark, 100, kNone, et32LE, 4},
        {"largest number equal to the size", utf32Mark, 4, kNone, et32LE, 4},
        {"two bytes of a utf-32 mark are a utf-16 mark", utf32Mark, 2, kNone, et16LE, 2},
        {"ignore set passed on", {0xEF, 0xBB, 0xBF}, 0, Ignoring(ieBOM), etUTF8, 3},
        // The Shift_JIS kanji lies past the first 12 bytes.
        {"bytes past the largest number are not read", Join({Text("width = 210\n"), {0x8F, 0xDC}}),
            12, kNone, etUndecided, 12},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream stream = StreamOf(c.bytes);
        stream.seekg(1); // the stream's own position must not matter
        EXPECT_EQ(CheckEncoding(stream, c.maxBytes, c.ignore), c.expected);
        EXPECT_EQ(stream.tellg(), c.positionAfter);
    }
}

TEST(CheckEncodingStream, StreamReadToTheEndIsReadAgain)
{
    std::istringstream stream = StreamOf({0xFE, 0xFF, 0x30, 0x42});
    // Skipping ten of four bytes runs into the end and sets eofbit. A read on a stream in that
    // state fails, so CheckEncoding has to get rid of it before it reads.
    stream.ignore(10);
    ASSERT_TRUE(stream.eof());
    EXPECT_EQ(CheckEncoding(stream, 0), et16BE);
}

// Tried without and with a limit, since a limit above the size must not be taken for a short read.
TEST(CheckEncodingStream, EmptyStreamIsUndecided)
{
    std::istringstream stream;
    EXPECT_EQ(CheckEncoding(stream, 0), etUndecided);
    EXPECT_EQ(CheckEncoding(stream, 10), etUndecided);
}

// Claims a size it cannot deliver, like a file truncated while read, or
// cannot seek at all, like a pipe.
class ShortBuffer : public std::streambuf {
public:
    ShortBuffer(std::string bytes, std::streamoff claimedSize, bool seekable)
        : m_bytes(std::move(bytes))
        , m_claimedSize(claimedSize)
        , m_seekable(seekable)
    {
        // The get area points straight into m_bytes, so the string has to be in place first and
        // must not change afterwards. With no underflow() defined here, the base class reports the
        // end once these bytes are used up.
        setg(m_bytes.data(), m_bytes.data(), m_bytes.data() + m_bytes.size());
    }

protected:
    // Seeking from the end starts at the claimed size, which is how the stream comes to believe in
    // bytes that are not there.
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override
    {
        // A position of -1 is how a stream buffer reports that a seek failed.
        if (!m_seekable)
            return pos_type(off_type(-1));
        const off_type base = dir == std::ios_base::beg ? 0
            : dir == std::ios_base::end                 ? m_claimedSize
                                                        : gptr() - eback();
        return seekpos(base + offset, std::ios_base::in);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode) override
    {
        if (!m_seekable)
            return pos_type(off_type(-1));
        // The read pointer cannot go beyond the real bytes, but the requested position is returned
        // unchanged. With four bytes and a claimed size of 10, a seek to the end reports 10 while
        // the pointer stops at 4.
        const off_type at = std::min<off_type>(position, static_cast<off_type>(m_bytes.size()));
        setg(eback(), eback() + at, egptr());
        return position;
    }

private:
    std::string m_bytes;
    std::streamoff m_claimedSize;
    bool m_seekable;
};

// The stream is read in blocks of 64 KiB; what decides lies past the first.
TEST(CheckEncodingStream, LongStreamsAnswerAsOneBuffer)
{
    // Has to match the block size the stream form reads with, or the cases below no longer
    // straddle a block boundary.
    constexpr std::size_t kBlock = 65536;
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Bytes sjisKanji = {0x93, 0xFA};       // 日
    const Bytes utf8Kanji = {0xE6, 0x97, 0xA5}; // 日
    const Bytes jisEscape = {0x1B, 0x24, 0x42};
    // With kBlock - 1 letters in front, the first byte of the character is index 65535, the last
    // of the first block, and the next one opens the second block. The UTF-8 case uses one letter
    // fewer, so two of its three bytes fall in the first block.
    const Case cases[] = {
        {"Shift_JIS character across the block boundary",
            Join({Bytes(kBlock - 1, 'a'), sjisKanji, Bytes(10, 'b')})},
        {"UTF-8 character across the block boundary",
            Join({Bytes(kBlock - 2, 'a'), utf8Kanji, Bytes(3, 'b')})},
        {"escape sequence across the block boundary",
            Join({Bytes(kBlock - 1, 'a'), jisEscape, Bytes(3, 'b')})},
        {"invalid byte three blocks in", Join({Bytes(3 * kBlock, 'a'), Bytes {0xFF}})},
        {"lead byte at the very end", Join({Bytes(2 * kBlock, 'a'), Bytes {0xE6}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream stream(std::string(c.bytes.begin(), c.bytes.end()));
        // No expected value is listed: the stream must match the single buffer, and the buffer
        // must match the reference, so the stream is tied to the reference as well.
        EXPECT_EQ(CheckEncoding(stream, 0), CheckEncoding(c.bytes.data(), LastIndex(c.bytes)));
        EXPECT_EQ(CheckEncoding(c.bytes.data(), LastIndex(c.bytes)),
            reference::CheckEncoding(c.bytes.data(), LastIndex(c.bytes), kNone));
    }
}

// The buffer claims 10 bytes and delivers four. Answering from those four would pass off a partial
// read as a full one, so an exception is required.
TEST(CheckEncodingStream, ShortReadThrows)
{
    ShortBuffer buffer("abcd", 10, true);
    std::istream stream(&buffer);
    EXPECT_THROW(CheckEncoding(stream, 0), std::ios_base::failure);
}

// The bytes are a UTF-16 LE mark, so any answer but etUndecided would show that they had been
// examined in spite of the failed seek.
TEST(CheckEncodingStream, UnseekableStreamCountsAsEmpty)
{
    ShortBuffer buffer(std::string("\xFF\xFE", 2), 2, false);
    std::istream stream(&buffer);
    EXPECT_EQ(CheckEncoding(stream, 0), etUndecided);
    // get() returns the end-of-file value on a stream in a failed state, so reading FF here also
    // shows that the failed seek left no error behind.
    EXPECT_EQ(stream.get(), 0xFF) << "nothing was read";
}

// ---- Agreement with the reference over random buffers ---------------------

// A small generator of its own, so the buffers are the same on every
// standard library.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    {
    }
    // Gives 0 to bound - 1. The bound must not be zero, as it is used as a divisor.
    std::uint32_t Below(std::uint32_t bound)
    {
        // Unsigned arithmetic wraps modulo 2^64 by definition, so the sequence is the same on
        // every platform.
        m_state = m_state * 6364136223846793005u + 1442695040888963407u;
        // The low bits of a generator of this kind repeat after short periods, so only the upper
        // 31 bits are used.
        return static_cast<std::uint32_t>(m_state >> 33) % bound;
    }
    // Both ends are included: Between(0xA1, 0xDF) draws from 63 values, 0 to 62, and adds the
    // lowest.
    std::uint8_t Between(int low, int high)
    {
        return static_cast<std::uint8_t>(low + Below(high - low + 1));
    }
    bool OneIn(std::uint32_t n) { return Below(n) == 0; }

private:
    // Every draw advances this, so adding, removing or reordering a draw anywhere changes all the
    // buffers that follow in the run.
    std::uint64_t m_state;
};

// Builds buffers from pieces that drive the tests into their interesting
// corners: characters of each encoding (some with a bad byte), escape
// sequences whole or cut, shift sequences, marks, and ASCII runs long
// enough to cross the word-at-a-time paths. Each buffer draws from a few
// kinds of piece only, so that some of them stay valid in one encoding
// to the end.
class BufferMaker {
public:
    explicit BufferMaker(Random& random)
        : m_random(random)
    {
    }

    // Picks the allowed kinds of piece, may put a mark in front, appends pieces until a random
    // length is reached and sometimes cuts the result. The last piece may overshoot the length,
    // and a length of 0 leaves just the mark, if there is one.
    Bytes Make()
    {
        Bytes bytes;
        std::uint32_t kinds = 0;
        // Makes one to three draws into a bit set; the same kind may come up twice, so a buffer
        // can end up with fewer kinds than draws. At least one bit is set, which the loop below
        // relies on to finish.
        for (std::uint32_t i = 0, count = 1 + m_random.Below(3); i < count; ++i)
            kinds |= 1u << m_random.Below(kKindCount);
        // Decided once for the whole buffer, because a single bracket or tilde anywhere makes the
        // UTF-7 test fail and etUTF7 would hardly ever come up.
        const bool utf7Safe = m_random.OneIn(2);
        if (m_random.OneIn(6))
            AddMarkOrItsStart(bytes);
        const std::size_t length = m_random.Below(300);
        while (bytes.size() < length) {
            const int kind = static_cast<int>(m_random.Below(kKindCount));
            // A kind outside the set is skipped and drawn again, which leaves the chosen kinds
            // equally likely.
            if (kinds & (1u << kind))
                AddPiece(kind, utf7Safe, bytes);
        }
        // One buffer in three is cut at a random point, from nothing up to its full size, so that
        // characters and sequences are also broken off by the end.
        if (m_random.OneIn(3))
            bytes.resize(m_random.Below(static_cast<std::uint32_t>(bytes.size()) + 1));
        return bytes;
    }

private:
    // Covers cases 0 to 7 of AddPiece and its default. A new kind needs a case there and a higher
    // number here, or it is never drawn.
    static constexpr int kKindCount = 9;

    void AddPiece(int kind, bool utf7Safe, Bytes& bytes)
    {
        switch (kind) {
        case 0:
            return AddAscii(utf7Safe, bytes);
        case 1:
            return AddSjis(bytes);
        case 2:
            return AddEuc(bytes);
        case 3:
            return AddUtf8(bytes);
        case 4:
            return AddEscape(bytes);
        case 5:
            return AddShiftSequence(bytes);
        case 6:
            return bytes.push_back(m_random.Between(0xA1, 0xDF)); // half-width kana
        case 7:
            return bytes.push_back(m_random.Between(0x80, 0xFF));
        default:
            return bytes.push_back(m_random.Between(0x00, 0xFF));
        }
    }

    // Swaps about one byte in 25 for a random one, which may happen to equal the good byte. That
    // is rare enough for many buffers to stay valid and common enough to exercise failures in the
    // middle of a text.
    std::uint8_t Maybe(std::uint8_t good)
    {
        return m_random.OneIn(25) ? m_random.Between(0x00, 0xFF) : good;
    }

    void AddAscii(bool utf7Safe, Bytes& bytes)
    {
        static constexpr std::string_view kDefinition
            = "[LabelString0]\r\ncaption = {width=210} ~font_name\t";
        static constexpr std::string_view kDirect = "Label paper, 210 (mm). Is it ok?\r\n";
        // kDirect holds only characters the UTF-7 test accepts outside a shift sequence;
        // kDefinition has brackets, braces and a tilde, which it rejects.
        const std::string_view from = utf7Safe ? kDirect : kDefinition;
        // Three runs in four have at most 7 characters; the others have up to 47, long enough to
        // fill several eight-byte words. A run of 0 adds nothing, and the loop in Make simply
        // draws again.
        const std::uint32_t run = m_random.Below(m_random.OneIn(4) ? 48 : 8);
        for (std::uint32_t i = 0; i < run; ++i)
            bytes.push_back(static_cast<std::uint8_t>(from[m_random.Below(from.size())]));
    }

    // Lead bytes come from both halves of the Shift_JIS range, and a third of the trail bytes from
    // 40 to 7E, where they look like ASCII to the other tests.
    void AddSjis(Bytes& bytes)
    {
        bytes.push_back(
            Maybe(m_random.OneIn(2) ? m_random.Between(0x81, 0x9F) : m_random.Between(0xE0, 0xFC)));
        bytes.push_back(
            Maybe(m_random.OneIn(3) ? m_random.Between(0x40, 0x7E) : m_random.Between(0x80, 0xFC)));
    }

    void AddEuc(Bytes& bytes)
    {
        // Half of the draws give a plain pair, a quarter each the 8E and 8F forms. The prefixes 8E
        // and 8F are not passed through Maybe, so damage there falls on the trail bytes.
        switch (m_random.Below(4)) {
        case 0:
            bytes.push_back(0x8E);
            bytes.push_back(Maybe(m_random.Between(0xA1, 0xDF)));
            return;
        case 1:
            bytes.push_back(0x8F);
            bytes.push_back(Maybe(m_random.Between(0xA1, 0xFE)));
            bytes.push_back(Maybe(m_random.Between(0xA1, 0xFE)));
            return;
        default:
            bytes.push_back(Maybe(m_random.Between(0xA1, 0xFE)));
            bytes.push_back(Maybe(m_random.Between(0xA1, 0xFE)));
        }
    }

    void AddUtf8(Bytes& bytes)
    {
        // The last row: bytes that lead nothing, given three followers anyway.
        static constexpr std::array<std::array<int, 2>, 4> kLeads
            = {{{0xC0, 0xDF}, {0xE0, 0xEF}, {0xF0, 0xF7}, {0xF8, 0xFF}}};
        // Row 3 is possible in one draw out of ten and then comes up one time in four, so about
        // one character in 40 starts with an invalid lead.
        const std::uint32_t row = m_random.Below(m_random.OneIn(10) ? 4 : 3);
        // Rows 0 to 2 need one, two and three continuation bytes, which is the row number plus
        // one.
        const std::uint32_t followers = row == 3 ? 3 : row + 1;
        bytes.push_back(Maybe(m_random.Between(kLeads[row][0], kLeads[row][1])));
        for (std::uint32_t i = 0; i < followers; ++i)
            bytes.push_back(Maybe(m_random.Between(0x80, 0xBF)));
    }

    void AddEscape(Bytes& bytes)
    {
        // The last entry, 1B 28 43, is no known designation, so the search has to go on past it.
        static const std::array<Bytes, 8> kEscapes = {{{0x1B, 0x28, 0x42}, {0x1B, 0x28, 0x4A},
            {0x1B, 0x28, 0x49}, {0x1B, 0x24, 0x40}, {0x1B, 0x24, 0x42}, {0x1B, 0x24, 0x28, 0x44},
            {0x1B, 0x26, 0x40, 0x1B, 0x24, 0x42}, {0x1B, 0x28, 0x43}}};
        const Bytes& escape = kEscapes[m_random.Below(kEscapes.size())];
        // One sequence in three keeps a random number of its bytes, at least the escape byte and
        // possibly all of them.
        const std::size_t kept
            = m_random.OneIn(3) ? 1 + m_random.Below(escape.size()) : escape.size();
        bytes.insert(bytes.end(), escape.begin(), escape.begin() + kept);
    }

    void AddShiftSequence(Bytes& bytes)
    {
        static constexpr std::string_view kBase64
            = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        bytes.push_back('+');
        // A run of 0 followed by the hyphen gives +-, the UTF-7 form of a plain plus sign.
        const std::uint32_t run = m_random.Below(20);
        for (std::uint32_t i = 0; i < run; ++i)
            bytes.push_back(static_cast<std::uint8_t>(kBase64[m_random.Below(kBase64.size())]));
        // One sequence in four is left open, so the next piece or the end of the buffer has to be
        // read as part of it. Of the rest, one in eight ends with a space instead of a hyphen,
        // which the UTF-7 test rejects.
        if (!m_random.OneIn(4))
            bytes.push_back(m_random.OneIn(8) ? Maybe(' ') : '-');
    }

    void AddMarkOrItsStart(Bytes& bytes)
    {
        static const std::array<Bytes, 5> kMarks = {{{0xFF, 0xFE, 0x00, 0x00},
            {0x00, 0x00, 0xFE, 0xFF}, {0xFF, 0xFE}, {0xFE, 0xFF}, {0xEF, 0xBB, 0xBF}}};
        const Bytes& mark = kMarks[m_random.Below(kMarks.size())];
        // Keeps at least one byte. A shortened mark can be another mark: FF FE 00 00 cut to two
        // bytes is the UTF-16 LE one.
        const std::size_t kept = 1 + m_random.Below(mark.size());
        bytes.insert(bytes.end(), mark.begin(), mark.begin() + kept);
    }

    // Held by reference because the test draws from the same generator between buffers; it must
    // outlive the maker.
    Random& m_random;
};

struct Outcome {
    bool answer;
    int count;
    // Lets one ASSERT_EQ compare the answer and the count together.
    bool operator==(const Outcome&) const = default;
};

// Runs each function and its counterpart in the reference namespace on the same bytes. The ASSERT
// macros return from this helper alone, so a caller that loops has to look at HasFatalFailure() to
// stop.
void ExpectSameAsReference(const Bytes& given, TIgnoreEncodes ignore, int start)
{
    const Bytes bytes(given); // without spare capacity
    const std::uint8_t* data = bytes.data();
    const int last = LastIndex(bytes);
    // Each run gets its own count from the same start, so neither side sees what the other has
    // added.
    const auto run = [&](CountingTest test) {
        int count = start;
        const bool answer = test(data, last, count, ignore);
        return Outcome {answer, count};
    };
    ASSERT_EQ(BOMCheck(data, last, ignore), reference::BOMCheck(data, last, ignore));
    ASSERT_EQ(IsJIS(data, last, ignore), reference::IsJIS(data, last, ignore));
    ASSERT_EQ(run(IsSJIS), run(reference::IsSJIS));
    ASSERT_EQ(run(IsEUC), run(reference::IsEUC));
    ASSERT_EQ(run(IsUTF8), run(reference::IsUTF8));
    ASSERT_EQ(run(IsUTF7), run(reference::IsUTF7));
    ASSERT_EQ(CheckEncoding(data, last, ignore), reference::CheckEncoding(data, last, ignore));
}

// The same bytes fed in pieces: cut inside characters, escape sequences and
// the 64-byte blocks, and after every single byte.
void ExpectPiecesAgree(const Bytes& bytes, TIgnoreEncodes ignore)
{
    const int expected = reference::CheckEncoding(bytes.data(), LastIndex(bytes), ignore);
    // One byte at a time cuts every character. Pieces of 63 and 65 shift against the 64-byte
    // blocks by one more byte each time, and 200 holds whole blocks with a remainder.
    for (std::size_t piece : {1, 2, 3, 5, 63, 64, 65, 200}) {
        // A detector carries its state from piece to piece, so each piece size needs a new one.
        EncodingDetector detector(ignore);
        // Feeding stops as soon as the detector says it has decided, and Finish must still agree
        // with the reference, which saw the whole buffer. The last piece is cut to what is left:
        // 130 bytes in pieces of 64 go in as 64, 64 and 2. An empty buffer is never fed at all.
        for (std::size_t at = 0; at < bytes.size() && !detector.Decided(); at += piece)
            detector.Feed(bytes.data() + at, std::min(piece, bytes.size() - at));
        ASSERT_EQ(detector.Finish(), expected) << "in pieces of " << piece;
    }
}

std::string Hex(const Bytes& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (std::uint8_t byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
        hex += ' ';
    }
    return hex;
}

TEST(ReferenceAgreement, RandomBuffersUnderEveryIgnoreSet)
{
    // The seed is fixed so that a failing buffer comes up again on the next run.
    Random random(20240611);
    BufferMaker maker(random);
    // Tallies the answers given with nothing ignored, for the check on coverage at the end.
    std::map<int, int> answersSeen;
    // Zero stands twice so that half of the runs start from it. From 300 below the maximum, 151
    // bytes of a shift sequence already count 302, so the limit is reached inside the buffer and
    // not just at its start.
    std::array<int, 4> nearMaxStarts = {0, 0, INT_MAX - 300, INT_MAX};
    for (int round = 0; round < 4000; ++round) {
        const Bytes bytes = maker.Make();
        SCOPED_TRACE(Hex(bytes));
        // Six switches give 64 sets, and every buffer is tried under all of them.
        for (std::uint8_t bits = 0; bits < 64; ++bits) {
            const int start = nearMaxStarts[random.Below(nearMaxStarts.size())];
            ExpectSameAsReference(bytes, TIgnoreEncodes {bits}, start);
            // Feeding in pieces repeats the work for eight piece sizes, so it is done for the
            // empty set each time and for one in sixteen of the others.
            if (bits == 0 || random.OneIn(16))
                ExpectPiecesAgree(bytes, TIgnoreEncodes {bits});
            // Without this, one disagreement would be followed by a flood of further failures from
            // the remaining rounds.
            if (HasFatalFailure())
                return;
        }
        ++answersSeen[CheckEncoding(bytes.data(), LastIndex(bytes))];
    }
    // The buffers must reach every answer, or the comparison proves little.
    for (int code = etUndecided; code <= etUTF7; ++code)
        EXPECT_GE(answersSeen[code], 10) << EncodingCodeName(code);
}

// The detector takes 64 bytes at a time where it can; every kind of
// character, cut or whole, valid or not, is put on each side of those
// boundaries, alone and in long runs whose pairing carries across them.
TEST(ReferenceAgreement, CharactersAtEveryOffset)
{
    const Bytes payloads[] = {
        {0x8F, 0xDC, 0x96, 0xA1, 0x8A, 0xFA, 0x8C, 0xC0}, // 賞味期限 in Shift_JIS
        {0x82, 0xA0, 0xB1, 0x88, 0x9F, 0x81, 0x40},       // あ ｱ 亜 and an ideographic space
        {0xBE, 0xDE, 0xCC, 0xA3, 0xB4, 0xFC, 0xB8, 0xC2}, // 賞味期限 in EUC-JP
        {0x8E, 0xB1, 0x8F, 0xB0, 0xA1, 0xA4, 0xA2},       // ｱ, a JIS X 0212 kanji, あ in EUC-JP
        {0xE8, 0xB3, 0x9E, 0xE5, 0x91, 0xB3, 0xC3, 0xA9}, // 賞味 é in UTF-8
        {0xF0, 0x9F, 0x98, 0x80, 0x41},                   // 😀A in UTF-8
        {'+', 'Z', 'e', 'V', 'n', 'L', 'I', 'q', 'e', '-'}, // three kanji in UTF-7
        {'+', 'M', 'E', 'I', 'w', 'R', 'A'},                // あい in UTF-7, left open
        {0x1B, 0x24, 0x42, 0x3E, 0x5E, 0x1B, 0x28, 0x42},   // 賞 in ISO-2022-JP
        {'+', 'M', 'E', 'I', ' '},                          // a shift sequence ended by a space
        {'~'},
        {'{'},
        {'\\'},
        {0xF8, 0x80, 0x80, 0x80}, // invalid UTF-8 lead, continued
        {0xFF, 0xBF, 0xBF, 0xBF},
        {0x80},
        {0xA0},
        {0xFD},
        {0xFF},
        {0x8E, 0xE0},
        {0x81, 0x7F},
    };
    for (const Bytes& payload : payloads) {
        // 45 copies of an eight-byte payload make 360 bytes, enough to fill several 64-byte blocks
        // with nothing but multi-byte characters.
        for (int repeats : {1, 45}) {
            Bytes run;
            for (int r = 0; r < repeats; ++r)
                run.insert(run.end(), payload.begin(), payload.end());
            // Offsets up to 140 move the start of the payload across the boundaries at 64 and 128
            // from one side to the other.
            for (std::size_t offset = 0; offset <= 140; ++offset) {
                // With 0 the payload ends the buffer, with 1 a single byte follows, and with 70
                // more than a whole block does. The filler 0 is also a base64 character, so a
                // shift sequence left open runs on into it.
                for (std::size_t after : {0, 1, 70}) {
                    const Bytes bytes = Join({Bytes(offset, 'a'), run, Bytes(after, '0')});
                    SCOPED_TRACE(Hex(bytes));
                    ExpectSameAsReference(bytes, kNone, 0);
                    // To save time, pieces are tried at every eighth offset and at each one from
                    // 57 to 71, around the first block boundary.
                    if (offset % 8 == 0 || (offset > 56 && offset < 72))
                        ExpectPiecesAgree(bytes, kNone);
                    if (HasFatalFailure())
                        return;
                }
            }
        }
    }
}

// ---- Real texts ------------------------------------------------------------

int CodeNamed(const std::string& name)
{
    // Looks the name up by asking EncodingCodeName for each code in turn, so folder names must be
    // spelled exactly as it spells them.
    for (int code = etUndecided; code <= etUTF7; ++code) {
        if (name == EncodingCodeName(code))
            return code;
    }
    // This failure is not fatal: the test is marked as failed but goes on to the remaining
    // folders.
    ADD_FAILURE() << "no encoding code is called " << name;
    return etUndecided;
}

Bytes ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are; translating them would change the bytes under test
    // on some platforms.
    std::ifstream file(path, std::ios::binary);
    // The braces on the second iterator keep this from being parsed as a function declaration. A
    // file that cannot be opened yields no bytes, which the caller's check for an empty buffer
    // catches.
    const Bytes read(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char> {});
    return Bytes(read); // a copy, without the spare capacity
}

// Each folder of the corpus is named for the answer its files must give.
// The Japanese files hold one short paragraph of a shop's label notes,
// converted with iconv (Shift_JIS as CP932) and given a mark where the
// folder calls for one. The UTF-7 file holds the paragraph as one line:
// iconv ends a shift sequence at a line break without a hyphen, which the
// UTF-7 test rejects, so the multi-line text would come out undecided.
TEST(RealTexts, GiveTheAnswerTheirFolderIsNamedFor)
{
    // LABELON_TEST_DATA has to be a string literal, since it is joined to the rest of the path by
    // the compiler.
    const std::filesystem::path corpus = LABELON_TEST_DATA "/encoding/data";
    int folders = 0;
    for (const auto& folder : std::filesystem::directory_iterator(corpus)) {
        // Every entry directly under the corpus is taken for a folder named after a code, so a
        // stray file there makes the test fail.
        const int expected = CodeNamed(folder.path().filename().string());
        ++folders;
        for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
            SCOPED_TRACE(file.path().string());
            const Bytes bytes = ReadFile(file.path());
            ASSERT_FALSE(bytes.empty());
            EXPECT_EQ(CheckEncoding(bytes.data(), LastIndex(bytes)), expected);
            // The file is opened a second time so that the stream form reads it from disk on its
            // own; the buffer, the stream, the reference and the pieces must all give one answer.
            std::ifstream stream(file.path(), std::ios::binary);
            EXPECT_EQ(CheckEncoding(stream, 0), expected);
            ExpectSameAsReference(bytes, kNone, 0);
            ExpectPiecesAgree(bytes, kNone);
        }
    }
    // The loop visits only the folders that exist, so without this count a missing one would go
    // unnoticed.
    EXPECT_EQ(folders, 11) << "every answer has a text";
}

} // namespace
} // namespace labelon
