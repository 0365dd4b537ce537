# The named checks of the test scripts (the setup test, the package test):
# `check WHAT COMMAND...` runs the command and prints "ok   WHAT" or
# "FAIL WHAT", counting both in $passed and $failed; `wait_for SECONDS
# COMMAND...` retries a command four times a second until it succeeds or
# the time is up.
passed=0
failed=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok   $what"
        passed=$((passed + 1))
    else
        echo "FAIL $what"
        failed=$((failed + 1))
    fi
}
wait_for() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 4))); do
        "$@" && return 0
        sleep 0.25
    done
    return 1
}
