#include "render/label_layout.h"

#include "render/label_font.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace labelon {
namespace {

TEST(CentredOffset, CentresInEitherOrderTruncatingTowardZero)
{
    struct Case {
        const char* name;
        std::int32_t edge1, edge2;
        std::int64_t size, expected;
    };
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

TLabelItem Caption(const char16_t* text, std::int32_t left, std::int32_t right)
{
    return {true, 10, 0, 20, left, right, QString::fromUtf16(text)};
}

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
    definition.captions[5] = Caption(u"never", 0, 100);
    definition.captions[5].valid = false;

    Canvas canvas;
    TLabelLayout layout;
    EXPECT_EQ(BuildLabelLayout(layout, canvas.painter, definition, QDate(2026, 12, 15)), 2);
    EXPECT_EQ(layout.items[0].text, QStringLiteral("二"));
    EXPECT_EQ(layout.items[1].text, QStringLiteral("seven"));
    EXPECT_EQ(layout.paper, definition.paper);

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

    const QFont font = LabelFont(canvas.painter.font(), 40, canvas.image);
    const QFontMetricsF metrics(font, &canvas.image);
    EXPECT_NEAR(metrics.height(), 40.0, 0.5); // ascent + descent make the cell
    EXPECT_EQ(layout.items[0].width,
        std::llround(metrics.horizontalAdvance(definition.captions[0].caption)));
    EXPECT_EQ(layout.items[0].x, (1000 - layout.items[0].width) / 2);
}

// Counts dark pixels inside a rectangle of the image.
int InkIn(const QImage& image, QRect area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

TEST(DrawLabelTexts, WritesIntoSelectedLabelsOnly)
{
    TLabelDefinition definition;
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
    canvas.painter.end();

    ASSERT_EQ(asked.size(), 16u);
    EXPECT_EQ(asked[1], std::make_pair(1, 0)); // row by row, columns inside
    EXPECT_EQ(asked[4], std::make_pair(0, 1));
    EXPECT_EQ(InkIn(canvas.image, QRect(50, 100, 50, 50)), 0);
    EXPECT_GT(InkIn(canvas.image, QRect(0, 100, 50, 50)), 100);
    EXPECT_GT(InkIn(canvas.image, QRect(150, 150, 50, 50)), 100);
}

TEST(DrawLabelTexts, NeverWalksLabelsOffThePaper)
{
    TLabelDefinition definition;
    definition.paper = {true, 100, 100, 0, 0, 10, 10, INT32_MAX, INT32_MAX, 0, 0, QString()};
    definition.captions[0] = {true, 5, 0, 10, 0, 10, QStringLiteral("x")};
    Canvas canvas;
    TLabelLayout layout;
    BuildLabelLayout(layout, canvas.painter, definition, QDate(2026, 1, 1));
    std::int64_t visited = 0;
    DrawLabelTexts(
        layout, canvas.painter, [&](int, int) { return ++visited, true; }, 100, 100);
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
    EXPECT_LE(visited, 5 * 4);
    EXPECT_GE(visited, 3 * 2);
    EXPECT_GE(lowestColumn, 99999998);
    EXPECT_LE(highestRow, 200000003);
}

} // namespace
} // namespace labelon
