#!/usr/bin/env bash
# The render times of the Windows build under Wine beside the native build's:
# lumaterra_render_timing (benchmarks/render_timing.cpp) of both builds
# renders the same view RENDERS times in one process, as the Windows program
# and the daemon render, on one thread, on every processor the process may
# use and on two cores (taskset -c 0,1). Printed: the first render's wall
# seconds (it also starts the helper threads and first reads the maps) and
# the medians of the later renders' wall and processor seconds. The pictures
# of the two builds are compared byte for byte.
#
# Usage: benchmarks/wine_table.sh NEW_BUILD [OLD_BUILD] [RENDERS]
#   A build folder holds native/lumaterra_render_timing,
#   windows/lumaterra_render_timing.exe and native/lumaterra (build/ of a
#   tree after scripts/build native windows). The maps come from
#   build/data/program (or $PROGRAM_FOLDER), the cloud maps are made in a
#   data folder of the run's own; the Wine prefix is $WINEPREFIX, else the
#   tree's build/wineprefix. SIZES as in energy_table.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

new=${1:?usage: benchmarks/wine_table.sh NEW_BUILD [OLD_BUILD] [RENDERS]}
old=${2:-}
renders=${3:-7}
program=$(realpath "${PROGRAM_FOLDER:-build/data/program}")
sizes=${SIZES:-"1920x1080 3840x2160 7680x4320"}
export WINEPREFIX=${WINEPREFIX:-$PWD/build/wineprefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"
if ! "$new/native/lumaterra" clouds generate --program-folder "$program" --data-folder "$work/data" \
    >"$work/clouds.log" 2>&1; then
    cat "$work/clouds.log" >&2
    exit 1
fi
# A server that outlives each program for a few seconds keeps the starts
# short; started apart from the output pipe, which it would hold open.
wineserver -p5 </dev/null >/dev/null 2>&1 || true
winProgram=$(winepath -w "$program")
winData=$(winepath -w "$work/data")

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.4f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# timing PLATFORM BUILD VIEW SIZE THREADS [PREFIX...]: "first later-wall later-cpu"
timing() {
    local platform=$1 build=$2 view=$3 size=$4 threads=$5
    shift 5
    local log=$work/times.log
    if [ "$platform" = native ]; then
        "$@" "$build/native/lumaterra_render_timing" "$program" "$work/data" "$view" "$size" "$threads" \
            "$renders" "$work/native.bmp" >"$log"
    else
        "$@" wine "$build/windows/lumaterra_render_timing.exe" "$winProgram" "$winData" "$view" "$size" \
            "$threads" "$renders" "$(winepath -w "$work/windows.bmp")" 2>/dev/null | tr -d '\r' >"$log"
    fi
    echo "$(head -n1 "$log" | cut -d' ' -f1) $(tail -n +2 "$log" | cut -d' ' -f1 | median)" \
        "$(tail -n +2 "$log" | cut -d' ' -f2 | median)"
}

echo "lumaterra render times in one process, $renders renders, $(date -u +%Y-%m-%dT%H:%M:%SZ)"
echo "load average (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
printf '%-6s %-10s %-4s %-8s | %-20s | %-20s | %-20s\n' view size build platform "1 thread" "all threads" "2 cores"
printf '%-6s %-10s %-4s %-8s | %-20s | %-20s | %-20s\n' "" "" "" "" "first  wall   cpu" "first  wall   cpu" \
    "first  wall   cpu"
for size in $sizes; do
    for view in map globe; do
        builds=(new)
        [ -n "$old" ] && builds=(old new)
        for build in "${builds[@]}"; do
            folder=$new
            [ "$build" = old ] && folder=$old
            for platform in native windows; do
                read -r f1 w1 c1 < <(timing "$platform" "$folder" "$view" "$size" 1)
                read -r fa wa ca < <(timing "$platform" "$folder" "$view" "$size" 0)
                read -r f2 w2 c2 < <(timing "$platform" "$folder" "$view" "$size" 0 taskset -c 0,1)
                printf '%-6s %-10s %-4s %-8s | %6s %6s %6s | %6s %6s %6s | %6s %6s %6s\n' "$view" "$size" "$build" \
                    "$platform" "$f1" "$w1" "$c1" "$fa" "$wa" "$ca" "$f2" "$w2" "$c2"
            done
            if ! cmp -s "$work/native.bmp" "$work/windows.bmp"; then
                echo "wine_table: the $build builds' pictures differ ($view $size)" >&2
            fi
        done
    done
done
echo "load average (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
