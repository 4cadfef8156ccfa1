/*
 * Checks the on-screen picture of a sheet: its size for a scale, the bounds on that size, and
 * which pixels are drawn. RenderSheetPreview returns a whole picture on white, while
 * DrawSheetPicture draws a chosen part of it with a painter the caller supplies, and the two must
 * agree pixel for pixel. The selection decides which labels get their texts; frames are drawn for
 * skipped labels too. Extreme definitions must still give a picture of the usual size.
 */
#include "render/sheet_preview.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace labelon {
namespace {

const LabelSelection kAllSelected = [](int, int) { return true; };

TLabelDefinition Sheet(std::int32_t columns, std::int32_t rows)
{
    TLabelDefinition definition;
    // Labels of 63 x 33 units start 7 from the left and 13 from the top, with 3 between columns
    // and none between rows, so the pitch is 66 across and 33 down.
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
    // Counts faint, smoothed edge pixels as well, so a result of 0 means that nothing at all was
    // drawn.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += !IsWhite(image.pixel(x, y));
    return count;
}

// The largest scale that shows a whole sheet, and the bounds at either side of it.
TEST(LargestWholePreviewScale, FitsAndTheNextStepDoesNot)
{
    struct Case {
        const char* name;
        std::int32_t width, height;
        double largest, tooLarge;
    };
    // The scale is cut down to three significant digits, so it never exceeds a bound. For A4 the
    // square root of 2^25 / (2100 * 2970) is about 2.3195, which gives 2.31, and for the strip
    // 16384 / 20000 = 0.8192 gives 0.819.
    const Case cases[] = {
        {"A4 in 0.1 mm: 2^25 pixels in all", 2100, 2970, 2.31, 2.32},
        {"a long strip: 16384 pixels a side", 20000, 100, 0.819, 0.82},
        {"the largest paper", INT32_MAX, INT32_MAX, 0.00000269, 0.0000027},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLabelPaper paper;
        paper.width = c.width;
        paper.height = c.height;
        // The tolerance is relative because the scales run from above 2 down to a few millionths.
        EXPECT_NEAR(LargestWholePreviewScale(paper), c.largest, c.largest * 1e-9);
        EXPECT_TRUE(PreviewShowsWholeSheet(paper, c.largest));
        EXPECT_FALSE(PreviewShowsWholeSheet(paper, c.tooLarge));
    }
    // A paper without size has no scale that could show it.
    EXPECT_EQ(LargestWholePreviewScale(TLabelPaper {}), 0);
}

TEST(PreviewPictureSize, TwoPixelsPerUnitWithinBounds)
{
    struct Case {
        const char* name;
        std::int32_t width, height;
        QSize expected;
    };
    // Papers that are too large are cut off, not shrunk, so the scale stays at two pixels per
    // unit. When both sides are too long the width gets the full side and the height what the
    // pixel limit leaves.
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
    SheetSelection selection(3, 8);
    // Column 1 of row 0 is skipped, the label just right of the first.
    selection.Set({1, 0}, false);
    const QImage picture = RenderSheetPreview(Sheet(3, 8), QDate(2026, 12, 15), selection);
    // Stops here on a wrong size, since the pixels read below would lie elsewhere or outside the
    // picture.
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

    // Lies inside the frame, leaving out one more pixel on each side, so that only texts are
    // counted.
    const QRect insideFirst(16, 28, 122, 62);
    // One label to the right is 66 units, or 132 pixels.
    const QRect insideSecond(insideFirst.translated(2 * 66, 0));
    EXPECT_GT(NonWhiteIn(picture, insideFirst), 50); // date and caption
    EXPECT_EQ(NonWhiteIn(picture, insideSecond), 0); // deselected: frame only
    // The second label starts at 73 units, so its frame is at pixel 146.
    EXPECT_FALSE(IsWhite(picture.pixel(insideSecond.left() - 2, 50)));
}

TEST(RenderSheetPreview, EmptySheetsAreWhiteAndNoPaperIsNoPicture)
{
    // Without labels there are no frames either, but the paper still has a size and gives a plain
    // white picture.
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
    // Only three columns and three rows begin on this paper, so a 9 x 9 grid already holds all
    // that can show.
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
    // The box at the ends of the range is wider than 32 bits signed can express. A label width of
    // -80 with the gap of 3 gives a pitch of -77, so the columns run to the left.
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
                // Width and gap must both be 0 for a pitch of 0. With INT32_MAX columns on one
                // spot, drawing them all would practically never end.
                d.paper.label_width = 0;
                d.paper.column_margin = 0;
                d.paper.columns = INT32_MAX;
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLabelDefinition definition = Sheet(3, 8);
        c.change(definition);
        // The right size shows that drawing got through; what the picture holds is left open.
        EXPECT_EQ(RenderSheetPreview(definition, QDate(2026, 1, 1), kAllSelected).size(),
            QSize(420, 594));
    }
}

TEST(RenderSheetPreview, ScaleSetsThePictureSize)
{
    struct Case {
        const char* name;
        double scale;
        QSize expected;
    };
    // At 0.5 the height is 148.5 and becomes 149. At a millionth both sides would round to 0, so
    // they are held at one pixel.
    const Case cases[] = {
        {"two pixels per unit by default", kPreviewPixelsPerUnit, QSize(420, 594)},
        {"one pixel per unit", 1, QSize(210, 297)},
        {"a half rounds up", 0.5, QSize(105, 149)},
        {"ten pixels per unit", 10, QSize(2100, 2970)},
        {"a tiny scale still gives a pixel", 1e-6, QSize(1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RenderSheetPreview(Sheet(3, 8), QDate(2026, 1, 1), kAllSelected, c.scale).size(),
            c.expected);
    }
}

TEST(DrawSheetPicture, APartIsTheSameAsThatPartOfTheWholePicture)
{
    SheetSelection selection(3, 8);
    // This skipped label reaches into the first part at both scales, so the comparison covers a
    // label without texts too.
    selection.Set({1, 2}, false);
    for (const double scale : {2.0, 3.0}) {
        const QImage whole = RenderSheetPreview(Sheet(3, 8), QDate(2026, 12, 15), selection, scale);
        // The part is given in pixels of the whole picture but drawn from the corner of its own
        // image. The three parts are one from the middle and two opposite corners of the sheet.
        for (const QRect part : {QRect(100, 150, 200, 120), QRect(0, 0, 64, 64),
                 QRect(whole.width() - 50, whole.height() - 30, 50, 30)}) {
            SCOPED_TRACE(
                testing::Message() << "scale " << scale << " at " << part.x() << "," << part.y());
            QImage drawn(part.size(), QImage::Format_RGB32);
            // DrawSheetPicture leaves the background to its caller, and a new QImage holds
            // undefined pixels.
            drawn.fill(Qt::white);
            QPainter painter(&drawn);
            DrawSheetPicture(painter, Sheet(3, 8), QDate(2026, 12, 15), selection,
                {scale, part, nullptr, false});
            painter.end();
            // The match is exact, so pictures put together from parts show no seams, even where
            // text or a frame is cut.
            EXPECT_EQ(drawn, whole.copy(part));
        }
    }
}

TEST(DrawSheetPicture, SkippedLabelsAreMarkedOnlyWhenAsked)
{
    SheetSelection selection(3, 8);
    selection.Set({1, 0}, false);
    const QRect insideSecond(16 + 2 * 66, 28, 122, 62); // label (1, 0) at two pixels per unit
    for (const bool mark : {false, true}) {
        SCOPED_TRACE(mark ? "marked" : "as printed");
        QImage picture(420, 594, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        DrawSheetPicture(painter, Sheet(3, 8), QDate(2026, 12, 15), selection,
            {2, picture.rect(), mark ? &selection : nullptr, false});
        painter.end();
        const int shaded = NonWhiteIn(picture, insideSecond);
        // Shading has to cover more than half of the 122 x 62 pixels, which text or an outline
        // alone would not.
        if (mark)
            EXPECT_GT(shaded, insideSecond.width() * insideSecond.height() / 2);
        else
            EXPECT_EQ(shaded, 0);
    }
}

TEST(DrawSheetPicture, CrowdedLabelsAreTintedAndSkippedBlocksShaded)
{
    // 1-unit labels everywhere: far too many to draw one by one.
    TLabelDefinition grid = Sheet(INT32_MAX, INT32_MAX);
    grid.paper.top_margin = 0;
    grid.paper.left_margin = 0;
    grid.paper.label_width = 1;
    grid.paper.label_height = 1;
    grid.paper.column_margin = 0;
    SheetSelection selection(INT32_MAX, INT32_MAX);
    // At two pixels per unit this block covers the pixels 0 to 199 across and 0 to 99 down.
    selection.SetRange({0, 0}, {99, 49}, false); // the top-left 100 x 50 labels
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    DrawSheetPicture(
        painter, grid, QDate(2026, 1, 1), selection, {2, picture.rect(), &selection, true});
    painter.end();
    // The two samples lie in label (25, 25), inside the skipped block, and in label (150, 100),
    // outside it.
    const QRgb skipped = picture.pixel(50, 50);
    const QRgb used = picture.pixel(300, 200);
    EXPECT_FALSE(IsWhite(used)) << "the grid is tinted";
    EXPECT_LT(qGray(skipped), qGray(used)) << "skipped labels are darker";
    // Labels here are two pixels wide, so frames drawn one by one could not be told apart; a
    // single even tone stands for all of them.
    EXPECT_EQ(picture.pixel(300, 250), used) << "the tint is even";
}

} // namespace
} // namespace labelon
