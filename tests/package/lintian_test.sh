#!/usr/bin/env bash
# Debian's package checker on the package of scripts/package.sh: no errors.
#   lintian_test.sh DEB BUILT_PROGRAM
set -uo pipefail

deb=$1
built=$2
if ! command -v lintian >/dev/null; then
    echo "SKIPPED: lintian is not installed"
    exit 77
fi
if [ ! -f "$deb" ] || [ "$built" -nt "$deb" ]; then
    echo "SKIPPED: no up-to-date package at $deb: scripts/package.sh builds it"
    exit 77
fi
# Everything it says is shown; only errors fail.
lintian --no-tag-display-limit --display-info --fail-on error "$deb"
