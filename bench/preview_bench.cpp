// Loading a definition and drawing its preview, in-process, as the window
// does after Open; and the preview of the largest possible sheet.
#include "definition/definition_loader.h"
#include "render/sheet_preview.h"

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

} // namespace
