#!/usr/bin/env bash
# Prints through a real CUPS scheduler: a private one, with its own folders
# and port (never the system's), and a PDF queue. Checks that 3 copies of a
# sheet come out as exactly 3 pages.
#   cups_print_test.sh LABELON_CLI SHEET
# Exits 77 (skipped, with the reason on stdout) where no scheduler can run.
set -euo pipefail

cli=$1
sheet=$2
copies=3

skip() {
    echo "SKIPPED: $*"
    exit 77
}

[ "$(id -u)" -eq 0 ] || skip "a private CUPS scheduler with the cups-pdf backend needs root"
command -v cupsd >/dev/null || skip "cupsd is not installed (package cups)"
command -v lpadmin >/dev/null || skip "lpadmin is not installed (package cups-client)"
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "the cups-pdf backend is not installed (printer-driver-cups-pdf)"
command -v pdfinfo >/dev/null || skip "pdfinfo is not installed (poppler-utils)"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
[ -f "$ppd" ] || skip "no cups-pdf PPD at $ppd"

work=$(mktemp -d /tmp/labelon-cups.XXXXXX)
queue="labelon-test-$$"
queue_conf="/etc/cups/cups-pdf-$queue.conf" # cups-pdf reads its per-queue settings only there
cupsd_pid=
cleanup() {
    [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
    rm -f "$queue_conf"
    [ -n "${LABELON_KEEP_CUPS:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work"/{etc/ppd,spool/tmp,cache,state,log,out}
chmod -R 755 "$work"
chmod 1777 "$work/out" "$work/spool/tmp"

# A free port on the loopback interface.
port=
for candidate in $(shuf -i 20000-60000 -n 50); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
        port=$candidate
        break
    fi
done
[ -n "$port" ] || skip "no free loopback port found"

cat >"$work/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel ${LABELON_CUPS_LOGLEVEL:-warn}
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Location /admin>
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

cat >"$work/cups-files.conf" <<CONF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
SystemGroup root
CONF

cat >"$queue_conf" <<CONF
Out $work/out
AnonDirName $work/out
Log $work/log
Grp root
CONF

cupsd -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER="127.0.0.1:$port"
for _ in $(seq 1 50); do
    lpstat -r >/dev/null 2>&1 && break
    sleep 0.2
done
lpstat -r >/dev/null 2>&1 || { cat "$work/log/error_log" 2>/dev/null; skip "the private scheduler did not start"; }

lpadmin -p "$queue" -v "cups-pdf:/$queue" -P "$ppd" -E
echo "scheduler on 127.0.0.1:$port, queue $queue"

# The same printing code as the window's Print command.
"$cli" print --printer "$queue" --copies "$copies" --date 2026-12-15 "$sheet"

for _ in $(seq 1 150); do
    [ -z "$(lpstat -o "$queue" 2>/dev/null)" ] && break
    sleep 0.2
done
if [ -n "$(lpstat -o "$queue" 2>/dev/null)" ]; then
    echo "FAIL: the job did not finish"
    cat "$work/log/error_log"
    exit 1
fi

pdf=$(find "$work/out" -name '*.pdf' | head -n 1)
if [ -z "$pdf" ]; then
    echo "FAIL: the queue produced no PDF"
    cat "$work/log/error_log"
    ls -la "$work/log"
    exit 1
fi
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
echo "the job produced $pages pages"
[ "$pages" -eq "$copies" ] || { echo "FAIL: expected $copies pages"; exit 1; }
echo "1 passed, 0 failed"
