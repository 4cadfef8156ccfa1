#include "render/barcode_drawing.h"
#include "render/label_layout.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace labelon {
namespace {

// One label of 100 x 60 units holding a Code 128 without text (132 modules
// wide with its quiet zones, 50 high), drawn at the given pixels per unit.
TLabelDefinition OneBarcodeLabel(int columns)
{
    TLabelDefinition definition;
    definition.paper = {true, 100 * columns, 60, 0, 0, 100, 60, columns, 1, 0, 0,
        QStringLiteral("Noto Sans CJK JP")};
    definition.barcodes[0]
        = {true, QStringLiteral("code128"), QStringLiteral("LOT 2612"), 5, 55, 0, 100, 0, 0};
    return definition;
}

QImage Drawn(const TLabelDefinition& definition, double pixelsPerUnit, const LabelSelection& selected)
{
    const int width = static_cast<int>(definition.paper.width * pixelsPerUnit);
    const int height = static_cast<int>(definition.paper.height * pixelsPerUnit);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWindow(0, 0, definition.paper.width, definition.paper.height);
    painter.setViewport(0, 0, width, height);
    TLabelLayout layout;
    BuildLabelLayout(layout, painter, definition, QDate(2026, 12, 15));
    EXPECT_EQ(layout.barcodeCount, 1);
    DrawLabelTexts(layout, painter, selected, definition.paper.width, definition.paper.height);
    return image;
}

// The dark runs along the image's middle row: starts and lengths.
std::vector<std::pair<int, int>> DarkRuns(const QImage& image)
{
    std::vector<std::pair<int, int>> runs;
    const int y = image.height() / 2;
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) >= 128)
            continue;
        if (!runs.empty() && runs.back().first + runs.back().second == x)
            ++runs.back().second;
        else
            runs.push_back({x, 1});
    }
    return runs;
}

TEST(DrawBarcode, RasterModulesAreWholePixelsCentredInTheBox)
{
    // Pixels per unit where a module (100 / 132 units at most) is not a whole
    // number of pixels: the modules are rounded down to whole pixels.
    const struct {
        double pixelsPerUnit;
        int pixelsPerModule;
    } cases[] = {{1.4, 1}, {2.7, 2}, {4.0, 3}, {5.33, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixelsPerUnit);
        const QImage image = Drawn(OneBarcodeLabel(1), c.pixelsPerUnit, [](int, int) { return true; });
        const int y = image.height() / 2;
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            ASSERT_TRUE(grey == 0 || grey == 255) << "a blurred edge at x = " << x;
        }
        const auto runs = DarkRuns(image);
        ASSERT_FALSE(runs.empty());
        int modules = 0;
        for (const auto& [start, length] : runs) {
            EXPECT_EQ(length % c.pixelsPerModule, 0) << "a bar at " << start;
            modules += length / c.pixelsPerModule;
        }
        EXPECT_GT(modules, 40); // bars of a 112-module symbol
        // Centred: as much room on either side, to within a pixel.
        const int left = runs.front().first;
        const int right = image.width() - (runs.back().first + runs.back().second);
        EXPECT_LE(std::abs(left - right), 1);
        // The symbol's bars span 112 modules.
        EXPECT_EQ(runs.back().first + runs.back().second - left, 112 * c.pixelsPerModule);
    }
}

TEST(DrawBarcode, SkippedLabelsGetNone)
{
    const QImage image = Drawn(OneBarcodeLabel(2), 2, [](int column, int) { return column == 1; });
    const auto runs = DarkRuns(image);
    ASSERT_FALSE(runs.empty());
    EXPECT_GE(runs.front().first, 200) << "a bar in the skipped first label";
}

TEST(PlaceBarcode, DataRefusedOnThePrintDateIsNotPlaced)
{
    TLabelDefinition definition = OneBarcodeLabel(1);
    // Two-digit years fill AI 11 with four digits only: refused on any date.
    definition.barcodes[0].type = QStringLiteral("gs1-128");
    definition.barcodes[0].data = QStringLiteral("(01)04912345678904(11){yyMM}");
    EXPECT_FALSE(PlaceBarcode(definition.barcodes[0], definition, QDate(2026, 12, 15)));
    definition.barcodes[0].data = QStringLiteral("(01)04912345678904(11){yyMMdd}");
    const auto placed = PlaceBarcode(definition.barcodes[0], definition, QDate(2026, 12, 15));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->left, 0);
    EXPECT_EQ(placed->bottom, 55);
}

} // namespace
} // namespace labelon
