// A PDF of many copies of a 24-label sheet, two ways side by side: every
// page drawn anew (the way copies were made before), and one page drawn and
// shared by the other copies. Time, and the bytes that each added copy costs.
#include "page_by_page_pdf.h"

#include "definition/definition_loader.h"
#include "print/sheet_document.h"

#include <QBuffer>
#include <QPageSize>
#include <benchmark/benchmark.h>

namespace {

using namespace labelon;

const QDate kPrintDate(2026, 12, 15);

QByteArray EveryPageDrawn(const TLabelDefinition& definition, int copies)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WritePageByPagePdf(buffer, QPageSize(QPageSize::A4), QStringLiteral("bench"), definition, copies,
        kPrintDate, [](int, int) { return true; });
    return buffer.data();
}

QByteArray PageShared(const TLabelDefinition& definition, int copies)
{
    SheetDocument document;
    document.definition = definition;
    document.printDate = kPrintDate;
    document.copies = copies;
    document.title = QStringLiteral("bench");
    return MakeSheetPdf(document).pdf;
}

template <QByteArray (*Write)(const TLabelDefinition&, int)>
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
        bytes = Write(*loaded.definition, copies).size();
    const qint64 onePage = Write(*loaded.definition, 1).size();
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["bytes_per_added_page"] = static_cast<double>(bytes - onePage) / (copies - 1);
}

BENCHMARK(PdfOfCopies<EveryPageDrawn>)
    ->Name("PdfOfCopies/every_page_drawn")
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PdfOfCopies<PageShared>)
    ->Name("PdfOfCopies/one_page_shared")
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

} // namespace
