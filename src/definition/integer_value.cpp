/*
 * Turns the text of a definition value into a 32-bit integer, or into nothing when a character
 * does not fit the syntax. ParseIntegerValue takes off the sign first, then lets the prefix choose
 * between the hexadecimal and the decimal parser. Neither parser knows about the sign; it is
 * applied afterwards, and differently for the two forms.
 */
#include "definition/integer_value.h"

namespace labelon {
namespace {

int HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool IsDecimalDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Length of a hexadecimal prefix at the start of digits, 0 when there is none.
qsizetype HexPrefixLength(QStringView digits)
{
    if (digits.startsWith(u'$') || digits.startsWith(u'x') || digits.startsWith(u'X'))
        return 1;
    if (digits.startsWith(u"0x") || digits.startsWith(u"0X"))
        return 2;
    return 0;
}

std::optional<std::uint32_t> ParseHexPattern(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::uint32_t pattern = 0;
    int significant = 0;
    for (QChar c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        // Leading zeros are not counted, so "$0000000001" is read as 1, while a ninth significant
        // digit would push bits out of the pattern.
        if (significant > 0 || digit != 0)
            ++significant;
        if (significant > 8)
            return std::nullopt;
        pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
    }
    return pattern;
}

// The magnitude in 64 bits, stopping as soon as it leaves every 32-bit range.
std::optional<std::int64_t> ParseDecimalMagnitude(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (QChar c : digits) {
        if (!IsDecimalDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        // 2147483648 is let through although it is one above INT32_MAX, because a minus sign can
        // still make it INT32_MIN; ParseIntegerValue decides. Stopping here also keeps the 64-bit
        // sum from overflowing, however long the text is.
        if (magnitude > 2147483648LL)
            return std::nullopt;
    }
    return magnitude;
}

} // namespace

std::optional<std::int32_t> ParseIntegerValue(QStringView value)
{
    bool negative = false;
    if (value.startsWith(u'+') || value.startsWith(u'-')) {
        negative = value.front() == u'-';
        value = value.sliced(1);
    }

    if (const qsizetype prefix = HexPrefixLength(value); prefix > 0) {
        const auto pattern = ParseHexPattern(value.sliced(prefix));
        if (!pattern)
            return std::nullopt;
        // Negating the pattern wraps like the 32-bit value it stands for.
        const std::uint32_t bits = negative ? 0u - *pattern : *pattern;
        // "$FFFFFFFF" and "-$1" both give -1, and "-$80000000" stays at -2147483648.
        return static_cast<std::int32_t>(bits);
    }

    const auto magnitude = ParseDecimalMagnitude(value);
    if (!magnitude)
        return std::nullopt;
    const std::int64_t signedValue = negative ? -*magnitude : *magnitude;
    if (signedValue > INT32_MAX || signedValue < INT32_MIN)
        return std::nullopt;
    return static_cast<std::int32_t>(signedValue);
}

} // namespace labelon
