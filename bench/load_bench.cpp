// What the problems list costs a load: the same file loaded with the
// fontconfig lookup of its font, with a stand-in lookup (the diagnosis
// alone), and as the baseline the reader alone without any diagnosis.
#include "definition/definition_diagnostics.h"
#include "definition/definition_loader.h"
#include "definition/definition_reader.h"
#include "definition/text_file.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

using namespace labelon;

QByteArray DefaultSheet()
{
    QFile file(QStringLiteral(LABELON_BENCH_DATA "/examples/default.txt"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QString SameFace(const QString& name)
{
    return name;
}

void LoadWithInstalledFonts(benchmark::State& state)
{
    const QByteArray bytes = DefaultSheet();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadDefinitionBytes(QStringLiteral("d.txt"), bytes).loaded);
}
BENCHMARK(LoadWithInstalledFonts)->Unit(benchmark::kMicrosecond);

void LoadWithStandInFonts(benchmark::State& state)
{
    const QByteArray bytes = DefaultSheet();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            LoadDefinitionBytes(QStringLiteral("d.txt"), bytes, AcceptAnyFontName, SameFace)
                .loaded);
    }
}
BENCHMARK(LoadWithStandInFonts)->Unit(benchmark::kMicrosecond);

// Decoding and the section readers only: the load as it was before problems.
void ReadersOnly(benchmark::State& state)
{
    const QByteArray bytes = DefaultSheet();
    for (auto _ : state) {
        const QStringList lines = SplitLines(*DecodeText(bytes, QStringLiteral("d.txt")).text);
        TLabelDefinition definition;
        benchmark::DoNotOptimize(ReadLabelPaper(definition.paper, lines));
        benchmark::DoNotOptimize(ReadDateItem(definition.date, lines));
        for (int n = 0; n < kCaptionCount; ++n)
            benchmark::DoNotOptimize(ReadLabelString(definition.captions[n], lines, n));
    }
}
BENCHMARK(ReadersOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
