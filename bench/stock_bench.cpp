// Loading a user catalogue of 10 000 and 30 000 generated sheets (ids s0,
// s1, ...) laid over the shipped list, from a file as the program reads it.
#include "stock/stock_catalogue.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace labelon;

QByteArray GeneratedCatalogue(int count)
{
    QByteArray json = "{\"stock\": [";
    for (int i = 0; i < count; ++i) {
        // The separator goes before every entry but the first, so the array has no trailing comma,
        // which JSON forbids.
        if (i > 0)
            json += ",\n";
        // replace changes every %1, so entry 7 gets both the id s7 and the name "sheet 7".
        json += QByteArray(R"({"id": "s%1", "name": "sheet %1",)"
                           R"( "paper": {"width_mm": 210, "height_mm": 297},)"
                           R"( "label": {"width_mm": 70, "height_mm": 37}, "columns": 3,)"
                           R"( "rows": 8, "margins": {"top_mm": 0, "left_mm": 0},)"
                           R"( "pitch": {"x_mm": 70, "y_mm": 37}})")
                    .replace("%1", QByteArray::number(i));
    }
    return json + "]}";
}

void LoadUserCatalogue(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // Deletes the folder and the file when it goes out of scope, so it has to outlive the loop.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("stock.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(GeneratedCatalogue(count)) < 0) {
        state.SkipWithError("cannot write the catalogue");
        return;
    }
    // Writes out what QFile still buffers; otherwise the loader could read a cut-off file.
    file.close();
    for (auto _ : state) {
        const StockCatalogue catalogue = LoadStockCatalogue(path);
        // A lower limit, not an exact count, as the shipped entries may add to the generated ones.
        if (!catalogue.problems.isEmpty() || catalogue.entries.size() < std::size_t(count)) {
            state.SkipWithError("the catalogue was not loaded whole");
            return;
        }
        benchmark::DoNotOptimize(catalogue.entries.data());
    }
    // Gives the linear fit requested at registration its N, here 10000 or 30000.
    state.SetComplexityN(count);
}
BENCHMARK(LoadUserCatalogue)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
