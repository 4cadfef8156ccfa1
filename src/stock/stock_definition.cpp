#include "stock/stock_definition.h"

#include "definition/definition_keys.h"
#include "definition/definition_reader.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>

namespace labelon {
namespace {

const QString kDefaultFace = QStringLiteral("Noto Sans CJK JP");

std::int32_t Units(double millimetres, LengthUnit unit)
{
    const double perMillimetre = unit == LengthUnit::Millimetre ? 1 : 10;
    return static_cast<std::int32_t>(std::lround(millimetres * perMillimetre));
}

std::int32_t Share(std::int32_t length, double fraction)
{
    return static_cast<std::int32_t>(std::lround(length * fraction));
}

// A box across the whole label width between two fractions of its height,
// its text four fifths of the box high.
template <typename Item>
void PlaceBox(Item& item, const TLabelPaper& paper, double top, double bottom)
{
    item.valid = true;
    item.top = Share(paper.label_height, top);
    item.bottom = Share(paper.label_height, bottom);
    item.left = 0;
    item.right = paper.label_width;
    item.font_height = std::max<std::int32_t>(1, Share(item.bottom - item.top, 0.8));
}

QString IntegerLine(const QString& key, std::int32_t value)
{
    return QStringLiteral("%1 = %2\n").arg(key).arg(value);
}

QString PaperText(const TLabelPaper& paper)
{
    return QStringLiteral("[LabelPaper]\nfont_name = ") + paper.font_name + u'\n'
        + IntegerLine(QStringLiteral("width"), paper.width)
        + IntegerLine(QStringLiteral("height"), paper.height)
        + IntegerLine(QStringLiteral("top_margin"), paper.top_margin)
        + IntegerLine(QStringLiteral("left_margin"), paper.left_margin)
        + IntegerLine(QStringLiteral("label_width"), paper.label_width)
        + IntegerLine(QStringLiteral("label_height"), paper.label_height)
        + IntegerLine(QStringLiteral("columns"), paper.columns)
        + IntegerLine(QStringLiteral("rows"), paper.rows)
        + IntegerLine(QStringLiteral("column_margin"), paper.column_margin)
        + IntegerLine(QStringLiteral("row_margin"), paper.row_margin);
}

template <typename Item> QString BoxText(const Item& item)
{
    return IntegerLine(QStringLiteral("font_height"), item.font_height)
        + IntegerLine(QStringLiteral("top"), item.top)
        + IntegerLine(QStringLiteral("bottom"), item.bottom)
        + IntegerLine(QStringLiteral("left"), item.left)
        + IntegerLine(QStringLiteral("right"), item.right);
}

} // namespace

std::optional<LengthUnit> ParseLengthUnit(const QString& text)
{
    if (text == u"mm")
        return LengthUnit::Millimetre;
    if (text == u"0.1mm")
        return LengthUnit::TenthMillimetre;
    return std::nullopt;
}

TLabelDefinition DefinitionForStock(const StockEntry& entry, LengthUnit unit)
{
    TLabelDefinition definition;
    TLabelPaper& paper = definition.paper;
    paper.valid = true;
    paper.font_name = kDefaultFace;
    paper.width = Units(entry.paperWidth, unit);
    paper.height = Units(entry.paperHeight, unit);
    paper.top_margin = Units(entry.topMargin, unit);
    paper.left_margin = Units(entry.leftMargin, unit);
    paper.label_width = Units(entry.labelWidth, unit);
    paper.label_height = Units(entry.labelHeight, unit);
    paper.columns = entry.columns;
    paper.rows = entry.rows;
    paper.column_margin = Units(entry.pitchX, unit) - paper.label_width;
    paper.row_margin = Units(entry.pitchY, unit) - paper.label_height;

    PlaceBox(definition.date, paper, 0.1, 0.45);
    definition.date.days_to_add = 0;
    TLabelItem& caption = definition.captions[0];
    PlaceBox(caption, paper, 0.55, 0.9);
    caption.caption = QStringLiteral("賞味期限");
    return definition;
}

QString DefinitionFileText(const TLabelDefinition& definition, const QString& comment)
{
    QString text = QStringLiteral("; ") + comment + u'\n' + PaperText(definition.paper);
    if (definition.date.valid) {
        text += QStringLiteral("\n[Date]\n") + BoxText(definition.date)
            + IntegerLine(QStringLiteral("days_to_add"), definition.date.days_to_add);
    }
    for (int n = 0; n < kCaptionCount; ++n) {
        const TLabelItem& item = definition.captions[n];
        if (item.valid) {
            text += QStringLiteral("\n[%1]\ncaption = ").arg(LabelStringSectionName(n))
                + item.caption + u'\n' + BoxText(item);
        }
    }
    return text;
}

std::optional<FileEncoding> ParseFileEncoding(const QString& text)
{
    if (text.compare(u"utf-8", Qt::CaseInsensitive) == 0)
        return FileEncoding::Utf8WithMark;
    if (text.compare(u"shift_jis", Qt::CaseInsensitive) == 0)
        return FileEncoding::ShiftJis;
    return std::nullopt;
}

std::optional<QByteArray> EncodeDefinition(const QString& text, FileEncoding encoding)
{
    if (encoding == FileEncoding::Utf8WithMark)
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QStringEncoder encoder("Shift_JIS", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    // The encoder puts a substitute in place of what it cannot map; reading back shows it.
    QStringDecoder decoder("Shift_JIS", QStringConverter::Flag::Stateless);
    if (encoder.hasError() || QString(decoder.decode(bytes)) != text)
        return std::nullopt;
    return bytes;
}

} // namespace labelon
