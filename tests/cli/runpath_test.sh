#!/usr/bin/env bash
# Where the programs look for libraries and for their modules: never
# in the current folder (an empty RUNPATH entry), never by a relative path,
# and never in a folder that other users can write to.
#   runpath_test.sh LABELON LABELON_CLI LABELON_CLI_QT_MODULE [MODULE...]
# (the modules loaded through the same search as labelon-cli-qt.so, checked
# for their own search paths)
set -uo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"

# The RPATH and RUNPATH entries of a binary, one a line (an empty line for an empty entry).
search_path() {
    readelf -d "$1" | sed -n 's/.*(R\(UN\)\?PATH).*\[\(.*\)\]$/\2/p' | tr ':' '\n'
}

for binary in "$@"; do
    name=$(basename "$binary")
    check "$name: readable by readelf" "$(readelf -d "$binary" >/dev/null 2>&1 && echo yes)" yes
    check "$name: no empty search path entry" "$(search_path "$binary" | grep -c '^$')" 0
    check "$name: no relative search path entry" \
        "$(search_path "$binary" | grep -v '^$' | grep -cv '^/')" 0
done

cli=$2
module=$3
sheet=$(dirname "$0")/../definition/data/sheet.sjis.txt
multiarch=$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)

# A folder anyone may write to: a module planted in it, beside a copy of the
# program or in its ../lib, is not loaded.
shared=$work/shared
mkdir -p "$shared/bin" "$shared/lib/$multiarch/labelon" "$shared/lib/labelon"
cp "$cli" "$shared/bin/"
for folder in "$shared/bin" "$shared/lib/$multiarch/labelon" "$shared/lib/labelon"; do
    cp "$module" "$folder/"
done
chmod 0777 "$shared"
"$shared/bin/labelon-cli" check "$sheet" >"$work/out" 2>"$work/err"
check "a module in a folder others can write: exit 1" "$?" 1
check "a module in a folder others can write: not loaded" \
    "$(grep -c 'other users can change a folder on its way; not loaded' "$work/err")" 1

# The same copy with its module in a folder of its own runs.
own=$work/own
mkdir -p "$own"
cp "$cli" "$module" "$own/"
"$own/labelon-cli" check "$sheet" >"$work/out" 2>"$work/err"
check "a module in a folder of its own: loaded" "$?" 0

# A copy without its module: its ../lib is a folder that other users made.
lone=$work/lone
mkdir -p "$lone/bin" "$lone/lib/$multiarch/labelon"
cp "$cli" "$lone/bin/"
cp "$module" "$lone/lib/$multiarch/labelon/"
chmod 0777 "$lone/lib"
"$lone/bin/labelon-cli" check "$sheet" >"$work/out" 2>"$work/err"
check "a copy without its module: its ../lib not trusted" "$?" 1

checks_passed
