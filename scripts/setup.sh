#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# and any further packages named on the command line (scripts/setup.sh PACKAGE...).
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-translations-l10n qt6-l10n-tools qt6-tools-dev
    libcups2-dev libqpdf-dev libicu-dev libzint-dev
    libgtest-dev libgmock-dev libbenchmark-dev libuchardet-dev libfontconfig-dev
    fonts-noto-cjk
    cups cups-client printer-driver-cups-pdf printer-driver-ptouch poppler-utils qpdf zxing-cpp-tools libzxing-dev
    dpkg-dev file librsvg2-bin lintian desktop-file-utils appstream man-db bash-completion
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
echo "setup: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
