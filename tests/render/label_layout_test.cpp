/*
 * Checks how the texts of a label are measured and centred, and how they are then repeated over
 * the labels of a sheet. BuildLabelLayout measures the valid items with the painter's font and
 * stores their places; DrawLabelTexts takes that layout and asks a callback, label by label,
 * whether to draw. The layout has to be built first, with the painter that will draw it. Layout
 * tests read the stored numbers, while drawing tests count dark pixels or calls of the callback,
 * the measure of how much work a huge sheet causes.
 */
#include "render/label_layout.h"

#include "render/label_font.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace labelon {
namespace {

// The result is the lower edge plus half of what the size leaves of the span, and the division
// drops the fraction toward zero. For edges 10 and 20 and size 15 that is 10 + (-5 / 2) = 10 - 2 =
// 8.
TEST(CentredOffset, CentresInEitherOrderTruncatingTowardZero)
{
    struct Case {
        const char* name;
        std::int32_t edge1, edge2;
        std::int64_t size, expected;
    };
    // In the widest box the span is 4294967295, which 32 bits signed cannot hold: -2147483648 +
    // 4294967294 / 2 = -1.
    const Case cases[] = {
        {"10 narrower starts 5 in", 0, 30, 20, 5},
        {"reversed edges place the same", 30, 0, 20, 5},
        {"odd difference truncates", 0, 31, 20, 5},
        {"5 wider starts 2 before, not 3", 10, 20, 15, 8},
        {"negative odd difference truncates toward zero", 0, 10, 17, -3},
        {"font taller than its box starts above it", 3, 5, 6, 1},
        {"negative edges", -20, -10, 4, -17},
        {"widest box without overflow", INT32_MIN, INT32_MAX, 1, -1},
        {"zero-size box", 7, 7, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CentredOffset(c.edge1, c.edge2, c.size), c.expected);
    }
}

// From 2000 on the year is written less 2000, so 2100 becomes 100. Earlier years are written
// whole, and both kinds are padded to at least two digits, as 05 for the year 5.
TEST(FormatPrintDate, TwoDigitsAfterTwoThousandAndWholeYearsBefore)
{
    struct Case {
        QDate date;
        const char* text;
    };
    const Case cases[] = {
        {QDate(2025, 3, 9), "25/03/09"},
        {QDate(1999, 12, 31), "1999/12/31"},
        {QDate(2100, 1, 1), "100/01/01"},
        {QDate(2000, 1, 5), "00/01/05"},
        {QDate(2026, 12, 15), "26/12/15"},
        {QDate(5, 2, 3), "05/02/03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPrintDate(c.date), QString::fromLatin1(c.text)) << c.text;
}

// A valid item with a cell 10 units high in a box from 0 to 20; only the sides and the text vary.
TLabelItem Caption(const char16_t* text, std::int32_t left, std::int32_t right)
{
    return {true, 10, 0, 20, left, right, QString::fromUtf16(text)};
}

// The image must be declared before the painter: members are built in order, so the painter opens
// on a finished image, and they are destroyed in reverse, so it closes before the image goes. The
// pixels start out undefined, so a test that reads them has to fill the image first.
struct Canvas {
    QImage image {200, 200, QImage::Format_RGB32};
    QPainter painter {&image};
};

TEST(BuildLabelLayout, OnlyValidItemsTakeEntriesInOrder)
{
    TLabelDefinition definition;
    definition.paper.label_width = 100;
    definition.captions[2] = Caption(u"二", 0, 100);
    definition.captions[7] = Caption(u"seven", 100, 0);
    // This invalid item lies between two valid ones, and must neither take an entry nor leave a
    // gap between them.
    definition.captions[5] = Caption(u"never", 0, 100);
    definition.captions[5].valid = false;

    Canvas canvas;
    TLabelLayout layout;
    EXPECT_EQ(BuildLabelLayout(layout, canvas.painter, definition, QDate(2026, 12, 15)), 2);
    EXPECT_EQ(layout.items[0].text, QStringLiteral("二"));
    EXPECT_EQ(layout.items[1].text, QStringLiteral("seven"));
    // DrawLabelTexts is given no definition, so the layout has to carry the paper along.
    EXPECT_EQ(layout.paper, definition.paper);

    // The date takes the first entry, ahead of the captions. Its box is given with the edges 20
    // and 0 reversed, which must not change its place. The layout object is used a second time,
    // and its earlier entries are replaced rather than added to.
    definition.date = {true, 8, 20, 0, 0, 100, 0};
    EXPECT_EQ(BuildLabelLayout(layout, canvas.painter, definition, QDate(2026, 12, 15)), 3);
    const TPlacedText& date = layout.items[0];
    EXPECT_EQ(date.text, QStringLiteral("26/12/15"));
    EXPECT_EQ(date.y, 6); // (20 - 8) / 2
    EXPECT_EQ(date.x, (100 - date.width) / 2);
}

TEST(BuildLabelLayout, MeasuresWithTheCanvasFaceAtTheCellHeight)
{
    TLabelDefinition definition;
    definition.captions[0] = {true, 40, 0, 40, 0, 1000, QStringLiteral("賞味期限 Best before")};
    Canvas canvas;
    TLabelLayout layout;
    BuildLabelLayout(layout, canvas.painter, definition, QDate(2026, 1, 1));

    // The same font is built here on its own, for the same image, so that both measurements use
    // one resolution. At this height the font needs no scaling, so its metrics can be compared
    // directly with the layout's units.
    const ScaledFont font = LabelFont(canvas.painter.font(), 40, canvas.image);
    EXPECT_EQ(font.scale, 1);
    const QFontMetricsF metrics(font.font, &canvas.image);
    EXPECT_NEAR(metrics.height(), 40.0, 0.5); // ascent + descent make the cell
    EXPECT_EQ(layout.items[0].width,
        std::llround(metrics.horizontalAdvance(definition.captions[0].caption)));
    EXPECT_EQ(layout.items[0].x, (1000 - layout.items[0].width) / 2);
}

// A negative font height is an em; the cell drawn for it is taller, and the
// text is centred on that cell, not on the em.
TEST(BuildLabelLayout, EmHeightsAreCentredOnTheCellDrawn)
{
    Canvas canvas;
    const QFont face = canvas.painter.font();
    struct Case {
        const char* name;
        std::int32_t font_height, top, bottom;
    };
    const Case cases[] = {
        {"em of 10 in a box 0..20", -10, 0, 20},
        {"em of 10 in a box given bottom first", -10, 20, 0},
        {"em taller than its box", -40, 0, 20},
        {"em of 1", -1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLabelDefinition definition;
        definition.captions[0]
            = {true, c.font_height, c.top, c.bottom, 0, 100, QStringLiteral("日付")};
        TLabelLayout layout;
        BuildLabelLayout(layout, canvas.painter, definition, QDate(2026, 1, 1));

        const ScaledFont font = LabelFont(face, c.font_height, canvas.image);
        // The font may be built at another size than asked for, and its scale brings the metrics
        // back to label units.
        const qreal cell = QFontMetricsF(font.font, &canvas.image).height() * font.scale;
        EXPECT_GT(cell, -c.font_height) << "a cell is taller than its em";
        EXPECT_EQ(DrawnCellHeight(face, c.font_height), std::llround(cell));
        const std::int64_t span = std::abs(c.bottom - c.top);
        // The lower of the two edges is the start, whichever was given first. An em of 40 has a
        // cell above 40, so in a box of 20 the text starts more than 10 units before the box.
        EXPECT_EQ(layout.items[0].y, std::min(c.top, c.bottom) + (span - std::llround(cell)) / 2);
        // The layout keeps the height as given, sign included, so drawing still knows that it is
        // an em.
        EXPECT_EQ(layout.items[0].font_height, c.font_height);
    }
    TLabelDefinition definition;
    definition.captions[0] = {true, -10, 0, 20, 0, 100, QStringLiteral("x")};
    TLabelLayout layout;
    BuildLabelLayout(layout, canvas.painter, definition, QDate(2026, 1, 1));
    // A cell taller than the em of 10 must start before (20 - 10) / 2 = 5.
    EXPECT_LT(layout.items[0].y, 5) << "not centred as a cell of -10 units (y = 15)";
}

// Widths grow in proportion to the height at every height, also where Qt
// would fall back to drawing boxes (ems above 65535 pixels).
TEST(BuildLabelLayout, HugeHeightsMeasureInProportion)
{
    Canvas canvas;
    const QString text = QStringLiteral("賞味期限 Best before");
    // The box is empty because only the measured width is read, which does not depend on it.
    const auto widthAt = [&](std::int32_t height) {
        TLabelDefinition definition;
        definition.captions[0] = {true, height, 0, 0, 0, 0, text};
        TLabelLayout layout;
        BuildLabelLayout(layout, canvas.painter, definition, QDate(2026, 1, 1));
        return static_cast<double>(layout.items[0].width);
    };
    const double perUnit = widthAt(1000) / 1000;
    // If the text measured nothing, the comparisons below would compare 0 with 0 and pass.
    ASSERT_GT(perUnit, 1.0);
    struct Case {
        const char* name;
        std::int32_t height;
    };
    // INT32_MIN has a case of its own because its negation does not fit in 32 bits.
    const Case cases[] = {
        {"the largest outline size", 16384},
        {"just below the fallback", 65000},
        {"just above the fallback", 70000},
        {"a million", 1000000},
        {"the largest cell", INT32_MAX},
        {"the largest em", -INT32_MAX},
        {"the smallest em", INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference width is per unit of cell height, so an em is first turned into the height
        // of its cell.
        const double height
            = c.height > 0 ? c.height : DrawnCellHeight(canvas.painter.font(), c.height);
        EXPECT_NEAR(widthAt(c.height) / height, perUnit, perUnit * 0.01);
    }
}

// Counts dark pixels inside a rectangle of the image.
int InkIn(const QImage& image, QRect area)
{
    // QRect's bottom() and right() are the last row and column inside, hence the <= in both loops.
    // The area must lie within the image.
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

TEST(DrawLabelTexts, WritesIntoSelectedLabelsOnly)
{
    TLabelDefinition definition;
    // Sixteen labels of 50 x 50 units fill the canvas exactly, at one pixel per unit.
    definition.paper = {true, 200, 200, 0, 0, 50, 50, 4, 4, 0, 0, QString()};
    definition.captions[0] = {true, 30, 10, 40, 0, 50, QStringLiteral("■")};
    Canvas canvas;
    canvas.image.fill(Qt::white);
    TLabelLayout layout;
    BuildLabelLayout(layout, canvas.painter, definition, QDate(2026, 1, 1));
    std::vector<std::pair<int, int>> asked;
    DrawLabelTexts(
        layout, canvas.painter,
        [&](int column, int row) {
            asked.emplace_back(column, row);
            return !(column == 1 && row == 2);
        },
        200, 200);
    // Painting ends before the pixels are read, so that what is counted is final.
    canvas.painter.end();

    ASSERT_EQ(asked.size(), 16u);
    EXPECT_EQ(asked[1], std::make_pair(1, 0)); // row by row, columns inside
    EXPECT_EQ(asked[4], std::make_pair(0, 1));
    // The refused label (1, 2) covers x 50 to 99 and y 100 to 149. No ink at all there also means
    // that its neighbours' texts stay inside their own labels.
    EXPECT_EQ(InkIn(canvas.image, QRect(50, 100, 50, 50)), 0);
    EXPECT_GT(InkIn(canvas.image, QRect(0, 100, 50, 50)), 100);
    EXPECT_GT(InkIn(canvas.image, QRect(150, 150, 50, 50)), 100);
}

// A text too large for Qt's outline engines is drawn as glyphs all the same:
// "一" at a cell of 200000 units, on a canvas of 1 pixel per 1000 units, is
// one horizontal bar of 200 pixels, not a box.
TEST(DrawLabelTexts, HugeTextIsDrawnAsGlyphs)
{
    TLabelDefinition definition;
    definition.paper = {true, 200000, 200000, 0, 0, 200000, 200000, 1, 1, 0, 0, QString()};
    definition.captions[0] = {true, 200000, 0, 200000, 0, 200000, QStringLiteral("一")};
    Canvas canvas;
    canvas.image.fill(Qt::white);
    canvas.painter.setWindow(0, 0, 200000, 200000);
    canvas.painter.setViewport(0, 0, 200, 200);
    TLabelLayout layout;
    BuildLabelLayout(layout, canvas.painter, definition, QDate(2026, 1, 1));
    DrawLabelTexts(
        layout, canvas.painter, [](int, int) { return true; }, 200000, 200000);
    canvas.painter.end();

    const int ink = InkIn(canvas.image, QRect(0, 0, 200, 200));
    EXPECT_GT(ink, 200) << "something is drawn";
    // A quarter of the picture is 10000 pixels. A bar across the whole width stays below that
    // unless it is 50 pixels thick.
    EXPECT_LT(ink, 200 * 200 / 4) << "a bar, not a filled or outlined box";
    EXPECT_EQ(InkIn(canvas.image, QRect(0, 0, 200, 40)), 0) << "nothing at the top";
}

// A mapping that stretches one way only, as a long narrow paper gets on a
// page, makes glyphs millions of pixels tall and a hair wide. Qt judges
// glyphs by their area, hands such ones to FreeType, which cannot render them,
// and then reads a null bitmap: the process died here (found by the draw
// fuzzer, whose input this is). Their outlines are filled instead.
TEST(DrawLabelTexts, TextStretchedOneWayDoesNotCrash)
{
    TLabelDefinition definition;
    definition.paper = {true, INT32_MAX, INT32_MAX, -5, -5, INT32_MAX, INT32_MIN, INT32_MAX,
        INT32_MAX, 16776961, 1, QStringLiteral("Noto Sans CJK JP")};
    definition.date = {true, INT32_MAX, INT32_MIN, INT32_MAX, 0, 1, 0};
    definition.captions[0] = {true, 70000, 0, 100, 0, 100, QStringLiteral("ab")};
    for (const bool transposed : {false, true}) {
        SCOPED_TRACE(transposed ? "wide" : "tall");
        Canvas canvas;
        // A window INT32_MAX units wide and 1 high on 32 x 32 pixels gives 32 pixels per unit down
        // but almost none across. The transposed run stretches the other way.
        canvas.painter.setWindow(0, 0, transposed ? 1 : INT32_MAX, transposed ? INT32_MAX : 1);
        canvas.painter.setViewport(0, 0, 32, 32);
        // The face is set before the layout is built, because the layout measures with the
        // painter's font.
        UseDefinitionFace(canvas.painter, definition.paper);
        TLabelLayout layout;
        EXPECT_EQ(BuildLabelLayout(layout, canvas.painter, definition, QDate(2026, 12, 15)), 2);
        // Half of the labels are accepted, in a checkerboard. Nothing is checked about the pixels:
        // the test passes when the call returns. The width is widened to 64 bits before 1 is
        // added, which would overflow an int.
        DrawLabelTexts(
            layout, canvas.painter, [](int c, int r) { return (c + r) % 2 == 0; },
            std::int64_t {INT32_MAX} + 1, 2);
    }
}

// Labels a unit apart under texts far larger than that all reach the canvas
// (found by the draw fuzzer, which waited minutes on one sheet); the work is
// bounded by what the picture can show. The canvas is 200 x 200 pixels.
TEST(DrawLabelTexts, LabelsCloserThanTheirTextsAreLargeAreBounded)
{
    struct Case {
        const char* name;
        std::int32_t unitsOnCanvas; // mapped onto the canvas's 200 pixels
        std::int32_t fontHeight;
        QString caption;
        std::int64_t least, most;
    };
    // With 20000 units on 200 pixels a pixel covers 100 labels each way, so the walk must step
    // over labels and ask about roughly one per pixel. There a text of 200 units is two pixels
    // tall, and one of 50 is half a pixel and not asked about at all.
    const Case cases[] = {
        {"texts over many labels: those whose own box is in sight", 200, 10000,
            QStringLiteral("x"), 200 * 200, 201 * 201},
        // The texts, two pixels tall, reach a few pixels beyond the canvas.
        {"labels closer than a pixel: one per pixel", 20000, 200, QStringLiteral("x"), 200 * 200,
            205 * 205},
        {"a text taller than any picture is left out", 200, 10000000, QStringLiteral("x"), 0, 0},
        {"a text lower than a pixel is left out", 20000, 50, QStringLiteral("x"), 0, 0},
        {"an empty text draws nothing", 200, 10000, QString(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLabelDefinition definition;
        definition.paper = {true, c.unitsOnCanvas, c.unitsOnCanvas, 0, 0, 1, 1, INT32_MAX,
            INT32_MAX, 0, 0, QString()};
        definition.captions[0] = {true, c.fontHeight, 0, 1, 0, 1, c.caption};
        Canvas canvas;
        canvas.painter.setWindow(0, 0, c.unitsOnCanvas, c.unitsOnCanvas);
        canvas.painter.setViewport(0, 0, 200, 200);
        TLabelLayout layout;
        BuildLabelLayout(layout, canvas.painter, definition, QDate(2026, 1, 1));
        std::int64_t visited = 0;
        // The callback counts and then refuses, so the count shows how many labels were considered
        // without the cost of drawing them.
        DrawLabelTexts(
            layout, canvas.painter, [&](int, int) { return ++visited, false; }, c.unitsOnCanvas,
            c.unitsOnCanvas);
        EXPECT_GE(visited, c.least);
        EXPECT_LE(visited, c.most);
    }
}

TEST(DrawLabelTexts, NeverWalksLabelsOffThePaper)
{
    TLabelDefinition definition;
    // The canvas has room for 20 x 20 of these labels, so the limit has to come from the paper
    // size passed in, not from the picture.
    definition.paper = {true, 100, 100, 0, 0, 10, 10, INT32_MAX, INT32_MAX, 0, 0, QString()};
    definition.captions[0] = {true, 5, 0, 10, 0, 10, QStringLiteral("x")};
    Canvas canvas;
    TLabelLayout layout;
    BuildLabelLayout(layout, canvas.painter, definition, QDate(2026, 1, 1));
    std::int64_t visited = 0;
    DrawLabelTexts(
        layout, canvas.painter, [&](int, int) { return ++visited, true; }, 100, 100);
    // One label more each way is allowed for a text that touches the edge of the paper.
    EXPECT_LE(visited, 11 * 11);
    EXPECT_GE(visited, 10 * 10);
}

TEST(DrawLabelTexts, VisitsOnlyTheLabelsOfAnAreaFarIntoTheSheet)
{
    TLabelDefinition definition;
    definition.paper
        = {true, INT32_MAX, INT32_MAX, 0, 0, 10, 10, INT32_MAX, INT32_MAX, 0, 0, QString()};
    definition.captions[0] = {true, 5, 0, 10, 0, 10, QStringLiteral("x")};
    Canvas canvas;
    TLabelLayout layout;
    BuildLabelLayout(layout, canvas.painter, definition, QDate(2026, 1, 1));
    std::int64_t visited = 0;
    // The starting values are the opposite extremes, so the first label visited replaces the
    // lowest column.
    int lowestColumn = INT32_MAX, highestRow = 0;
    DrawLabelTexts(
        layout, canvas.painter,
        [&](int column, int row) {
            ++visited;
            lowestColumn = std::min(lowestColumn, column);
            highestRow = std::max(highestRow, row);
            return true;
        },
        UnitArea {1000000000, 2000000000, 30, 20});
    // The area covers columns 100000000 to 100000002 and rows 200000000 to 200000001, so at least
    // 3 x 2 labels. The upper bound leaves room for one more on each side. The area lies far
    // outside the canvas, so it alone decides which labels are visited.
    EXPECT_LE(visited, 5 * 4);
    EXPECT_GE(visited, 3 * 2);
    EXPECT_GE(lowestColumn, 99999998);
    EXPECT_LE(highestRow, 200000003);
}

} // namespace
} // namespace labelon
