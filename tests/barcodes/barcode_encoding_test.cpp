/*
 * Checks the path from a type name and raw data to a drawn barcode: names are matched to types,
 * date fields are filled in, and the data is encoded. EncodeBarcode returns either a BarcodeSymbol
 * or a BarcodeRefusal, and SymbolOf and ReasonOf let the tests look at one side without caring
 * which one is held. Two tables carry most of the work: good data must give bars on whole modules
 * with the expected width and text, and bad data must give a reason and no symbol.
 */
#include "barcodes/barcode_encoding.h"

#include <gtest/gtest.h>

#include <cmath>

namespace labelon {
namespace {

using T = BarcodeType;

// Gives null for a refusal. The pointer leads into encoded, so the caller must keep that value in
// a variable for as long as the symbol is used.
const BarcodeSymbol* SymbolOf(const EncodedBarcode& encoded)
{
    return std::get_if<BarcodeSymbol>(&encoded);
}

// An empty string means either that there is a symbol or that the refusal came without words; the
// refusal test counts both as failures.
QString ReasonOf(const EncodedBarcode& encoded)
{
    const auto* refusal = std::get_if<BarcodeRefusal>(&encoded);
    return refusal ? refusal->reason : QString();
}

TEST(BarcodeTypeNames, EachNameReadsBackAsItsOwnTypeAndNoOtherDoes)
{
    const QStringList names = BarcodeTypeNames();
    ASSERT_EQ(names.size(), 7);
    for (const QString& name : names) {
        ASSERT_TRUE(BarcodeTypeNamed(name).has_value()) << name.toStdString();
        // A name's place in the list must equal the number of its enum value, so the list and
        // BarcodeType have to be reordered together.
        EXPECT_EQ(names.indexOf(name), static_cast<int>(*BarcodeTypeNamed(name)));
    }
    // Names match exactly: a missing hyphen, another case or a trailing blank makes a name
    // unknown.
    for (const char* unknown : {"EAN13", "ean-13", "", "qr ", "code39"})
        EXPECT_FALSE(BarcodeTypeNamed(QString::fromLatin1(unknown))) << unknown;
}

TEST(FilledBarcodeData, FillsDateFieldsAndKeepsTheRest)
{
    // 5 December 2026 becomes 261205, with the day padded to two digits. Parentheses and digits
    // outside the braces pass through untouched.
    EXPECT_EQ(FilledBarcodeData(QStringLiteral("(01)04912345678904(17){yyMMdd}(10)A63"), QDate(2026, 12, 5)),
        QStringLiteral("(01)04912345678904(17)261205(10)A63"));
    // Doubled braces stand for one literal brace, so {{7}} is no date field.
    EXPECT_EQ(FilledBarcodeData(QStringLiteral("LOT{{7}}"), QDate(2026, 1, 2)), QStringLiteral("LOT{7}"));
    EXPECT_EQ(FilledBarcodeData(QStringLiteral("4901234567894"), QDate(2026, 1, 2)), QStringLiteral("4901234567894"));
}

struct GoodCase {
    T type;
    const char16_t* data;
    int modulesWide;      // the symbol's own width, fixed by the symbology and data
    const char16_t* text; // what is printed under a linear code, or empty
};

// The EAN check digit of 490123456789 is 4: 24 from the odd places plus 3 × 34 from the even ones
// is 126, and 4 more reach 130. Its 95 modules are 3 + 42 + 5 + 42 + 3. Code 128 takes 11 modules
// for each character and 13 for the stop: LOT and the blank, a switch to digit pairs, 26 and 12
// make 7 characters, so 11 + 77 + 11 + 13 = 112.
const GoodCase kGoodCases[] = {
    // 12 digits get their check digit; 13 with the right one are kept.
    {T::Ean13, u"490123456789", 95, u"4901234567894"},
    {T::Ean13, u"4901234567894", 95, u"4901234567894"},
    {T::Gs1_128, u"(01)04912345678904(17)261231(10)A63", 233,
        u"(01)04912345678904(17)261231(10)A63"},
    {T::Gs1DataBarExpanded, u"(01)04912345678904(17)261231", 200, u"(01)04912345678904(17)261231"},
    {T::Gs1Qr, u"(01)04912345678904(17)261231(10)A63", 21, u""},
    // Square, as scanners expect from a label.
    {T::Gs1DataMatrix, u"(01)04912345678904(17)261231(10)A63", 18, u""},
    {T::Qr, u"https://example.com/ラベル", 25, u""},
    {T::Code128, u"LOT 2612", 112, u"LOT 2612"},
};

TEST(EncodeBarcode, GoodDataGivesASymbolOfWholeModulesInsideItsQuietZones)
{
    for (const GoodCase& c : kGoodCases) {
        const QString data = QString::fromUtf16(c.data);
        SCOPED_TRACE(data.toStdString());
        const EncodedBarcode encoded = EncodeBarcode(c.type, data, true);
        const BarcodeSymbol* symbol = SymbolOf(encoded);
        ASSERT_NE(symbol, nullptr) << ReasonOf(encoded).toStdString();
        if (c.type != T::Gs1DataBarExpanded) { // its width depends on zint's segment choice
            EXPECT_EQ(symbol->modulesWide, c.modulesWide);
        }
        ASSERT_FALSE(symbol->rects.empty());
        // The extremes start swapped, so the first rectangle sets both of them.
        double left = symbol->width, right = 0;
        for (const SymbolRect& r : symbol->rects) {
            // Only the horizontal measures must be whole modules. Heights need only be positive
            // and stay within the symbol.
            EXPECT_EQ(r.x, std::round(r.x));
            EXPECT_EQ(r.width, std::round(r.width));
            EXPECT_GT(r.width, 0);
            EXPECT_GT(r.height, 0);
            EXPECT_LE(r.y + r.height, symbol->height);
            left = std::min(left, r.x);
            right = std::max(right, r.x + r.width);
        }
        // Quiet zones: no bar touches the symbol's edge (DataBar needs none,
        // and its last element is a space).
        if (c.type != T::Gs1DataBarExpanded) {
            // The bars from first to last span exactly modulesWide, which shows that this number
            // leaves the quiet zones out while width includes them.
            EXPECT_EQ(right - left, symbol->modulesWide);
            EXPECT_GT(left, 0);
            EXPECT_LT(right, symbol->width);
        }
        // The text may come in several pieces, so they are joined in their order before the
        // comparison. The matrix codes must give none, although text was asked for.
        QString printed;
        for (const SymbolText& text : symbol->texts)
            printed += text.text;
        EXPECT_EQ(printed, QString::fromUtf16(c.text));
    }
}

TEST(EncodeBarcode, HumanReadableZeroLeavesTheTextOut)
{
    // The same data as in the last good row, so the missing text can only come from the flag.
    const EncodedBarcode encoded = EncodeBarcode(T::Code128, QStringLiteral("LOT 2612"), false);
    const BarcodeSymbol* symbol = SymbolOf(encoded);
    ASSERT_NE(symbol, nullptr);
    EXPECT_TRUE(symbol->texts.empty());
}

struct BadCase {
    T type;
    QString data;
    const char* why;
};

QString Long(qsizetype length)
{
    // Digits alone are valid in the symbologies this is used with, which leaves the length as the
    // reason to refuse. A QR code holds at most 7089 digits, so 8000 cannot fit.
    return QString(length, u'7');
}

TEST(EncodeBarcode, DataTheSymbologyCannotCarryIsRefusedWithAReason)
{
    // Several rows are one step away from good data: the EAN ending in 0 should end in 4, and the
    // GTIN ending in 5 should end in 4 as well. Full-width digits are digits to Unicode, so a
    // general digit test would let them through.
    const BadCase cases[] = {
        {T::Ean13, QStringLiteral("49012345678A"), "a letter"},
        {T::Ean13, QStringLiteral("4901234567890"), "a wrong check digit"},
        {T::Ean13, QStringLiteral("4901234"), "EAN-8 length"},
        {T::Ean13, QStringLiteral("49012345678941"), "14 digits"},
        {T::Ean13, QStringLiteral("490123456789+12"), "an add-on"},
        {T::Ean13, QStringLiteral("４９０１２３４５６７８９"), "full-width digits"},
        {T::Gs1_128, QStringLiteral("(01)04912345678905"), "a wrong GTIN check digit"},
        {T::Gs1_128, QStringLiteral("(01)04912345678904(17)261331"), "month 13 in AI 17"},
        {T::Gs1_128, QStringLiteral("(01)04912345678904(11)260230"), "30 February in AI 11"},
        {T::Gs1_128, QStringLiteral("(00)04912345678904"), "an SSCC of the wrong length"},
        {T::Gs1_128, QStringLiteral("(9999)12"), "an unknown AI"},
        {T::Gs1_128, QStringLiteral("(01"), "an unclosed AI"},
        {T::Gs1_128, QStringLiteral("04912345678904"), "no AI at all"},
        {T::Gs1Qr, QStringLiteral("(10)ロット"), "non-ASCII in GS1"},
        {T::Gs1DataMatrix, QStringLiteral("(10)A") + QChar(u'\0') + QStringLiteral("B"), "NUL in GS1"},
        {T::Gs1DataBarExpanded, QStringLiteral("(01)04912345678904(10)") + Long(100), "too long for DataBar"},
        {T::Code128, QStringLiteral("ラベル"), "beyond Latin-1"},
        {T::Code128, Long(200), "too long for Code 128"},
        {T::Qr, Long(8000), "too long for QR"},
        {T::Qr, Long(100000), "very long"},
        {T::Qr, QString(), "empty"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.why);
        const EncodedBarcode encoded = EncodeBarcode(c.type, c.data, true);
        EXPECT_EQ(SymbolOf(encoded), nullptr);
        EXPECT_FALSE(ReasonOf(encoded).isEmpty());
    }
}

} // namespace
} // namespace labelon
