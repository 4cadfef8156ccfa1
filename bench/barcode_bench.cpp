// What a GS1-128 on every label of a 65-label sheet costs: the preview
// picture and the PDF page, each without the barcode, with it, and with it
// but without its text (filled from outlines). Compare the times for the
// ratio.
#include "render/sheet_preview.h"
#include "render/sheet_printer.h"

#include <QBuffer>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

namespace {

using namespace labelon;

const LabelSelection kAllSelected = [](int, int) { return true; };

// A4 in 0.1 mm with 5 x 13 labels of 38.1 x 21.2 mm, a date on each; with
// a barcode, the lower part of each label carries it.
enum class Barcode { None, Gs1_128, Gs1_128WithoutText };

TLabelDefinition SixtyFiveLabels(Barcode barcode)
{
    TLabelDefinition definition;
    definition.paper = {true, 2100, 2970, 107, 47, 381, 212, 5, 13, 25, 0,
        QStringLiteral("Noto Sans CJK JP"), QStringLiteral("0.1mm")};
    definition.date = {true, 30, 5, 40, 0, 381, 0, 0, 0, QStringLiteral("{yyyy.MM.dd}")};
    if (barcode != Barcode::None) {
        definition.barcodes[0] = {true, QStringLiteral("gs1-128"),
            QStringLiteral("(01)04912345678904(17){yyMMdd}(10)A63"), 45, 205, 5, 376, 0,
            barcode == Barcode::Gs1_128 ? 1 : 0};
    }
    return definition;
}

void Preview(benchmark::State& state, Barcode barcode)
{
    const TLabelDefinition definition = SixtyFiveLabels(barcode);
    for (auto _ : state) {
        const QImage picture = RenderSheetPreview(definition, QDate(2026, 12, 15), kAllSelected);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK_CAPTURE(Preview, without_barcode, Barcode::None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Preview, with_gs1_128, Barcode::Gs1_128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Preview, with_gs1_128_without_text, Barcode::Gs1_128WithoutText)
    ->Unit(benchmark::kMillisecond);

void Pdf(benchmark::State& state, Barcode barcode)
{
    const TLabelDefinition definition = SixtyFiveLabels(barcode);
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
BENCHMARK_CAPTURE(Pdf, without_barcode, Barcode::None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pdf, with_gs1_128, Barcode::Gs1_128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pdf, with_gs1_128_without_text, Barcode::Gs1_128WithoutText)
    ->Unit(benchmark::kMillisecond);

} // namespace
