/*
 * Builds the description of the definition file that the readers and writers walk. One function
 * per kind of section lists its keys in file order, ties them to record fields and gives their
 * defaults and checks; LabelonFormat gathers the results. The checks return a message for the
 * user, or nothing when they have no objection. The initialisers go by position, so they depend on
 * the order of the members in KeyFormat, SectionFormat and DefinitionFormat.
 */
#include "definition/definition_format.h"

#include "barcodes/barcode_encoding.h"
#include "dates/date_text.h"
#include "definition/integer_value.h"
#include "definition/paper_unit.h"

namespace labelon {
namespace {

// The keys of a box on the label, in the order the file has them.
template <typename Record> std::vector<KeyFormat<Record>> BoxKeys()
{
    // No defaults are given here, so a section built on these keys is valid only when all five are
    // in the file.
    return {
        {QStringLiteral("font_height"), &Record::font_height, QStringLiteral("文字の高さ")},
        {QStringLiteral("top"), &Record::top, QStringLiteral("上端")},
        {QStringLiteral("bottom"), &Record::bottom, QStringLiteral("下端")},
        {QStringLiteral("left"), &Record::left, QStringLiteral("左端")},
        {QStringLiteral("right"), &Record::right, QStringLiteral("右端")},
    };
}

// Puts the keys of then after those of first. The order matters, because keys are read and written
// in it.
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
    // By position, 0 means a single section whose name takes no number, and true means that a file
    // without it does not load. The other four kinds of section pass false.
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
            {QStringLiteral("unit"), &P::unit, QStringLiteral("単位"), QString(),
                &PaperUnitProblem},
        },
        [](TLabelDefinition& d, int) -> P& { return d.paper; }};
}

// position counts from 0 and the message from 1, so a fault at position 4 is reported as character
// 5. format must be the same text that was checked, since the character is looked up in it at that
// position.
QString DateFormatProblemText(const DateFormatProblem& problem, const QString& format)
{
    using Kind = DateFormatProblem::Kind;
    const QString at = QStringLiteral("format の %1 文字目: ").arg(problem.position + 1);
    const QChar c = format.at(problem.position);
    switch (problem.kind) {
    case Kind::UnclosedPattern:
        return at + QStringLiteral("「{」を閉じる「}」がありません。");
    case Kind::UnopenedPattern:
        return at
            + QStringLiteral("「}」の前に「{」がありません。括弧そのものは「}}」と書きます。");
    case Kind::EmptyPattern:
        return at + QStringLiteral("「{}」の中に日付のパターンがありません。");
    case Kind::UnclosedQuote:
        return at + QStringLiteral("「'」で始まる文字列が閉じていません。");
    case Kind::UnknownField:
        return at
            + QStringLiteral("「%1」は日付のパターンの文字ではありません。"
                             "そのまま印字する文字は '…' で囲みます。")
                  .arg(c);
    case Kind::TimeField:
        return at + QStringLiteral("「%1」は時刻の項目です。日付には時刻がありません。").arg(c);
    }
    return at;
}

std::optional<QString> FormatProblem(const QString& format)
{
    if (const auto problem = CheckDateFormat(format))
        return DateFormatProblemText(*problem, format);
    return std::nullopt;
}

// Text that does not parse as an integer gets no message here, as this judges just the range: 2 is
// refused, 0 and 1 are not.
std::optional<QString> MonthOnlyProblem(const QString& value)
{
    const auto number = ParseIntegerValue(value);
    if (number && *number != 0 && *number != 1)
        return QStringLiteral("month_only は 0 (日付) か 1 (年月) です。");
    return std::nullopt;
}

// The keys of a date item after its box. [Date] must give days_to_add; the
// others are optional, and in [Date1] .. [Date3] days_to_add is too.
std::vector<KeyFormat<TDateItem>> DateKeys(std::optional<QString> daysDefault)
{
    using D = TDateItem;
    const QString zero = QStringLiteral("0");
    return Joined(BoxKeys<D>(),
        {
            {QStringLiteral("days_to_add"), &D::days_to_add,
                QStringLiteral("加算日数 (days_to_add)"), daysDefault},
            {QStringLiteral("months_to_add"), &D::months_to_add, QStringLiteral("加算月数"), zero},
            {QStringLiteral("years_to_add"), &D::years_to_add, QStringLiteral("加算年数"), zero},
            {QStringLiteral("format"), &D::format, QStringLiteral("書式"), QString(),
                &FormatProblem},
            {QStringLiteral("month_only"), &D::month_only, QStringLiteral("年月のみ"), zero,
                &MonthOnlyProblem},
        });
}

SectionFormat<TDateItem> DateFormat()
{
    using D = TDateItem;
    return {QStringLiteral("Date"), 0, false, QStringLiteral("日付"), "date",
        DateKeys(std::nullopt), [](TLabelDefinition& d, int) -> D& { return d.date; }};
}

SectionFormat<TDateItem> ExtraDateFormat()
{
    using D = TDateItem;
    // ForEachNumber stops before numbers, so it has to be the count plus one: for Date1 .. Date3
    // it is 4, with a first number of 1. The records are indexed from 0, hence number - 1 below:
    // Date1 fills extraDates[0] and Date3 fills extraDates[2].
    return {QStringLiteral("Date"), kExtraDateCount + 1, false, QStringLiteral("日付"),
        "extra_dates", DateKeys(QStringLiteral("0")),
        [](TLabelDefinition& d, int number) -> D& { return d.extraDates[number - 1]; }, 1};
}

SectionFormat<TLabelItem> CaptionFormat()
{
    using C = TLabelItem;
    // Caption numbers start at 0, so LabelString0 fills captions[0] without the shift that the
    // extra dates need.
    return {QStringLiteral("LabelString"), kCaptionCount, false, QStringLiteral("見出し"),
        "captions",
        Joined<C>(
            {{QStringLiteral("caption"), &C::caption, QStringLiteral("見出し")}}, BoxKeys<C>()),
        [](TLabelDefinition& d, int number) -> C& { return d.captions[number]; }};
}

std::optional<QString> BarcodeTypeProblem(const QString& value)
{
    if (BarcodeTypeNamed(value))
        return std::nullopt;
    return QStringLiteral("type「%1」はバーコードの種類ではありません。%2 のどれかです。")
        .arg(value, BarcodeTypeNames().join(QStringLiteral(", ")));
}

std::optional<QString> BarcodeDateProblem(const QString& value)
{
    const auto number = ParseIntegerValue(value);
    // The upper end is included: 0 stands for [Date] and the extra dates count from 1, so
    // kExtraDateCount is itself a usable number.
    if (number && (*number < 0 || *number > kExtraDateCount))
        return QStringLiteral("date は 0 ([Date]) か 1 から 3 ([Date1] から [Date3]) です。");
    return std::nullopt;
}

std::optional<QString> HumanReadableProblem(const QString& value)
{
    const auto number = ParseIntegerValue(value);
    if (number && *number != 0 && *number != 1)
        return QStringLiteral("human_readable は 1 (文字を付ける) か 0 (付けない) です。");
    return std::nullopt;
}

// Dates whose fields are as short and as long as they come (M, d: one and
// two digits), so that data which fits one date but not another is found.
const QDate kSampleDates[] = {QDate(2001, 1, 1), QDate(2026, 12, 31)};

// Fills the data with each sample date and encodes it for real, returning the first refusal. A
// pattern of M followed by d gives two digits on the first date and four on the second, so a type
// that takes just one of those lengths is caught. The message goes to the data key, even when the
// refusal comes from the type chosen.
std::optional<KeyProblem> BarcodeDataProblem(const TBarcodeItem& item)
{
    const auto type = BarcodeTypeNamed(item.type);
    if (!type)
        return std::nullopt; // the type key says why
    for (const QDate date : kSampleDates) {
        const QString filled = FilledBarcodeData(item.data, date);
        const EncodedBarcode encoded = EncodeBarcode(*type, filled, item.human_readable == 1);
        const auto* refusal = std::get_if<BarcodeRefusal>(&encoded);
        if (refusal) {
            return KeyProblem {QStringLiteral("data"),
                QStringLiteral("data「%1」は %2 にできません: %3")
                    .arg(filled, item.type, refusal->reason)};
        }
    }
    return std::nullopt;
}

// Lists its edges itself instead of using BoxKeys, because a barcode has no font_height. The
// std::nullopt defaults keep type and data required while leaving room for the check that follows
// by position. In the same way the 0 after the accessor is the first number, spelled out so that
// BarcodeDataProblem can follow it.
SectionFormat<TBarcodeItem> BarcodeFormat()
{
    using B = TBarcodeItem;
    const QString zero = QStringLiteral("0");
    return {QStringLiteral("Barcode"), kBarcodeCount, false, QStringLiteral("バーコード"),
        "barcodes",
        {
            {QStringLiteral("type"), &B::type, QStringLiteral("種類"), std::nullopt,
                &BarcodeTypeProblem},
            {QStringLiteral("data"), &B::data, QStringLiteral("データ"), std::nullopt,
                &FormatProblem},
            {QStringLiteral("top"), &B::top, QStringLiteral("上端")},
            {QStringLiteral("bottom"), &B::bottom, QStringLiteral("下端")},
            {QStringLiteral("left"), &B::left, QStringLiteral("左端")},
            {QStringLiteral("right"), &B::right, QStringLiteral("右端")},
            {QStringLiteral("date"), &B::date, QStringLiteral("日付の項目"), zero,
                &BarcodeDateProblem},
            {QStringLiteral("human_readable"), &B::human_readable,
                QStringLiteral("文字を付ける"), QStringLiteral("1"), &HumanReadableProblem},
        },
        [](TLabelDefinition& d, int number) -> B& { return d.barcodes[number]; }, 0,
        &BarcodeDataProblem};
}

} // namespace

const DefinitionFormat& LabelonFormat()
{
    // Built on the first call and shared from then on, so the returned reference stays good while
    // the program runs. The order must match the members of DefinitionFormat: DateFormat and
    // ExtraDateFormat have the same type, so swapping them would compile and mix up the two kinds
    // of date.
    static const DefinitionFormat format {
        PaperFormat(), DateFormat(), ExtraDateFormat(), CaptionFormat(), BarcodeFormat()};
    return format;
}

} // namespace labelon
