#!/usr/bin/env bash
# Builds the Debian package from the release build tree (scripts/build.sh
# release, reused when it is there): build/release/package/labelon_VERSION_ARCH.deb.
# Install it with: sudo apt-get install ./build/release/package/labelon_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh release
rm -f build/release/package/labelon_*.deb
(cd build/release && cpack -G DEB >/dev/null)
ls build/release/package/labelon_*.deb
