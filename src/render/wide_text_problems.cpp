#include "render/wide_text_problems.h"

#include "definition/definition_reader.h"
#include "render/sheet_preview.h"

#include <algorithm>

namespace labelon {
namespace {

// The 1-based line of the first key line of the section, or none.
std::optional<int> KeyLine(const QStringList& lines, const QString& section, const QString& key)
{
    const qsizetype header = FindSectionHeader(lines, section);
    if (header < 0)
        return std::nullopt;
    for (const qsizetype index : SectionBodyLines(lines, header)) {
        if (MatchKeyLine(lines[index], key))
            return static_cast<int>(index) + 1;
    }
    return std::nullopt;
}

} // namespace

std::vector<WideText> TextsWiderThanLabel(const TLabelDefinition& definition, QDate printDate)
{
    const std::int32_t labelWidth = definition.paper.label_width;
    if (labelWidth <= 0)
        return {}; // no label to spill out of; the paper's own problems say so
    // The layout holds the valid items only, the date first, captions in order.
    const TLabelLayout layout = PreviewLayout(definition, printDate);
    std::size_t item = 0;
    std::vector<WideText> wide;
    const auto note = [&](int caption) {
        const TPlacedText& placed = layout.items[item++];
        if (placed.width > labelWidth)
            wide.push_back({caption, placed.text, placed.width, labelWidth});
    };
    if (definition.date.valid)
        note(-1);
    for (int number = 0; number < kCaptionCount; ++number) {
        if (definition.captions[number].valid)
            note(number);
    }
    return wide;
}

QString WideTextWarning(const WideText& wide)
{
    const QString what = wide.caption < 0 ? QStringLiteral("日付「%1」").arg(wide.text)
                                          : QStringLiteral("見出し「%1」").arg(wide.text);
    return QStringLiteral("%1の幅 %2 がラベルの幅 %3 を超えるため、隣のラベルにはみ出して"
                          "印刷されます。文字を減らすか font_height を小さくしてください。")
        .arg(what)
        .arg(wide.width)
        .arg(wide.labelWidth);
}

void AddWideTextProblems(LoadResult& result, QDate printDate)
{
    if (!result.loaded || !result.definition)
        return;
    Problems wide;
    for (const WideText& text : TextsWiderThanLabel(*result.definition, printDate)) {
        const QString section = text.caption < 0 ? LabelonFormat().date.name
                                                 : LabelStringSectionName(text.caption);
        const QString key =
            text.caption < 0 ? QStringLiteral("font_height") : QStringLiteral("caption");
        wide.push_back({KeyLine(result.lines, section, key), section, key, Severity::Warning,
            WideTextWarning(text)});
    }
    result.problems.insert(result.problems.end(), wide.begin(), wide.end());
    // Kept in the order of the file, as the rest of the list is.
    std::stable_sort(result.problems.begin(), result.problems.end(),
        [](const Problem& a, const Problem& b) { return a.line.value_or(0) < b.line.value_or(0); });
}

} // namespace labelon
