#!/usr/bin/env bash
# Runs the screen-saver module's tests under Wine on a real two-monitor X
# server: Xorg with the dummy video driver and two heads of 1280 x 1024 side
# by side, on the first free display, with a Wine prefix of the module's own
# (its install record and desktop stay apart from the other tests). Then the
# second head is switched off and the one-monitor cases run. Screenshots of
# every case are left as PNG files in WORK/shots.
# Usage: run_on_two_monitors.sh TEST_PROGRAM.exe WORK_FOLDER WINE_PREFIX [DISPLAY_NUMBER]
# (a display number for runs by hand; else Xorg takes the first free one)
set -euo pipefail

tests_exe=$1
work=$2
export WINEPREFIX=$3
display_number=${4:-}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$work/xorg.conf.d" "$work/shots"
rm -f "$work"/shots/*

cat >"$work/xorg.conf" <<'CONF'
Section "ServerFlags"
    Option "DontVTSwitch" "true"
    Option "AllowMouseOpenFail" "true"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 65536
    Option "VirtualHeads" "2"
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Modeline "1280x1024" 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1280x1024"
        Virtual 2560 1024
    EndSubSection
EndSection
CONF

xorg_pid=
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$xorg_pid" ] && kill "$xorg_pid" 2>/dev/null || true
    [ -n "$xorg_pid" ] && wait "$xorg_pid" 2>/dev/null || true
}
trap cleanup EXIT

: >"$work/display"
if [ -n "$display_number" ]; then
    display_option=(":$display_number")
else
    display_option=(-displayfd 3)
fi
Xorg "${display_option[@]}" -config "$work/xorg.conf" -configdir "$work/xorg.conf.d" -logfile "$work/xorg.log" \
    -noreset -nolisten tcp -novtswitch -sharevts 3>"$work/display" >/dev/null 2>&1 &
xorg_pid=$!
if [ -n "$display_number" ]; then
    for _ in $(seq 100); do xrandr -display ":$display_number" -q >/dev/null 2>&1 && break; sleep 0.1; done
    echo "$display_number" >"$work/display"
fi
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
    echo "Xorg with the dummy driver did not start; see $work/xorg.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

monitors() { xrandr --listmonitors | head -n1 | awk '{print $2}'; }
wait_for_monitors() {
    for _ in $(seq 50); do [ "$(monitors)" = "$1" ] && return 0; sleep 0.1; done
    echo "the X server shows $(monitors) monitors, not $1" >&2
    exit 1
}
xrandr --addmode DUMMY1 1280x1024
xrandr --output DUMMY1 --mode 1280x1024 --right-of DUMMY0
wait_for_monitors 2

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w || true
fi

shots_windows="Z:${work//\//\\}\\shots"
run_phase() {
    wineserver -p 2>/dev/null || true
    # Wine's background services start detached from this script's output.
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
    local status=0
    wine "$tests_exe" --gtest_filter="$1" --shots="$shots_windows" || status=$?
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    return $status
}

status=0
echo "== two monitors of 1280 x 1024 on $DISPLAY"
run_phase '-OneMonitor.*' || status=1
xrandr --output DUMMY1 --off
wait_for_monitors 1
echo "== one monitor of 1280 x 1024"
run_phase 'OneMonitor.*' || status=1

for shot in "$work"/shots/*.bmp; do
    [ -e "$shot" ] || continue
    convert "$shot" "${shot%.bmp}.png" && rm -f "$shot"
done
exit $status
