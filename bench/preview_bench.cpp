// Loading a definition and drawing its picture in-process, as labelon-cli png
// does; the picture of the largest possible sheet; and what the window's view
// draws for one paint of a 1600 x 1000 view.
#include "definition/definition_loader.h"
#include "render/sheet_preview.h"
#include "render/sheet_printer.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

namespace {

using namespace labelon;

const LabelSelection kAllSelected = [](int, int) { return true; };

void LoadAndPreview(benchmark::State& state, const char* file)
{
    const QString path = QStringLiteral(LABELON_BENCH_DATA "/") + QString::fromLatin1(file);
    for (auto _ : state) {
        const LoadResult result = LoadDefinition(path);
        if (!result.loaded) {
            state.SkipWithError("the sheet did not load");
            return;
        }
        const QImage picture
            = RenderSheetPreview(*result.definition, QDate(2026, 12, 15), kAllSelected);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// 24 labels in millimetres: a 420 x 594 picture.
BENCHMARK_CAPTURE(LoadAndPreview, sheet_24_labels_mm, "tests/definition/data/sheet.sjis.txt")
    ->Unit(benchmark::kMillisecond);
// The same stock in 0.1 mm: a 4200 x 5940 picture.
BENCHMARK_CAPTURE(LoadAndPreview, sheet_24_labels_tenth_mm, "examples/default.txt")
    ->Unit(benchmark::kMillisecond);

void PreviewOfTheLargestSheet(benchmark::State& state)
{
    TLabelDefinition definition;
    definition.paper = {true, 210, 297, 0, 0, 10, 10, INT32_MAX, INT32_MAX, 0, 0,
        QStringLiteral("Noto Sans CJK JP")};
    definition.date = {true, 4, 1, 5, 0, 10, 0};
    definition.captions[0] = {true, 3, 6, 9, 0, 10, QStringLiteral("賞味期限")};
    for (auto _ : state) {
        const QImage picture = RenderSheetPreview(definition, QDate(2026, 12, 15), kAllSelected);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(PreviewOfTheLargestSheet)->Unit(benchmark::kMillisecond);

// 100 000 labels on one sheet (250 x 400 labels of 2 units, each with a
// text), as many as a sheet may have: its picture at two pixels per unit
// (1000 x 1600 pixels) and its printed page as PDF.
TLabelDefinition HundredThousandLabels()
{
    TLabelDefinition definition;
    definition.paper
        = {true, 500, 800, 0, 0, 2, 2, 250, 400, 0, 0, QStringLiteral("Noto Sans CJK JP")};
    definition.captions[0] = {true, 2, 0, 2, 0, 2, QStringLiteral("X")};
    return definition;
}

void PreviewOfAHundredThousandLabels(benchmark::State& state)
{
    const TLabelDefinition definition = HundredThousandLabels();
    for (auto _ : state) {
        const QImage picture = RenderSheetPreview(definition, QDate(2026, 12, 15), kAllSelected);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(PreviewOfAHundredThousandLabels)->Unit(benchmark::kMillisecond);

void PdfOfAHundredThousandLabels(benchmark::State& state)
{
    const TLabelDefinition definition = HundredThousandLabels();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(1200);
            if (!PrintSheet(writer, definition, 1, QDate(2026, 12, 15), kAllSelected).isEmpty()) {
                state.SkipWithError("the sheet was refused");
                return;
            }
        }
        state.counters["bytes"] = static_cast<double>(buffer.size());
    }
}
BENCHMARK(PdfOfAHundredThousandLabels)->Unit(benchmark::kMillisecond);

// One paint of the view: the part in sight at a zoom, skipped labels marked.
void ViewPaint(benchmark::State& state, const char* file, double pixelsPerUnit)
{
    const QString path = QStringLiteral(LABELON_BENCH_DATA "/") + QString::fromLatin1(file);
    const LoadResult result = LoadDefinition(path);
    if (!result.loaded) {
        state.SkipWithError("the sheet did not load");
        return;
    }
    SheetSelection selection = SheetSelection::ForPaper(result.definition->paper);
    selection.StartAtIndex(5);
    QImage view(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        view.fill(Qt::white);
        QPainter painter(&view);
        DrawSheetPicture(painter, *result.definition, QDate(2026, 12, 15), std::cref(selection),
            {pixelsPerUnit, view.rect(), &selection, true});
    }
}
BENCHMARK_CAPTURE(ViewPaint, sheet_24_labels_mm_at_2, "tests/definition/data/sheet.sjis.txt", 2.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ViewPaint, sheet_24_labels_tenth_mm_at_fit, "examples/default.txt", 0.33)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ViewPaint, largest_grid_at_fit, "bench/data/largest_grid.txt", 0.33)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ViewPaint, largest_grid_at_2, "bench/data/largest_grid.txt", 2.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ViewPaint, largest_grid_at_8, "bench/data/largest_grid.txt", 8.0)
    ->Unit(benchmark::kMillisecond);

} // namespace
