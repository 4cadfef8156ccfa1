#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh [release|sanitize] [cmake args...]
#   release   optimised with debug info, benchmarks and fuzz replays compiled (build/release)
#   sanitize  AddressSanitizer + UndefinedBehaviorSanitizer (build/sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."

kind=${1:-release}
shift || true
case "$kind" in
release) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLABELON_BENCH=ON -DLABELON_FUZZ=ON) ;;
sanitize) options=(-DCMAKE_BUILD_TYPE=Debug -DLABELON_SANITIZE=ON -DLABELON_FUZZ=ON) ;;
*) echo "usage: scripts/build.sh [release|sanitize] [cmake args...]" >&2; exit 2 ;;
esac

cmake -S . -B "build/$kind" -G Ninja -DLABELON_WERROR=ON "${options[@]}" "$@" >/dev/null
cmake --build "build/$kind" -j "$(nproc)"
