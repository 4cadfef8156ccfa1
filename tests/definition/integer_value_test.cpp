/*
 * Runs ParseIntegerValue over a table of texts, each paired with the signed 32-bit number it must
 * give, or with nullopt where the text must be refused as a whole.
 */
#include "definition/integer_value.h"

#include <QString>

#include <gtest/gtest.h>

namespace labelon {
namespace {

// The name only labels a failure. An expected nullopt means refusal, which is not the same as the
// value 0.
struct IntegerCase {
    const char16_t* name;
    const char16_t* value;
    std::optional<std::int32_t> expected;
};

// Hex digits give a 32-bit pattern, so $FFFFFFFF is -1 and $80000000 is INT32_MIN, while the same
// size in decimal, 2147483648, is out of range. A minus is applied afterwards and wraps:
// -$80000000 stays INT32_MIN. Leading zeros do not count towards the eight hex digits allowed, so
// nine zeros before FFFFFFFF pass but $123456789 does not.
const IntegerCase kIntegerCases[] = {
    {u"negative decimal", u"-12", -12},
    {u"explicit plus", u"+7", 7},
    {u"leading zeros", u"007", 7},
    {u"minus zero", u"-0", 0},
    {u"dollar hex", u"$1F", 31},
    {u"0x hex lower case", u"0x1f", 31},
    {u"0X hex", u"0X1F", 31},
    {u"x hex", u"x10", 16},
    {u"X hex", u"X10", 16},
    {u"negated hex", u"-$10", -16},
    {u"plus hex", u"+0x10", 16},
    {u"hex all ones is minus one", u"$FFFFFFFF", -1},
    {u"hex sign bit", u"$80000000", INT32_MIN},
    {u"negated hex sign bit wraps", u"-$80000000", INT32_MIN},
    {u"negated hex minus one", u"-$FFFFFFFF", 1},
    {u"hex leading zeros do not count", u"$000000000FFFFFFFF", -1},
    {u"largest decimal", u"2147483647", INT32_MAX},
    {u"smallest decimal", u"-2147483648", INT32_MIN},
    {u"decimal with many leading zeros", u"00000000000000000012", 12},
    {u"decimal one past the largest", u"2147483648", std::nullopt},
    {u"decimal one past the smallest", u"-2147483649", std::nullopt},
    {u"decimal far out of range", u"99999999999999999999999", std::nullopt},
    {u"decimal point", u"1.5", std::nullopt},
    {u"exponent", u"1e3", std::nullopt},
    {u"inner space", u"12 34", std::nullopt},
    {u"leading space", u" 12", std::nullopt},
    {u"leading tab", u"\t12", std::nullopt},
    {u"trailing unit", u"63mm", std::nullopt},
    {u"lone minus", u"-", std::nullopt},
    {u"lone plus", u"+", std::nullopt},
    {u"double sign", u"--1", std::nullopt},
    {u"lone dollar", u"$", std::nullopt},
    {u"0x without digits", u"0x", std::nullopt},
    {u"nine significant hex digits", u"$123456789", std::nullopt},
    {u"hex with a non-hex letter", u"$1G", std::nullopt},
    {u"hash is no hex prefix", u"#10", std::nullopt},
    {u"decimal then x", u"00x10", std::nullopt},
    {u"empty", u"", std::nullopt},
    {u"full-width digits", u"１２", std::nullopt},
};

TEST(IntegerValue, FollowsTheDefinitionFileSyntax)
{
    for (const IntegerCase& c : kIntegerCases) {
        // Adds the case name to a failure, since the values alone would not tell which row it was.
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(ParseIntegerValue(QString::fromUtf16(c.value)), c.expected);
    }
}

} // namespace
} // namespace labelon
