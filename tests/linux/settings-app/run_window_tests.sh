#!/usr/bin/env bash
# Runs the settings window's tests on a private X server (the first free
# display, -displayfd) inside a private session bus (dbus-run-session), so
# that gsettings keys the window sets go to a dconf of the build's own.
# Usage: run_window_tests.sh TEST_PROGRAM [gtest arguments]
set -euo pipefail
program=$1
shift
display_file=$(mktemp)
Xvfb -displayfd 8 -screen 0 1920x1080x24 -nolisten tcp 8>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$display_file" ]; then
    echo "run_window_tests.sh: the X server (Xvfb) did not start" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$display_file")"
mkdir -p "${HOME:?}" "${XDG_CONFIG_HOME:?}"
export GDK_BACKEND=x11 GSK_RENDERER=cairo GTK_A11Y=none NO_AT_BRIDGE=1 GSETTINGS_BACKEND=dconf
export XDG_CURRENT_DESKTOP=GNOME LUMATERRA_PRIVATE_SESSION_BUS=1
dbus-run-session -- "$program" "$@"
