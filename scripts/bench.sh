#!/usr/bin/env bash
# Builds optimised and runs every benchmark; prints the figures.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh hyperfine uchardet
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLABELON_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build/bench -j "$(nproc)"
cp examples/default.txt build/bench/bin/default.txt

export QT_QPA_PLATFORM=offscreen
bin=build/bench/bin
"$bin/check_encoding_bench" --benchmark_min_time=0.5
"$bin/preview_bench"
# Interleaved rounds, so that both ways see the same load on a shared machine.
"$bin/pdf_bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true
# Start-up to a painted window, with the 24-label sheet in millimetres.
hyperfine --warmup 3 --runs 30 -N \
    "$bin/startup_empty_window" \
    "$bin/startup_menu_window" \
    "$bin/startup_labelon_window tests/definition/data/sheet.sjis.txt"
# One labelon-cli call against uchardet, per process.
bench/cli_start.sh "$bin/labelon-cli"
