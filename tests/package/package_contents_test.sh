#!/usr/bin/env bash
# The Debian package that scripts/package.sh builds: where each file lands,
# what it depends on, that its desktop files and manual pages pass their
# validators, and that its labelon-cli, unpacked into a throwaway root, works
# on every example it ships.
#   package_contents_test.sh DEB VERSION EXAMPLES_DIR BUILT_PROGRAM
set -uo pipefail

deb=$1
version=$2
examples=$3
built=$4
if ! command -v dpkg-deb >/dev/null; then
    echo "SKIPPED: dpkg-deb is not installed (not a Debian system)"
    exit 77
fi
if [ ! -f "$deb" ]; then
    echo "SKIPPED: no package at $deb: scripts/package.sh builds it"
    exit 77
fi
if [ "$built" -nt "$deb" ]; then
    echo "SKIPPED: $deb is older than the build: scripts/package.sh builds it again"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"
has() { # description, command...
    checks=$((checks + 1))
    if "${@:2}" >"$work/has.log" 2>&1; then
        echo "ok: $1"
    else
        echo "FAIL: $1"
        sed 's/^/    /' "$work/has.log"
        failures=$((failures + 1))
    fi
}

# Files only (directories end in /), as absolute paths.
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\.||' | grep -v '/$' | sort >"$work/files"
contains() { grep -qxF "$1" "$work/files"; }

check "programs in /usr/bin: the two and nothing else" \
    "$(grep '^/usr/bin/' "$work/files" | tr '\n' ' ')" "/usr/bin/labelon /usr/bin/labelon-cli "
check "everything under /usr" "$(grep -vc '^/usr/' "$work/files")" 0
check "labelon-cli's Qt half and the window's printing module in labelon's own library folder" \
    "$(grep '^/usr/lib/' "$work/files" | sed -E 's|^/usr/lib/[a-z0-9_]+-linux-[a-z0-9_]+/|/usr/lib/MULTIARCH/|' | tr '\n' ' ')" \
    "/usr/lib/MULTIARCH/labelon/labelon-cli-qt.so /usr/lib/MULTIARCH/labelon/labelon-print.so "
expected=(
    /usr/share/labelon/default.txt
    /usr/share/applications/labelon.desktop
    /usr/share/icons/hicolor/scalable/apps/labelon.svg
    /usr/share/man/man1/labelon.1.gz
    /usr/share/man/man1/labelon-cli.1.gz
    /usr/share/bash-completion/completions/labelon-cli
    /usr/share/doc/labelon/copyright
    /usr/share/doc/labelon/changelog.gz
)
for size in 16 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/labelon.png")
done
for example in "$examples"/*.txt; do
    name=$(basename "$example")
    [ "$name" = default.txt ] || expected+=("/usr/share/labelon/examples/$name")
done
for path in "${expected[@]}"; do
    check "ships $path" "$(contains "$path" && echo yes)" yes
done
check "AppStream metainfo" "$(grep -c '^/usr/share/metainfo/.*\.metainfo\.xml$' "$work/files")" 1

field() { dpkg-deb -f "$deb" "$1"; }
check "version" "$(field Version)" "$version"
check "architecture" "$(field Architecture)" "$(dpkg --print-architecture)"
for dependency in fonts-noto-cjk qt6-translations-l10n libqt6gui6 libqt6printsupport6; do
    check "depends on $dependency" "$(field Depends | tr ',' '\n' | grep -c "^ *$dependency\b")" 1
done

root=$work/root
dpkg-deb -x "$deb" "$root"
if command -v desktop-file-validate >/dev/null; then
    has "the desktop entry validates" desktop-file-validate "$root/usr/share/applications/labelon.desktop"
else
    echo "skipped: desktop-file-validate is not installed (desktop-file-utils)"
fi
check "the desktop entry claims no file types" \
    "$(grep -c '^MimeType' "$root/usr/share/applications/labelon.desktop")" 0
check "the desktop entry takes a file, so file managers offer it under Open With" \
    "$(grep -c '^Exec=labelon %f$' "$root/usr/share/applications/labelon.desktop")" 1
if command -v appstreamcli >/dev/null; then
    has "the metainfo validates" appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml
else
    echo "skipped: appstreamcli is not installed (appstream)"
fi
for page in labelon labelon-cli; do
    man_page=$root/usr/share/man/man1/$page.1.gz
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man_page" >"$work/$page.txt" 2>"$work/$page.err"
    check "man $page renders without warnings" "$(cat "$work/$page.err")" ""
    check "man $page has its name" "$(grep -c "^NAME" "$work/$page.txt")" 1
done

# The unpacked programs, against the system's Qt.
cli=$root/usr/bin/labelon-cli
check "labelon-cli --version" "$("$cli" --version)" "labelon-cli $version"
for sheet in "$root"/usr/share/labelon/default.txt "$root"/usr/share/labelon/examples/*.txt; do
    name=${sheet#"$root"}
    "$cli" check "$sheet" >/dev/null 2>"$work/err"
    check "labelon-cli check $name" "$?:$(cat "$work/err")" "0:"
    "$cli" png -o "$work/sheet.png" "$sheet" 2>"$work/err"
    check "labelon-cli png $name" "$?:$(cat "$work/err")" "0:"
done

if [ -f /usr/share/bash-completion/bash_completion ]; then
    completions=$(bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        COMP_WORDS=(labelon-cli p); COMP_CWORD=1; COMP_LINE="labelon-cli p"; COMP_POINT=${#COMP_LINE}
        _labelon_cli labelon-cli p labelon-cli
        echo "${COMPREPLY[*]}"' _ "$root/usr/share/bash-completion/completions/labelon-cli")
    check "bash completes the commands" "$completions" "png pdf print"
else
    echo "skipped: bash-completion is not installed"
fi

checks_passed
