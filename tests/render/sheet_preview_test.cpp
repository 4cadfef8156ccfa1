#include "render/sheet_preview.h"

#include <gtest/gtest.h>

namespace labelon {
namespace {

const LabelSelection kAllSelected = [](int, int) { return true; };

TLabelDefinition Sheet(std::int32_t columns, std::int32_t rows)
{
    TLabelDefinition definition;
    definition.paper
        = {true, 210, 297, 13, 7, 63, 33, columns, rows, 3, 0, QStringLiteral("Noto Sans CJK JP")};
    definition.date = {true, 6, 3, 12, 0, 63, 0};
    definition.captions[0] = {true, 8, 18, 26, 0, 63, QStringLiteral("賞味期限")};
    return definition;
}

bool IsWhite(QRgb pixel)
{
    return pixel == qRgb(255, 255, 255);
}

int NonWhiteIn(const QImage& image, QRect area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += !IsWhite(image.pixel(x, y));
    return count;
}

TEST(PreviewPictureSize, TwoPixelsPerUnitWithinBounds)
{
    struct Case {
        const char* name;
        std::int32_t width, height;
        QSize expected;
    };
    const Case cases[] = {
        {"A4 in millimetres", 210, 297, QSize(420, 594)},
        {"zero width has no picture", 0, 297, QSize()},
        {"negative height has no picture", 210, -1, QSize()},
        {"largest paper is cut to the bound", INT32_MAX, INT32_MAX,
            QSize(kPreviewMaxSide, kPreviewMaxPixels / kPreviewMaxSide)},
        {"long strip keeps its width", 10, INT32_MAX, QSize(20, kPreviewMaxSide)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLabelPaper paper;
        paper.width = c.width;
        paper.height = c.height;
        EXPECT_EQ(PreviewPictureSize(paper), c.expected);
    }
}

TEST(RenderSheetPreview, FramesEveryLabelAndTextsOnlySelectedOnes)
{
    const QImage picture = RenderSheetPreview(Sheet(3, 8), QDate(2026, 12, 15),
        [](int column, int row) { return !(column == 1 && row == 0); });
    ASSERT_EQ(picture.size(), QSize(420, 594));

    // Label (0, 0) spans x 7..70 and y 13..46 in units: its frame is on the
    // outermost pixels 14 and 139 across, 26 and 91 down.
    const QRgb frame = picture.pixel(14, 50);
    EXPECT_FALSE(IsWhite(frame));
    EXPECT_EQ(qRed(frame), qGreen(frame)); // grey
    EXPECT_FALSE(IsWhite(picture.pixel(139, 50)));
    EXPECT_FALSE(IsWhite(picture.pixel(60, 26)));
    EXPECT_FALSE(IsWhite(picture.pixel(60, 91)));
    EXPECT_TRUE(IsWhite(picture.pixel(13, 50)));
    EXPECT_TRUE(IsWhite(picture.pixel(140, 50)));

    const QRect insideFirst(16, 28, 122, 62);
    const QRect insideSecond(insideFirst.translated(2 * 66, 0));
    EXPECT_GT(NonWhiteIn(picture, insideFirst), 50); // date and caption
    EXPECT_EQ(NonWhiteIn(picture, insideSecond), 0); // deselected: frame only
    EXPECT_FALSE(IsWhite(picture.pixel(insideSecond.left() - 2, 50)));
}

TEST(RenderSheetPreview, EmptySheetsAreWhiteAndNoPaperIsNoPicture)
{
    for (auto [columns, rows] : {std::pair {0, 8}, std::pair {3, 0}, std::pair {-2, -2}}) {
        const QImage picture
            = RenderSheetPreview(Sheet(columns, rows), QDate(2026, 1, 1), kAllSelected);
        EXPECT_EQ(NonWhiteIn(picture, picture.rect()), 0) << columns << " x " << rows;
    }
    TLabelDefinition noPaper = Sheet(3, 8);
    noPaper.paper.width = 0;
    EXPECT_TRUE(RenderSheetPreview(noPaper, QDate(2026, 1, 1), kAllSelected).isNull());
    EXPECT_TRUE(RenderSheetPreview(TLabelDefinition {}, QDate(2026, 1, 1), kAllSelected).isNull());
}

TEST(RenderSheetPreview, HugeSheetsDrawTheSamePictureAsTheirVisiblePart)
{
    TLabelDefinition small = Sheet(3, 8);
    small.paper.width = 150;
    small.paper.height = 100;
    TLabelDefinition huge = small;
    huge.paper.columns = INT32_MAX;
    huge.paper.rows = INT32_MAX;
    TLabelDefinition enough = small;
    enough.paper.columns = 9; // past the check boxes: every label selected either way
    enough.paper.rows = 9;
    EXPECT_EQ(RenderSheetPreview(huge, QDate(2026, 1, 1), kAllSelected),
        RenderSheetPreview(enough, QDate(2026, 1, 1), kAllSelected));
}

TEST(RenderSheetPreview, ExtremeValuesDoNotBreakDrawing)
{
    struct Case {
        const char* name;
        std::function<void(TLabelDefinition&)> change;
    };
    const Case cases[] = {
        {"largest font", [](TLabelDefinition& d) { d.captions[0].font_height = INT32_MAX; }},
        {"most negative font", [](TLabelDefinition& d) { d.date.font_height = INT32_MIN; }},
        {"zero font", [](TLabelDefinition& d) { d.date.font_height = 0; }},
        {"box at the ends of the range",
            [](TLabelDefinition& d) {
                d.captions[0].left = INT32_MIN;
                d.captions[0].right = INT32_MAX;
            }},
        {"negative pitch", [](TLabelDefinition& d) { d.paper.label_width = -80; }},
        {"margins far away",
            [](TLabelDefinition& d) {
                d.paper.left_margin = INT32_MIN;
                d.paper.top_margin = INT32_MAX;
            }},
        {"all in one place",
            [](TLabelDefinition& d) {
                d.paper.label_width = 0;
                d.paper.column_margin = 0;
                d.paper.columns = INT32_MAX;
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLabelDefinition definition = Sheet(3, 8);
        c.change(definition);
        EXPECT_EQ(RenderSheetPreview(definition, QDate(2026, 1, 1), kAllSelected).size(),
            QSize(420, 594));
    }
}

} // namespace
} // namespace labelon
