#!/usr/bin/env bash
# Fuzzes every target with libFuzzer under ASan and UBSan:
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default 600 seconds, all targets)
# New inputs collect in build/fuzz/corpus/<target>; a crash leaves build/fuzz/crash-* behind.
# Copy what is worth keeping into fuzz/corpus/<target>, which the test suite replays.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(detect reader load draw)

scripts/setup.sh clang libclang-rt-14-dev

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLABELON_SANITIZE=ON -DLABELON_FUZZ=ON -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
for target in "${targets[@]}"; do
    corpus=build/fuzz/corpus/$target
    mkdir -p "$corpus"
    echo "== fuzzing $target for $seconds s"
    (cd build/fuzz && "bin/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -print_final_stats=1 "corpus/$target" "../../fuzz/corpus/$target")
done
