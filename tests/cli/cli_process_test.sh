#!/usr/bin/env bash
# labelon-cli as a script sees it: where its answers go, its exit codes, and a
# start that needs no display and grumbles about nothing, also in a root shell
# or under cron (no XDG_RUNTIME_DIR) and in a desktop session whose display is
# gone.
#   cli_process_test.sh LABELON_CLI VERSION SHEET
set -uo pipefail

cli=$1
version=$2
sheet=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"

# A session without a runtime folder whose X display does not exist.
bare() {
    env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:4077 "$@"
}

# name | arguments | the file it writes (or -)
rows=(
    "detect|detect $sheet|-"
    "check|check $sheet|-"
    "check --json|check --json $sheet|-"
    "png|png -o $work/sheet.png $sheet|$work/sheet.png"
    "pdf|pdf -o $work/sheet.pdf $sheet|$work/sheet.pdf"
)
for row in "${rows[@]}"; do
    IFS='|' read -r name arguments written <<<"$row"
    # shellcheck disable=SC2086 # the arguments are words
    bare "$cli" $arguments >"$work/out" 2>"$work/err"
    check "$name: done" "$?" 0
    check "$name: nothing on stderr" "$(cat "$work/err")" ""
    check "$name: an answer or a file" "$([ -s "$work/out" ] || [ -s "$written" ] && echo yes)" yes
done

# Which platform plugins a command loads, as the dynamic loader sees them.
platforms() {
    bare LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -o 'file=[^ ]*/platforms/lib[a-z]*' | sed 's|.*/||' | sort -u | tr '\n' ' '
}
check "detect starts no GUI platform" "$(platforms "$cli" detect "$sheet")" ""
check "check starts no GUI platform" "$(platforms "$cli" check "$sheet")" ""
check "png starts only the offscreen platform, whatever the session asks for" \
    "$(platforms QT_QPA_PLATFORM=xcb "$cli" png -o "$work/again.png" "$sheet")" "libqoffscreen "

# detect answers without loading Qt; its answers are those of the commands' table.
check "detect loads no Qt library" \
    "$(bare LD_DEBUG=files "$cli" detect "$sheet" 2>&1 >/dev/null | grep -c 'file=[^ ]*libQt6')" 0
latin1_name=$work/$'caf\xe9.txt'
cp "$sheet" "$latin1_name"
check "detect prints a file name that is not UTF-8 as its bytes" \
    "$(bare "$cli" detect "$latin1_name" | od -An -c | tr -s ' \n' ' ')" \
    "$(printf 'etSJIS\t%s\n' "$latin1_name" | od -An -c | tr -s ' \n' ' ')"
bare "$cli" detect "$work/missing.txt" "$sheet" >"$work/out" 2>"$work/err"
check "detect of a missing file: exit 1" "$?" 1
check "detect of a missing file: the system's reason" "$(cat "$work/err")" \
    "labelon-cli: $work/missing.txt: No such file or directory"
check "detect of a missing file: the other files still answered" "$(cut -f 1 "$work/out")" etSJIS
bare "$cli" detect --help >"$work/out" 2>&1
check "detect --help: its usage" "$(head -n 1 "$work/out")" "usage: labelon-cli detect FILE..."

# A file name is bytes: a new file whose name is not UTF-8 is written under
# that very name, and messages name it by its own bytes, never by "?".
mkdir "$work/names"
XDG_CONFIG_HOME="$work/config" bare "$cli" new --stock a4-2-210x148.5 \
    -o "$work/names/"$'\xfe.txt' >"$work/out" 2>"$work/err"
check "new -o a name that is not UTF-8: exit 0" "$?" 0
check "new -o a name that is not UTF-8: written under its own name" \
    "$(ls -A "$work/names" | od -An -c | tr -d ' \n')" '376.txt\n'
XDG_CONFIG_HOME="$work/config" bare "$cli" new --stock a4-2-210x148.5 \
    -o "$work/names/"$'\xfe.txt' >"$work/out" 2>"$work/err"
check "new -o that name again: the name's own byte in the refusal" \
    "$(LC_ALL=C grep -c $'\xfe[.]txt already exists' "$work/err")" 1

# set edits the file named by exactly the bytes given, and no file whose name
# reads alike: not U+FFFD for a byte that is not UTF-8, not the name without
# its U+FEFF, not a mangled Shift_JIS name.
mkdir "$work/set-names"
for name in $'\xff.txt' $'\xef\xbf\xbd.txt' $'\xef\xbb\xbfx.txt' $'\x83\x89\x83\x78\x83\x8b.txt'; do
    shown=$(printf '%s' "$name" | od -An -tx1 | tr -d ' \n')
    for decoy in $'\xef\xbf\xbd.txt' x.txt; do
        [ "$decoy" = "$name" ] || printf 'precious\n' >"$work/set-names/$decoy"
    done
    cp "$sheet" "$work/set-names/$name"
    bare "$cli" set "$work/set-names/$name" LabelPaper.rows=3 >"$work/out" 2>"$work/err"
    check "set on the name $shown: exit 0" "$?" 0
    check "set on the name $shown: that file edited" \
        "$(LC_ALL=C grep -ac '^rows *= *3' "$work/set-names/$name")" 1
    for decoy in $'\xef\xbf\xbd.txt' x.txt; do
        [ "$decoy" = "$name" ] && continue
        check "set on the name $shown: $decoy untouched" "$(cat "$work/set-names/$decoy")" precious
    done
    rm -f "$work/set-names/"*
done

for option in --help -h; do
    bare "$cli" "$option" >"$work/out" 2>"$work/err"
    check "$option: done" "$?" 0
    check "$option: the whole usage on stdout" "$(head -c 19 "$work/out")" "usage: labelon-cli "
    check "$option: every command" "$(grep -cE '^  (check|detect|png|pdf|print) ' "$work/out")" 5
    check "$option: nothing on stderr" "$(cat "$work/err")" ""
done
bare "$cli" help pdf >"$work/out" 2>"$work/err"
check "help pdf: done" "$?" 0
check "help pdf: its usage" "$(head -n 1 "$work/out" | cut -c 1-23)" "usage: labelon-cli pdf "
check "help pdf: its options" "$(grep -c -- '--paper SIZE' "$work/out")" 1
bare "$cli" --version >"$work/out" 2>"$work/err"
check "--version: done" "$?" 0
check "--version: the project's" "$(cat "$work/out")" "labelon-cli $version"
bare "$cli" frobnicate >"$work/out" 2>"$work/err"
check "a wrong command line: exit 2" "$?" 2
check "a wrong command line: nothing on stdout" "$(cat "$work/out")" ""
check "a wrong command line: the reason first" "$(head -n 1 "$work/err")" \
    "labelon-cli: unknown command 'frobnicate'"

checks_passed
