#!/usr/bin/env bash
# Builds optimised and runs every benchmark; prints the figures.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh hyperfine xvfb libx11-dev libxdamage-dev python3 uchardet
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
# The window itself on a private X display: first paint and peak memory,
# measured from outside with first_paint (see its header), interleaved.
gcc -O2 -Wall -Wextra -o build/bench/first_paint bench/startup/first_paint.c \
    $(pkg-config --cflags --libs x11 xdamage)
Xvfb :97 -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT
sleep 1
DISPLAY=:97 QT_QPA_PLATFORM=xcb python3 bench/startup/window_bench.py build/bench/first_paint "$bin" "$PWD"

# One labelon-cli call against uchardet, per process.
bench/cli_start.sh "$bin/labelon-cli"
