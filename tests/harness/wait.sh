# shellcheck shell=bash
# Waiting on a condition with a time limit, instead of a sleep that hopes it is long enough (see
# harness.sh).

fail() {
    echo "FAILED: $*"
    exit 1
}

# Microseconds since the epoch, whatever the locale's decimal point.
harness_now() {
    harness_now_us="${EPOCHREALTIME//[!0-9]/}"
}

poll_until() {
    local seconds="$1" tenths
    shift
    tenths=$((${seconds%.*} * 10))
    [[ "$seconds" != *.* ]] || tenths=$((tenths + ${seconds#*.}))
    harness_now
    local deadline=$((harness_now_us + tenths * 100000))
    while :; do
        "$@" && return 0
        harness_now
        ((harness_now_us < deadline)) || return 1
        sleep 0.1
    done
}

wait_until() {
    local seconds="$1" message="$2"
    shift 2
    poll_until "$seconds" "$@" || fail "$message (waited $seconds s)"
}

# True when the command WHAT prints EXPECTED; keeps what it printed in $harness_last_output.
harness_prints() {
    harness_last_output="$($1)"
    [ "$harness_last_output" = "$2" ]
}

wait_for() {
    poll_until "$1" harness_prints "$2" "$3" \
        || fail "$4: $2 is $harness_last_output, expected $3 (waited $1 s)"
}
