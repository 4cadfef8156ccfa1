#include "barcodes/barcode_encoding.h"

#include "dates/date_text.h"

#include <zint.h>

#include <algorithm>
#include <array>
#include <memory>

namespace labelon {
namespace {

struct TypeName {
    BarcodeType type;
    const char* name;
};

constexpr std::array<TypeName, 7> kTypeNames {{
    {BarcodeType::Ean13, "ean13"},
    {BarcodeType::Gs1_128, "gs1-128"},
    {BarcodeType::Gs1DataBarExpanded, "gs1-databar-expanded"},
    {BarcodeType::Gs1Qr, "gs1-qr"},
    {BarcodeType::Gs1DataMatrix, "gs1-datamatrix"},
    {BarcodeType::Qr, "qr"},
    {BarcodeType::Code128, "code128"},
}};

// zint's vector output draws a module two units wide at scale 1.
constexpr double kVectorUnitsPerModule = 2;

int Symbology(BarcodeType type)
{
    switch (type) {
    case BarcodeType::Ean13:
        return BARCODE_EANX;
    case BarcodeType::Gs1_128:
        return BARCODE_GS1_128;
    case BarcodeType::Gs1DataBarExpanded:
        return BARCODE_DBAR_EXP;
    case BarcodeType::Gs1Qr:
    case BarcodeType::Qr:
        return BARCODE_QRCODE;
    case BarcodeType::Gs1DataMatrix:
        return BARCODE_DATAMATRIX;
    case BarcodeType::Code128:
        return BARCODE_CODE128;
    }
    return BARCODE_CODE128;
}

bool IsAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool IsDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};
using SymbolHandle = std::unique_ptr<zint_symbol, SymbolDeleter>;

SymbolHandle ConfiguredSymbol(BarcodeType type, const QString& data, bool humanReadable)
{
    SymbolHandle symbol(ZBarcode_Create());
    if (!symbol)
        return symbol;
    symbol->symbology = Symbology(type);
    symbol->input_mode = IsGs1(type) ? GS1_MODE | GS1PARENS_MODE : UNICODE_MODE;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    symbol->show_hrt = humanReadable && IsLinear(type) ? 1 : 0;
    // A warning (a wrong GS1 check digit, month 13 in an AI) is a refusal:
    // the symbol would scan as data the author did not mean.
    symbol->warn_level = WARN_FAIL_ALL;
    if (type == BarcodeType::Gs1DataMatrix)
        symbol->option_3 = DM_SQUARE;
    // Readers take QR bytes without an ECI for Shift_JIS or Latin-1; text
    // beyond ASCII is marked as UTF-8 so that it reads back as written.
    if (type == BarcodeType::Qr && !IsAscii(data))
        symbol->eci = 26;
    return symbol;
}

BarcodeSymbol CopiedSymbol(const zint_symbol& symbol)
{
    const zint_vector& vector = *symbol.vector;
    const double unit = kVectorUnitsPerModule * symbol.scale;
    BarcodeSymbol copy;
    copy.width = vector.width / unit;
    copy.height = vector.height / unit;
    copy.modulesWide = symbol.width;
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next) {
        // Only foreground rectangles; a white one (colour 8) would paint over bars.
        if (r->colour == -1 || r->colour == 7)
            copy.rects.push_back({r->x / unit, r->y / unit, r->width / unit, r->height / unit});
    }
    for (const zint_vector_string* s = vector.strings; s; s = s->next) {
        const TextAlign align = s->halign == 1 ? TextAlign::Left
            : s->halign == 2                   ? TextAlign::Right
                                               : TextAlign::Centre;
        copy.texts.push_back({s->x / unit, s->y / unit, s->fsize / unit, s->width / unit, align,
            QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length)});
    }
    return copy;
}

// zint also takes EAN-8, add-ons and short data padded with zeros; a file's
// ean13 is only ever the 12 digits or the 13 with their check digit.
std::optional<QString> Ean13Problem(const QString& data)
{
    if (!IsDigits(data) || (data.size() != 12 && data.size() != 13))
        return QStringLiteral("EAN-13 のデータは 12 桁か、チェックデジットを含む 13 桁の数字です。");
    return std::nullopt;
}

// Beyond any symbol's capacity: refused before the encoder sees it.
constexpr qsizetype kLongestData = 8000;

} // namespace

QStringList BarcodeTypeNames()
{
    QStringList names;
    for (const TypeName& entry : kTypeNames)
        names.append(QString::fromLatin1(entry.name));
    return names;
}

std::optional<BarcodeType> BarcodeTypeNamed(const QString& name)
{
    for (const TypeName& entry : kTypeNames) {
        if (name == QLatin1String(entry.name))
            return entry.type;
    }
    return std::nullopt;
}

bool IsGs1(BarcodeType type)
{
    return type == BarcodeType::Gs1_128 || type == BarcodeType::Gs1DataBarExpanded
        || type == BarcodeType::Gs1Qr || type == BarcodeType::Gs1DataMatrix;
}

bool IsLinear(BarcodeType type)
{
    return type == BarcodeType::Ean13 || type == BarcodeType::Gs1_128
        || type == BarcodeType::Gs1DataBarExpanded || type == BarcodeType::Code128;
}

QString FilledBarcodeData(const QString& data, QDate date)
{
    return FormatDate(data, date);
}

EncodedBarcode EncodeBarcode(BarcodeType type, const QString& data, bool humanReadable)
{
    if (data.isEmpty())
        return BarcodeRefusal {QStringLiteral("データが空です。")};
    if (data.size() > kLongestData)
        return BarcodeRefusal {QStringLiteral("データが長すぎます。")};
    if (type == BarcodeType::Ean13) {
        if (const auto problem = Ean13Problem(data))
            return BarcodeRefusal {*problem};
    }
    if (IsGs1(type) && !IsAscii(data))
        return BarcodeRefusal {QStringLiteral("GS1 のデータには ASCII の文字しか書けません。")};
    SymbolHandle symbol = ConfiguredSymbol(type, data, humanReadable);
    if (!symbol)
        return BarcodeRefusal {QStringLiteral("バーコードを作るメモリがありません。")};
    const QByteArray bytes = data.toUtf8();
    const int encoded = ZBarcode_Encode(symbol.get(),
        reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<int>(bytes.size()));
    if (encoded != 0)
        return BarcodeRefusal {QString::fromUtf8(symbol->errtxt)};
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) != 0 || !symbol->vector)
        return BarcodeRefusal {QString::fromUtf8(symbol->errtxt)};
    return CopiedSymbol(*symbol);
}

} // namespace labelon
