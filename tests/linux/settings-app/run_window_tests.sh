#!/usr/bin/env bash
# Runs the settings window's tests on a private X server (the first free
# display, -displayfd) inside a private session bus (dbus-run-session), so
# that gsettings keys the window sets go to a dconf of the build's own.
# Usage: run_window_tests.sh TEST_PROGRAM [gtest arguments]
set -euo pipefail
program=$1
shift
source "$(dirname "$0")/../../../scripts/lib/private_display.sh"
private_display_pid=
trap '[ -z "$private_display_pid" ] || { kill "$private_display_pid" 2>/dev/null; wait "$private_display_pid" 2>/dev/null; }' EXIT
start_private_display 1920x1080
mkdir -p "${HOME:?}" "${XDG_CONFIG_HOME:?}"
export GDK_BACKEND=x11 GSK_RENDERER=cairo GTK_A11Y=none NO_AT_BRIDGE=1 GSETTINGS_BACKEND=dconf
export XDG_CURRENT_DESKTOP=GNOME LUMATERRA_PRIVATE_SESSION_BUS=1
dbus-run-session -- "$program" "$@"
