#!/usr/bin/env bash
# The window starts without libcups and libqpdf (they come with
# labelon-print.so, when it first prints): loading them would cost every
# start-up time that only printing needs.
#   start_without_print_libraries_test.sh LABELON SHEET
set -uo pipefail
. "$(dirname "$0")/../checks.sh"

QT_QPA_PLATFORM=offscreen "$1" "$2" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT

# Up when Qt's platform plugin is loaded; then time to show the sheet.
for _ in $(seq 100); do
    grep -q libqoffscreen "/proc/$pid/maps" 2>/dev/null && break
    sleep 0.1
done
sleep 2
maps=$(cat "/proc/$pid/maps" 2>/dev/null)
check "the window is running with its widgets" "$(grep -c libQt6Widgets <<<"$maps" | sed 's/[1-9][0-9]*/yes/')" yes
check "no libcups loaded" "$(grep -c 'libcups\.so' <<<"$maps")" 0
check "no libqpdf loaded" "$(grep -c 'libqpdf\.so' <<<"$maps")" 0
check "no printing module loaded" "$(grep -c 'labelon-print\.so' <<<"$maps")" 0
checks_passed
