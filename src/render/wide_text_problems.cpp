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
    // The layout holds the items in use, in the order the format has them:
    // [Date], [Date1] .. [Date3], then the captions.
    const TLabelLayout layout = PreviewLayout(definition, printDate);
    std::size_t item = 0;
    std::vector<WideText> wide;
    const auto note = [&](const QString& section, bool isDate) {
        const TPlacedText& placed = layout.items[item++];
        if (placed.width > labelWidth)
            wide.push_back({section, isDate, placed.text, placed.width, labelWidth});
    };
    const DefinitionFormat& format = LabelonFormat();
    if (definition.date.valid)
        note(format.date.name, true);
    for (int number = 1; number <= kExtraDateCount; ++number) {
        if (definition.extraDates[number - 1].valid)
            note(SectionName(format.extraDates, number), true);
    }
    for (int number = 0; number < kCaptionCount; ++number) {
        if (definition.captions[number].valid)
            note(SectionName(format.captions, number), false);
    }
    return wide;
}

QString WideTextWarning(const WideText& wide)
{
    const QString what = wide.isDate ? QStringLiteral("日付「%1」").arg(wide.text)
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
        const QString key = text.isDate ? QStringLiteral("font_height") : QStringLiteral("caption");
        wide.push_back({KeyLine(result.lines, text.section, key), text.section, key,
            Severity::Warning, WideTextWarning(text)});
    }
    result.problems.insert(result.problems.end(), wide.begin(), wide.end());
    // Kept in the order of the file, as the rest of the list is.
    std::stable_sort(result.problems.begin(), result.problems.end(),
        [](const Problem& a, const Problem& b) { return a.line.value_or(0) < b.line.value_or(0); });
}

} // namespace labelon
