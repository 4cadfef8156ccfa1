#!/usr/bin/env bash
# Prints through a real CUPS scheduler: a private one, with its own folders
# and a random free port (never the system's, never another run's), and a
# PDF queue. Checks what labelon-cli print says and what comes out: the job's
# number, one page per copy, the printer's calibration applied, the media of
# a label's own size asked of the queue, and an honest failure when the queue
# rejects jobs or cannot take the label's size, when a waited-for job is
# cancelled and when the scheduler is gone. Given the GUI test program, it
# also runs its FollowedJob tests (the window following a job to its end) and
# its WindowMedia tests (the window's media) with these queues.
#   cups_print_test.sh LABELON_CLI SHEET [APP_TESTS]
# Exits 77 (skipped, with the reason on stdout) where no scheduler can run.
set -euo pipefail

cli=$1
sheet=$2
app_tests=${3:-}

skip() {
    echo "SKIPPED: $*"
    exit 77
}

[ "$(id -u)" -eq 0 ] || skip "a private CUPS scheduler with the cups-pdf backend needs root"
command -v cupsd >/dev/null || skip "cupsd is not installed (package cups)"
command -v lpadmin >/dev/null || skip "lpadmin is not installed (package cups-client)"
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "the cups-pdf backend is not installed (printer-driver-cups-pdf)"
for tool in pdfinfo pdftotext; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (poppler-utils)"
done
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
[ -f "$ppd" ] || skip "no cups-pdf PPD at $ppd"

work=$(mktemp -d /tmp/labelon-cups.XXXXXX)
queue="labelon-test-$$-$RANDOM"
queue_conf="/etc/cups/cups-pdf-$queue.conf" # cups-pdf reads its per-queue settings only there
# A backend that fails every job, as a printer that is off does; the
# scheduler looks for backends only in its own folder.
failing_scheme="labelon-failing-$$"
failing_backend="/usr/lib/cups/backend/$failing_scheme"
cupsd_pid=
# Runs to the end whatever failed before it, and whatever fails in it.
cleanup() {
    set +e
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2>/dev/null
        wait "$cupsd_pid" 2>/dev/null
    fi
    rm -f "$queue_conf" "/etc/cups/cups-pdf-$queue-broken.conf" "$failing_backend"
    [ -n "${LABELON_KEEP_CUPS:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work"/{etc/ppd,spool/tmp,cache,state,log,out,config}
chmod -R 755 "$work"
chmod 1777 "$work/out" "$work/spool/tmp"
# Calibrations go to a folder of this run, not the user's.
export XDG_CONFIG_HOME="$work/config"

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

write_cupsd_conf() { # port
    cat >"$work/cupsd.conf" <<CONF
Listen 127.0.0.1:$1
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
}

# lpstat -r exits 0 also when it prints "scheduler is not running".
scheduler_running() {
    kill -0 "$cupsd_pid" 2>/dev/null && lpstat -r 2>/dev/null | grep -qx "scheduler is running"
}

# Starts cupsd on a free loopback port; another run may take the port
# between the look and the bind, so a scheduler that dies is tried again.
start_scheduler() {
    for _ in 1 2 3; do
        local port=
        for candidate in $(shuf -i 20000-60000 -n 50); do
            if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
                port=$candidate
                break
            fi
        done
        [ -n "$port" ] || continue
        write_cupsd_conf "$port"
        cupsd -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" &
        cupsd_pid=$!
        export CUPS_SERVER="127.0.0.1:$port"
        for _ in $(seq 1 100); do
            scheduler_running && return 0
            kill -0 "$cupsd_pid" 2>/dev/null || break
            sleep 0.2
        done
        kill "$cupsd_pid" 2>/dev/null || true
        wait "$cupsd_pid" 2>/dev/null || true
        cupsd_pid=
    done
    return 1
}

start_scheduler || { cat "$work/log/error_log" 2>/dev/null; skip "the private scheduler did not start"; }
lpadmin -p "$queue" -v "cups-pdf:/$queue" -P "$ppd" -E
echo "scheduler on $CUPS_SERVER, queue $queue"

. "$(dirname "$0")/../checks.sh"

# Runs labelon-cli, keeping its status, output and error output.
run() {
    if "$cli" "$@" >"$work/stdout" 2>"$work/stderr"; then status=0; else status=$?; fi
}

# The job number that a waiting labelon-cli wrote to FILE, once the scheduler
# holds that job as pending; nothing if that does not happen within 60 s.
queued_job() { # file
    local job
    for _ in $(seq 1 600); do
        job=$(head -n 1 "$1" 2>/dev/null)
        if [[ $job =~ ^[0-9]+$ ]] && lpstat -o "$queue" | grep -q "^$queue-$job "; then
            echo "$job"
            return
        fi
        sleep 0.1
    done
}

newest_pdf() {
    ls -t "$work"/out/*.pdf 2>/dev/null | head -n 1
}

pages_of() {
    pdfinfo "$1" | awk '/^Pages:/ { print $2 }'
}

# Where the first word of page 1 starts, in points: "xMin yMin". (The queue's
# PDF comes through Ghostscript, which keeps positions but not always letters.)
first_word_corner() { # pdf
    pdftotext -f 1 -l 1 -bbox "$1" - | grep -m1 '<word' \
        | sed -E 's/.*xMin="([0-9.]+)" yMin="([0-9.]+)".*/\1 \2/'
}

# 1. The job's number on success, and one page per copy.
run print --printer "$queue" --copies 3 --date 2026-12-15 --wait "$sheet"
check "three copies: exit status" "$status" 0
check "three copies: the job's number on stdout" "$(grep -cxE '[0-9]+' "$work/stdout")" 1
job=$(head -n 1 "$work/stdout")
check "the scheduler knows the job as completed" \
    "$(lpstat -W completed -o "$queue" | grep -c "^$queue-$job ")" 1
pdf=$(newest_pdf)
check "three copies: three pages" "$( [ -n "$pdf" ] && pages_of "$pdf")" 3

# The alignment sheet through the queue: one page per copy.
rm -f "$work"/out/*.pdf
run print --printer "$queue" --alignment --copies 2 --wait "$sheet"
check "alignment sheet printed: exit status" "$status" 0
pdf=$(newest_pdf)
check "alignment sheet printed: one page per copy" "$( [ -n "$pdf" ] && pages_of "$pdf")" 2

# 2. The stored calibration is applied: a caption moves by the offset.
printf '\xef\xbb\xbf[LabelPaper]\nfont_name = Noto Sans CJK JP\nwidth = 210\nheight = 297\n%s\n' \
    'top_margin = 0
left_margin = 0
label_width = 210
label_height = 297
columns = 1
rows = 1
column_margin = 0
row_margin = 0
[LabelString0]
caption = 位置
font_height = 8
top = 100
bottom = 108
left = 50
right = 70' >"$work/mark.txt"
rm -f "$work"/out/*.pdf
run print --printer "$queue" --wait "$work/mark.txt"
plain=$(first_word_corner "$(newest_pdf)")
"$cli" calibrate --printer "$queue" --offset 10,5 >/dev/null
rm -f "$work"/out/*.pdf
run print --printer "$queue" --wait "$work/mark.txt"
check "calibrated print: exit status" "$status" 0
moved=$(first_word_corner "$(newest_pdf)")
# 10 mm is 28.35 pt across, 5 mm is 14.17 pt down; allow a tenth of a point.
check "calibrated print: moved by the stored offset" "$(echo "$plain $moved" | awk '{
    dx = $3 - $1 - 28.346; dy = $4 - $2 - 14.173
    print (dx < 0.1 && dx > -0.1 && dy < 0.1 && dy > -0.1) ? "yes" : "no (" $3 - $1 ", " $4 - $2 ")" }')" yes
"$cli" calibrate --printer "$queue" --offset 0,0 >/dev/null

# 3. A queue that rejects jobs: exit 1 with the scheduler's reason.
cupsreject "$queue"
run print --printer "$queue" "$sheet"
check "rejecting queue: exit status" "$status" 1
check "rejecting queue: the scheduler's reason" \
    "$(grep -c 'not accepting jobs' "$work/stderr")" 1
check "rejecting queue: no job number" "$(wc -c <"$work/stdout")" 0
cupsaccept "$queue"

# 4. A disabled queue takes the job; a wait for it ends when it is cancelled.
cupsdisable "$queue"
run print --printer "$queue" "$sheet"
check "disabled queue: the job is queued (exit status)" "$status" 0
job=$(head -n 1 "$work/stdout")
check "disabled queue: the job waits in the queue" "$(lpstat -o "$queue" | grep -c "^$queue-$job ")" 1
"$cli" print --printer "$queue" --wait "$sheet" >"$work/waited" 2>"$work/waited.err" &
waiter=$!
job=$(queued_job "$work/waited")
check "waited-for job: queued" "$([ -n "$job" ] && echo yes)" yes
if [ -n "$job" ]; then cancel "$job"; else kill "$waiter"; fi
if wait "$waiter"; then status=0; else status=$?; fi
check "cancelled while waited for: exit status" "$status" 1
check "cancelled while waited for: says so" "$(grep -c 'was cancelled' "$work/waited.err")" 1
cancel -a "$queue"
cupsenable "$queue"

# 5. A job that fails on its way to the paper (cups-pdf cannot write its
# file, and ends the job) did not complete, and a wait for it says so.
broken="$queue-broken"
broken_conf="/etc/cups/cups-pdf-$broken.conf"
printf 'Out /dev/null/nowhere\nAnonDirName /dev/null/nowhere\nLog %s\nGrp root\n' "$work/log" >"$broken_conf"
lpadmin -p "$broken" -v "cups-pdf:/$broken" -P "$ppd" -o printer-error-policy=abort-job -E 2>/dev/null
run print --printer "$broken" --wait "$sheet"
check "job failed by the printer: exit status" "$status" 1
check "job failed by the printer: says how it ended" "$(grep -cE 'was (aborted|cancelled)' "$work/stderr")" 1

# 6. A label whose definition names a unit: the queue is asked for media of
# its size, and a queue that cannot take that size gets no job at all.
# The media a job was given, as the scheduler keeps it; empty for none.
job_media() { # job
    cat >"$work/media.test" <<'TEST'
{
    OPERATION Get-Job-Attributes
    GROUP operation-attributes-tag
    ATTR charset attributes-charset utf-8
    ATTR naturalLanguage attributes-natural-language en
    ATTR uri job-uri $uri
    ATTR keyword requested-attributes media
    DISPLAY media
}
TEST
    # ipptool shows a table: the attribute's name, a rule, then its value.
    ipptool "ipp://$CUPS_SERVER/jobs/$1" "$work/media.test" | awk 'NR == 3 { print $1 }'
}
page_size() { pdfinfo "$1" | awk '/^Page size:/ { print $3, $5 }'; }
# within_a_point "W H" WIDTH_PT HEIGHT_PT: cups-pdf's Ghostscript makes pages
# of whole points, dropping the fraction, so less than a point either way.
within_a_point() {
    echo "$1 $2 $3" | awk '{ dw = $1 - $3; dh = $2 - $4; if (dw < 0) dw = -dw; if (dh < 0) dh = -dh
        print (dw < 1 && dh < 1) ? "yes" : "no: " $1 " x " $2 }'
}
# A 62 x 29 mm roll label in millimetres; $2 is its unit line (none for no unit).
roll_label() { # file unit-line
    printf '\xef\xbb\xbf[LabelPaper]\nfont_name = Noto Sans CJK JP\n%s\n' "$2" >"$1"
    printf '%s\n' 'width = 62
height = 29
top_margin = 0
left_margin = 0
label_width = 62
label_height = 29
columns = 1
rows = 1
column_margin = 0
row_margin = 0
[LabelString0]
caption = 賞味期限
font_height = 8
top = 2
bottom = 10
left = 2
right = 58' >>"$1"
}
roll_label "$work/roll.txt" 'unit = mm'
roll_label "$work/roll-no-unit.txt" ''

rm -f "$work"/out/*.pdf
run print --printer "$queue" --wait "$work/roll.txt"
check "a roll label: exit status" "$status" 0
job=$(head -n 1 "$work/stdout")
check "a roll label: the job asks for a custom size of the label's" "$(job_media "$job")" \
    "Custom.62x29mm"
pdf=$(newest_pdf)
check "a roll label: the printed page is 62 x 29 mm" \
    "$( [ -n "$pdf" ] && within_a_point "$(page_size "$pdf")" 175.75 82.20)" yes
check "a roll label: one page" "$( [ -n "$pdf" ] && pages_of "$pdf")" 1

run print --printer "$queue" --wait "$work/roll-no-unit.txt"
check "no unit: exit status" "$status" 0
check "no unit: the job asks for no media" "$(job_media "$(head -n 1 "$work/stdout")")" ""

# A queue of named sizes only (cups-pdf's PPD without its custom size).
sized="$queue-sized"
sed -e '/^\*CustomPageSize True/,/^\*End/d' -e '/^\*ParamCustomPageSize/d' \
    -e '/^\*VariablePaperSize/d' -e '/^\*MaxMedia/d' -e '/AnySetup \*CustomPageSize/d' \
    "$ppd" >"$work/sized.ppd"
lpadmin -p "$sized" -v "cups-pdf:/$sized" -P "$work/sized.ppd" -E 2>/dev/null
run print --printer "$sized" "$work/roll.txt"
check "a queue without the size: exit status" "$status" 1
check "a queue without the size: names the size and the queue" \
    "$(grep -c "printer '$sized' takes no paper of 62 x 29 mm" "$work/stderr")" 1
check "a queue without the size: no job number" "$(wc -c <"$work/stdout")" 0
check "a queue without the size: no job was made" "$(lpstat -W all -o "$sized" | wc -l)" 0
run print --printer "$sized" --alignment "$work/roll.txt"
check "a queue without the size: the alignment sheet is refused too" "$status" 1

# A label printer's queue (held, so that its driver never runs) gets its own
# name for the label's size, not a custom size.
if [ -x /usr/lib/cups/driver/ptouch ]; then
    labeller="$queue-labeller"
    /usr/lib/cups/driver/ptouch cat ptouch:0/ppd/ptouch-driver/Brother-QL-570-ptouch-ql.ppd \
        >"$work/labeller.ppd"
    lpadmin -p "$labeller" -v "cups-pdf:/$labeller" -P "$work/labeller.ppd" -E 2>/dev/null
    cupsdisable "$labeller"
    run print --printer "$labeller" "$work/roll.txt"
    check "a label printer: exit status" "$status" 0
    # The driver's 62x29mm page is 176 x 82 points; the scheduler names it so.
    check "a label printer: the queue's own 62 x 29 mm" \
        "$(job_media "$(head -n 1 "$work/stdout")")" "custom_62.09x28.93mm_62.09x28.93mm"
    cancel -a "$labeller"
else
    echo "not checked: a label printer's named size (printer-driver-ptouch is not installed)"
fi

# 7. The window follows its job: to completion, to an aborted job, and on a
# printer that stops (the scheduler's default when a backend fails) until
# the job is cancelled.
if [ -n "$app_tests" ]; then
    printf '#!/bin/sh\n[ $# -eq 0 ] && exit 0\necho "ERROR: the printer is off" >&2\nexit 1\n' >"$failing_backend"
    chmod 755 "$failing_backend"
    aborting="$queue-aborting"
    stopping="$queue-stopping"
    lpadmin -p "$aborting" -v "$failing_scheme:/" -P "$ppd" -o printer-error-policy=abort-job -E 2>/dev/null
    lpadmin -p "$stopping" -v "$failing_scheme:/" -P "$ppd" -o printer-error-policy=stop-printer -E 2>/dev/null
    if LABELON_TEST_QUEUE="$queue" LABELON_TEST_ABORTING_QUEUE="$aborting" \
        LABELON_TEST_STOPPING_QUEUE="$stopping" QT_QPA_PLATFORM=offscreen \
        "$app_tests" --gtest_filter='FollowedJob.*' >"$work/followed" 2>&1; then status=0; else status=$?; fi
    check "the window follows its jobs (FollowedJob tests)" "$status" 0
    [ "$status" -eq 0 ] || cat "$work/followed"
    check "the window follows its jobs: none skipped" "$(grep -c '\[  SKIPPED \]' "$work/followed")" 0
    cancel -a "$stopping" 2>/dev/null || true
    rm -f "$failing_backend"
    if LABELON_TEST_QUEUE="$queue" LABELON_TEST_SIZED_QUEUE="$sized" QT_QPA_PLATFORM=offscreen \
        "$app_tests" --gtest_filter='WindowMedia.*' >"$work/media" 2>&1; then status=0; else status=$?; fi
    check "the window asks for the label's media (WindowMedia tests)" "$status" 0
    [ "$status" -eq 0 ] || cat "$work/media"
    check "the window asks for the label's media: none skipped" "$(grep -c '\[  SKIPPED \]' "$work/media")" 0
fi
rm -f "$broken_conf"

# 8. A scheduler that goes away while a job is waited for, and before one is sent.
cupsdisable "$queue"
"$cli" print --printer "$queue" --wait "$sheet" >"$work/waited" 2>"$work/waited.err" &
waiter=$!
job=$(queued_job "$work/waited")
check "waited-for job before the scheduler goes: queued" "$([ -n "$job" ] && echo yes)" yes
kill "$cupsd_pid"
wait "$cupsd_pid" 2>/dev/null || true
cupsd_pid=
if wait "$waiter"; then status=0; else status=$?; fi
check "scheduler gone while waiting: exit status" "$status" 1
check "scheduler gone while waiting: says why" "$(grep -c 'cannot follow job' "$work/waited.err")" 1
run print --printer "$queue" "$sheet"
check "no scheduler: exit status" "$status" 1
check "no scheduler: says why" "$(grep -c "cannot print on $queue" "$work/stderr")" 1

checks_passed || { cat "$work/log/error_log" 2>/dev/null; exit 1; }
