#!/usr/bin/env bash
# Sets up, builds and runs every test: once optimised (with the Debian package
# of scripts/package.sh), once under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Leaks of the libraries listed there are known; the tests that want stderr
# clean must not see the list of suppressions used either.
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for kind in release sanitize; do
    echo "== $kind build"
    scripts/build.sh "$kind"
    # The Debian package comes from the release tree; its tests check it.
    if [ "$kind" = release ]; then
        scripts/package.sh
    fi
    echo "== $kind tests"
    ctest --test-dir "build/$kind" --output-on-failure -j "$(nproc)"
    # A skipped test says why; make that visible rather than a bare "Skipped".
    grep -h "^SKIPPED:" "build/$kind/Testing/Temporary/LastTest.log" | sort -u || true
done
