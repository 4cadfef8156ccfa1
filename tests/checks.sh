# Sourced by the shell tests: one line per check, and a closing line
# "N passed, N failed" that CTest's log and CI read.
failures=0
checks=0

check() { # description, actual, expected
    checks=$((checks + 1))
    if [ "$2" = "$3" ]; then
        echo "ok: $1"
    else
        echo "FAIL: $1: got '$2', expected '$3'"
        failures=$((failures + 1))
    fi
}

# Prints the count of checks; true when none failed.
checks_passed() {
    echo "$((checks - failures)) passed, $failures failed"
    [ "$failures" -eq 0 ]
}
