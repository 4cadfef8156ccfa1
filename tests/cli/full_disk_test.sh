#!/usr/bin/env bash
# labelon-cli writing where a file cannot grow: past the process's file size
# limit (prlimit --fsize), and on a full 16 KiB file system. Each write is
# refused with exit 1 and the reason, and leaves the old file whole with
# nothing beside it.
#   full_disk_test.sh LABELON_CLI SHEET [--full-disk]
set -uo pipefail

cli=$1
sheet=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"

# set says why in Japanese, the other commands in English.
too_large="File too large|ファイルの大きさの上限を超えます"
no_space="No space left on device|ディスクの空きが足りません"

refused() { # description, reason (an extended regular expression), file, command...
    local description=$1 reason=$2 file=$3
    shift 3
    cp "$file" "$work/before"
    "$@" >/dev/null 2>"$work/err"
    check "$description: exit code" "$?" 1
    check "$description: reason named" "$(grep -cE "$reason" "$work/err")" 1
    check "$description: file whole" "$(cmp -s "$file" "$work/before" && echo same)" same
    check "$description: nothing left beside it" "$(ls -A "$(dirname "$file")" | tr '\n' ' ')" \
        "$(basename "$file") "
}

# A calibration file and a definition of well over 4 KiB. Without SIGXFSZ
# ignored the program is killed halfway, its temporary file left behind.
size_limit_cases() {
    export XDG_CONFIG_HOME="$work/config"
    for printer in $(seq 1 60); do
        "$cli" calibrate --printer "printer-with-a-long-name-$printer" --offset 1,2 >/dev/null
    done
    mkdir "$work/sheets"
    { cat "$sheet"; for line in $(seq 1 400); do echo "; comment line $line"; done; } \
        >"$work/sheets/sheet.txt"

    refused "calibrate past the size limit" "$too_large" \
        "$XDG_CONFIG_HOME/labelon/calibration.json" \
        prlimit --fsize=4096 "$cli" calibrate --printer another --offset 3,4
    refused "set past the size limit" "$too_large" "$work/sheets/sheet.txt" \
        prlimit --fsize=4096 "$cli" set "$work/sheets/sheet.txt" LabelPaper.rows=3
}

# Run in a mount namespace of the test's own: the files are put on a 16 KiB
# tmpfs, which is then filled up.
full_disk_cases() {
    local disk=$work/disk
    mkdir "$disk"
    mount -t tmpfs -o size=16k tmpfs "$disk" || { echo "FAIL: cannot mount a tmpfs"; return 1; }
    export XDG_CONFIG_HOME=$disk/config
    for printer in $(seq 1 20); do
        "$cli" calibrate --printer "printer-$printer" --offset 1,2 >/dev/null
    done
    mkdir "$disk/sheets" "$disk/filler"
    cp "$sheet" "$disk/sheets/sheet.txt"
    head -c 65536 /dev/zero >"$disk/filler/zeros" 2>/dev/null
    check "the file system is full" "$(df --output=avail "$disk" | tail -1 | tr -d ' ')" 0

    refused "calibrate on a full file system" "$no_space" \
        "$XDG_CONFIG_HOME/labelon/calibration.json" \
        "$cli" calibrate --printer another --offset 3,4
    refused "set on a full file system" "$no_space" "$disk/sheets/sheet.txt" \
        "$cli" set "$disk/sheets/sheet.txt" LabelPaper.rows=3
    umount "$disk"
}

if [ "${3:-}" = --full-disk ]; then
    full_disk_cases
    checks_passed
    exit
fi

size_limit_cases
# As root, or as a user where user namespaces are allowed.
if unshare --map-root-user --mount true 2>/dev/null; then
    unshare --map-root-user --mount bash "$0" "$cli" "$sheet" --full-disk
    full_disk=$?
else
    echo "no mount namespace here: the full file system cases are skipped"
    full_disk=77
fi
checks_passed || exit 1
exit "$full_disk"
