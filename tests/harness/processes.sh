# shellcheck shell=bash
# The processes a test script starts, each ended again by its own id (see harness.sh).
harness_work=""
harness_pids=()
harness_exit_commands=()

harness_begin() {
    [ -z "$harness_work" ] || return 0
    harness_work="$(mktemp -d /tmp/compound-test.XXXXXX)"
    trap stop_harness EXIT
    trap 'exit 130' INT TERM
}

start_background() {
    harness_begin
    "$@" &
    started_pid=$!
    harness_pids+=("$started_pid")
}

track_process() {
    harness_begin
    harness_pids+=("$1")
}

# Forgets PID, so that stop_harness does not signal an id the system may have given to another
# process since.
forget_process() {
    local kept=() pid
    for pid in "${harness_pids[@]}"; do
        [ "$pid" = "$1" ] || kept+=("$pid")
    done
    harness_pids=("${kept[@]}")
}

stop_process() {
    [ -n "${1:-}" ] || return 0
    kill "$1" 2> /dev/null || true     # it may have ended on its own
    wait "$1" 2> /dev/null || true     # its exit status is not this call's to judge
    forget_process "$1"
}

on_exit() {
    harness_exit_commands+=("$1")
}

stop_harness() {
    local command index
    for command in "${harness_exit_commands[@]}"; do
        eval "$command" || true        # one cleanup failing must not leave the rest undone
    done
    harness_exit_commands=()
    for ((index = ${#harness_pids[@]} - 1; index >= 0; --index)); do
        stop_process "${harness_pids[index]}"
    done
    [ -z "$harness_work" ] || rm -rf "$harness_work"
    harness_work=""
}
