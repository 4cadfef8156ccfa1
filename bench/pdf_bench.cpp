// A PDF of many copies of a 24-label sheet: the time to write it and its
// size per page (fonts should be embedded once, not once a page).
#include "definition/definition_loader.h"
#include "render/sheet_pdf.h"

#include <QBuffer>
#include <QPageSize>
#include <benchmark/benchmark.h>

namespace {

using namespace labelon;

QByteArray WritePdf(const TLabelDefinition& definition, int copies)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteSheetPdf(buffer, QPageSize(QPageSize::A4), QStringLiteral("bench"), definition, copies,
        QDate(2026, 12, 15), [](int, int) { return true; });
    return buffer.data();
}

void PdfOfCopies(benchmark::State& state)
{
    const LoadResult loaded
        = LoadDefinition(QStringLiteral(LABELON_BENCH_DATA "/examples/default.txt"));
    if (!loaded.loaded) {
        state.SkipWithError("examples/default.txt did not load");
        return;
    }
    const int copies = static_cast<int>(state.range(0));
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = WritePdf(*loaded.definition, copies).size();
    const qint64 onePage = WritePdf(*loaded.definition, 1).size();
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["bytes_per_extra_page"] = static_cast<double>(bytes - onePage) / (copies - 1);
}
BENCHMARK(PdfOfCopies)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
