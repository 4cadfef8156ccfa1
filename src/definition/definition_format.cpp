#include "definition/definition_format.h"

namespace labelon {
namespace {

// The keys of a box on the label, in the order the file has them.
template <typename Record> std::vector<KeyFormat<Record>> BoxKeys()
{
    return {
        {QStringLiteral("font_height"), &Record::font_height, QStringLiteral("文字の高さ")},
        {QStringLiteral("top"), &Record::top, QStringLiteral("上端")},
        {QStringLiteral("bottom"), &Record::bottom, QStringLiteral("下端")},
        {QStringLiteral("left"), &Record::left, QStringLiteral("左端")},
        {QStringLiteral("right"), &Record::right, QStringLiteral("右端")},
    };
}

template <typename Record>
std::vector<KeyFormat<Record>> Joined(
    std::vector<KeyFormat<Record>> first, const std::vector<KeyFormat<Record>>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

SectionFormat<TLabelPaper> PaperFormat()
{
    using P = TLabelPaper;
    return {QStringLiteral("LabelPaper"), 0, true, QStringLiteral("用紙とラベル"), "paper",
        {
            {QStringLiteral("font_name"), &P::font_name, QStringLiteral("フォント")},
            {QStringLiteral("width"), &P::width, QStringLiteral("用紙の幅")},
            {QStringLiteral("height"), &P::height, QStringLiteral("用紙の高さ")},
            {QStringLiteral("top_margin"), &P::top_margin, QStringLiteral("上余白")},
            {QStringLiteral("left_margin"), &P::left_margin, QStringLiteral("左余白")},
            {QStringLiteral("label_width"), &P::label_width, QStringLiteral("ラベルの幅")},
            {QStringLiteral("label_height"), &P::label_height, QStringLiteral("ラベルの高さ")},
            {QStringLiteral("columns"), &P::columns, QStringLiteral("列数")},
            {QStringLiteral("rows"), &P::rows, QStringLiteral("行数")},
            {QStringLiteral("column_margin"), &P::column_margin, QStringLiteral("列の間隔")},
            {QStringLiteral("row_margin"), &P::row_margin, QStringLiteral("行の間隔")},
        },
        [](TLabelDefinition& d, int) -> P& { return d.paper; }};
}

SectionFormat<TDateItem> DateFormat()
{
    using D = TDateItem;
    return {QStringLiteral("Date"), 0, false, QStringLiteral("日付"), "date",
        Joined(BoxKeys<D>(),
            {{QStringLiteral("days_to_add"), &D::days_to_add,
                QStringLiteral("加算日数 (days_to_add)")}}),
        [](TLabelDefinition& d, int) -> D& { return d.date; }};
}

SectionFormat<TLabelItem> CaptionFormat()
{
    using C = TLabelItem;
    return {QStringLiteral("LabelString"), kCaptionCount, false, QStringLiteral("見出し"),
        "captions",
        Joined<C>(
            {{QStringLiteral("caption"), &C::caption, QStringLiteral("見出し")}}, BoxKeys<C>()),
        [](TLabelDefinition& d, int number) -> C& { return d.captions[number]; }};
}

} // namespace

const DefinitionFormat& LabelonFormat()
{
    static const DefinitionFormat format {PaperFormat(), DateFormat(), CaptionFormat()};
    return format;
}

} // namespace labelon
