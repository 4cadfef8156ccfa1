#include "cli/definition_report.h"

#include "cli/json.h"
#include "definition/definition_reader.h"

namespace labelon::cli {
namespace {

QString PaperJson(const TLabelPaper& p)
{
    using namespace json;
    return Object({
        {"valid", Bool(p.valid)},
        {"width", Number(p.width)},
        {"height", Number(p.height)},
        {"top_margin", Number(p.top_margin)},
        {"left_margin", Number(p.left_margin)},
        {"label_width", Number(p.label_width)},
        {"label_height", Number(p.label_height)},
        {"columns", Number(p.columns)},
        {"rows", Number(p.rows)},
        {"column_margin", Number(p.column_margin)},
        {"row_margin", Number(p.row_margin)},
        {"font_name", String(p.font_name)},
    });
}

QString DateJson(const TDateItem& d)
{
    using namespace json;
    return Object({
        {"valid", Bool(d.valid)},
        {"font_height", Number(d.font_height)},
        {"top", Number(d.top)},
        {"bottom", Number(d.bottom)},
        {"left", Number(d.left)},
        {"right", Number(d.right)},
        {"days_to_add", Number(d.days_to_add)},
    });
}

QString CaptionJson(const TLabelItem& c)
{
    using namespace json;
    return Object({
        {"valid", Bool(c.valid)},
        {"font_height", Number(c.font_height)},
        {"top", Number(c.top)},
        {"bottom", Number(c.bottom)},
        {"left", Number(c.left)},
        {"right", Number(c.right)},
        {"caption", String(c.caption)},
    });
}

QString SectionHeader(const QString& name, bool valid)
{
    return QStringLiteral("[%1] ; %2\n").arg(name, valid ? u"used" : u"not used");
}

QString KeyLine(const char* key, const QString& value)
{
    return QStringLiteral("%1 = %2\n").arg(QLatin1StringView(key), value);
}

QString KeyLine(const char* key, std::int32_t value)
{
    return KeyLine(key, QString::number(value));
}

QString BoxLines(std::int32_t fontHeight, std::int32_t top, std::int32_t bottom, std::int32_t left,
    std::int32_t right)
{
    return KeyLine("font_height", fontHeight) + KeyLine("top", top) + KeyLine("bottom", bottom)
        + KeyLine("left", left) + KeyLine("right", right);
}

QString PaperText(const TLabelPaper& p)
{
    return SectionHeader(QStringLiteral("LabelPaper"), p.valid) + KeyLine("font_name", p.font_name)
        + KeyLine("width", p.width) + KeyLine("height", p.height)
        + KeyLine("top_margin", p.top_margin) + KeyLine("left_margin", p.left_margin)
        + KeyLine("label_width", p.label_width) + KeyLine("label_height", p.label_height)
        + KeyLine("columns", p.columns) + KeyLine("rows", p.rows)
        + KeyLine("column_margin", p.column_margin) + KeyLine("row_margin", p.row_margin);
}

QString DateText(const TDateItem& d)
{
    return SectionHeader(QStringLiteral("Date"), d.valid)
        + BoxLines(d.font_height, d.top, d.bottom, d.left, d.right)
        + KeyLine("days_to_add", d.days_to_add);
}

QString CaptionText(const TLabelItem& c, int index)
{
    return SectionHeader(LabelStringSectionName(index), c.valid) + KeyLine("caption", c.caption)
        + BoxLines(c.font_height, c.top, c.bottom, c.left, c.right);
}

} // namespace

QString DefinitionJson(const TLabelDefinition& definition)
{
    QStringList captions;
    for (const TLabelItem& caption : definition.captions)
        captions.append(CaptionJson(caption));
    return json::Object({
        {"paper", PaperJson(definition.paper)},
        {"date", DateJson(definition.date)},
        {"captions", json::Array(captions)},
    });
}

QString DefinitionText(const TLabelDefinition& definition)
{
    // Items that were never read are left out; they would be all zeros.
    QString text = PaperText(definition.paper);
    if (definition.date != TDateItem {})
        text += u'\n' + DateText(definition.date);
    for (int n = 0; n < kCaptionCount; ++n) {
        if (definition.captions[n] != TLabelItem {})
            text += u'\n' + CaptionText(definition.captions[n], n);
    }
    return text;
}

} // namespace labelon::cli
