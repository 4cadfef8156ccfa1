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

Problem WideText(const QStringList& lines, const QString& section, const QString& key,
    const QString& what, std::int64_t width, std::int32_t labelWidth)
{
    return {KeyLine(lines, section, key), section, key, Severity::Warning,
        QStringLiteral("%1の幅 %2 がラベルの幅 %3 を超えるため、隣のラベルにはみ出して"
                       "印刷されます。文字を減らすか font_height を小さくしてください。")
            .arg(what)
            .arg(width)
            .arg(labelWidth)};
}

} // namespace

void AddWideTextProblems(LoadResult& result, QDate printDate)
{
    if (!result.loaded || !result.definition)
        return;
    const TLabelDefinition& definition = *result.definition;
    const std::int32_t labelWidth = definition.paper.label_width;
    if (labelWidth <= 0)
        return; // no label to spill out of; the paper's own problems say so
    // The layout holds the valid items only, the date first, captions in order.
    const TLabelLayout layout = PreviewLayout(definition, printDate);
    int item = 0;
    Problems wide;
    if (definition.date.valid) {
        const TPlacedText& date = layout.items[item++];
        if (date.width > labelWidth)
            wide.push_back(
                WideText(result.lines, LabelonFormat().date.name, QStringLiteral("font_height"),
                    QStringLiteral("日付「%1」").arg(date.text), date.width, labelWidth));
    }
    for (int number = 0; number < kCaptionCount; ++number) {
        if (!definition.captions[number].valid)
            continue;
        const TPlacedText& caption = layout.items[item++];
        if (caption.width > labelWidth)
            wide.push_back(
                WideText(result.lines, LabelStringSectionName(number), QStringLiteral("caption"),
                    QStringLiteral("見出し「%1」").arg(caption.text), caption.width, labelWidth));
    }
    result.problems.insert(result.problems.end(), wide.begin(), wide.end());
    // Kept in the order of the file, as the rest of the list is.
    std::stable_sort(result.problems.begin(), result.problems.end(),
        [](const Problem& a, const Problem& b) { return a.line.value_or(0) < b.line.value_or(0); });
}

} // namespace labelon
