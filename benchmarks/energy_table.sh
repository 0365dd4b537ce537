#!/usr/bin/env bash
# What one whole picture costs: the lumaterra render command as a user runs
# it (BMP, day + night + clouds, map and globe), on one thread, on every
# processor the process may use and on two cores (taskset -c 0,1), in wall
# seconds, processor seconds (user + system) and peak memory; beside it the
# floor, writing a file of the picture's size and renaming it over the old
# one. Each figure is the median of several runs, so that other work on the
# machine weighs less; the machine's load is printed before and after. For
# the new build it also tells what the machine itself adds to processor
# time when every processor is busy (machineFactor), beside the
# all-threads processor time against the one-thread one.
#
# Usage: benchmarks/energy_table.sh NEW_LUMATERRA [OLD_LUMATERRA] [RUNS]
#   The maps come from build/data/program (scripts/fetch-data makes it; or
#   $PROGRAM_FOLDER); the cloud maps are made from its cloud data into a
#   data folder of the run's own. SIZES (default "1920x1080 3840x2160
#   7680x4320") chooses the sizes.
set -euo pipefail
cd "$(dirname "$0")/.."

new=${1:?usage: benchmarks/energy_table.sh NEW_LUMATERRA [OLD_LUMATERRA] [RUNS]}
old=${2:-}
runs=${3:-5}
program=${PROGRAM_FOLDER:-build/data/program}
sizes=${SIZES:-"1920x1080 3840x2160 7680x4320"}
if [ ! -f "$program/Photographic (10 km).map" ]; then
    echo "energy_table: no maps in $program (scripts/fetch-data makes them)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"
if ! "$new" clouds generate --program-folder "$program" --data-folder "$work/data" >"$work/clouds.log" 2>&1; then
    cat "$work/clouds.log" >&2
    exit 1
fi

# The peer's processor seconds on one thread (measured outside this project,
# 15 cores), for the factors: map and globe at 1080p and 4K.
peerSeconds() {
    case "$1 $2" in
    "map 1920x1080") echo 0.195 ;;
    "globe 1920x1080") echo 0.255 ;;
    "map 3840x2160") echo 0.515 ;;
    "globe 3840x2160") echo 0.765 ;;
    *) echo "" ;;
    esac
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Runs a command $runs times; prints the medians of wall, CPU (user + sys)
# and peak kilobytes. Bash's own clock gives milliseconds (GNU time only
# hundredths); GNU time adds the peak memory.
measure() {
    local log=$work/time.log peaks=$work/peak.log
    : >"$log"
    : >"$peaks"
    local TIMEFORMAT="%3R %3U %3S"
    for ((i = 0; i < runs; i++)); do
        { time /usr/bin/time -a -o "$peaks" -f "%M" "$@" >/dev/null 2>&1; } 2>>"$log"
    done
    local wall cpu peak
    wall=$(awk '{ print $1 }' "$log" | median)
    cpu=$(awk '{ printf "%.3f\n", $2 + $3 }' "$log" | median)
    peak=$(median <"$peaks")
    echo "$wall $cpu $peak"
}

# The commands that measureSideBySide runs, by name, and its results.
declare -A saved result

saveCommand() {
    local name=$1
    shift
    saved[$name]=$(printf '%q ' "$@")
}

# Runs the saved commands of the names given one after the other, $runs
# rounds of them, so that a change in the machine's load weighs on all of
# them alike; sets result[NAME] to the medians of wall, CPU (user + sys) and
# peak kilobytes.
measureSideBySide() {
    local name TIMEFORMAT="%3R %3U %3S"
    for name in "$@"; do
        : >"$work/$name.time"
        : >"$work/$name.peak"
    done
    for ((i = 0; i < runs; i++)); do
        for name in "$@"; do
            { time eval "/usr/bin/time -a -o $(printf %q "$work/$name.peak") -f %M ${saved[$name]} >/dev/null 2>&1"; } \
                2>>"$work/$name.time"
        done
    done
    for name in "$@"; do
        result[$name]="$(awk '{ print $1 }' "$work/$name.time" | median) \
$(awk '{ printf "%.3f\n", $2 + $3 }' "$work/$name.time" | median) $(median <"$work/$name.peak")"
    done
}

# renderCommand BINARY DEFAULTS SIZE THREADS [PREFIX...] sets command: THREADS
# "all" takes every processor the process may use; PREFIX runs it (taskset).
renderCommand() {
    local binary=$1 defaults=$2 size=$3 threads=$4
    shift 4
    local extra=()
    [ "$threads" = all ] || extra=(--threads "$threads")
    command=("$@" "$binary" render --defaults "$defaults" --set cloudsEnabled=1 --size "$size"
        --time 2026-06-18T12:00:00Z --program-folder "$program" --data-folder "$work/data"
        --output "${picture:-$work/picture.bmp}" "${extra[@]}")
}

# Writing a new file of the picture's size beside the output and renaming it over.
floor() {
    local size=$1 width height
    width=${size%x*}
    height=${size#*x}
    local bytes=$((54 + (width * 3 + 3) / 4 * 4 * height))
    head -c "$bytes" /dev/zero >"$work/floor.bmp"
    measure sh -c "dd if=/dev/zero of='$work/floor.tmp' bs=$bytes count=1 status=none && mv '$work/floor.tmp' '$work/floor.bmp'"
}

# The processors this process may run on, one a line.
usableProcessors() {
    taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
        awk -F- '{ last = $2 == "" ? $1 : $2; for (p = $1; p <= last; p++) print p }'
}

# What the machine itself adds when every processor is busy: as many
# one-thread renders at once as the process may use processors, each on a
# processor of its own, against one alone; prints the median over the runs
# of their mean processor seconds divided by one alone's. Separate
# processes share no memory, so this is about the least that an
# all-threads render's processor time can come to against a one-thread one.
machineFactor() {
    local binary=$1 defaults=$2 size=$3 alone processor
    renderCommand "$binary" "$defaults" "$size" 1
    read -r _ alone _ < <(measure "${command[@]}")
    : >"$work/ratios.log"
    for ((i = 0; i < runs; i++)); do
        for processor in $(usableProcessors); do
            picture=$work/picture-$processor.bmp renderCommand "$binary" "$defaults" "$size" 1
            (
                TIMEFORMAT="%3U %3S"
                { time taskset -c "$processor" "${command[@]}" >/dev/null 2>&1; } 2>"$work/busy-$processor.log"
            ) &
        done
        wait
        cat "$work"/busy-*.log | awk -v a="$alone" '{ s += $1 + $2; n++ } END { printf "%.3f\n", s / n / a }' \
            >>"$work/ratios.log"
        rm -f "$work"/busy-*.log
    done
    median <"$work/ratios.log"
}

load() {
    echo "load average (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
}

echo "lumaterra picture costs, median of $runs runs, $(date -u +%Y-%m-%dT%H:%M:%SZ)"
load
printf '%-6s %-10s %-6s | %-13s | %-13s | %-13s | %-7s | %-6s | %s\n' view size build \
    "1 thread" "all threads" "2 cores" "peak MB" floor "factors"
printf '%-6s %-10s %-6s | %-13s | %-13s | %-13s | %-7s | %-6s | %s\n' "" "" "" \
    "wall  cpu" "wall  cpu" "wall  cpu" "all" "wall" \
    "(new/old 1-thread wall, all cpu; all cpu/peer; all wall/floor; all cpu/1-thread cpu, the machine's)"
for size in $sizes; do
    read -r floorWall _ _ < <(floor "$size")
    for view in map globe; do
        defaults=wallpaper
        [ "$view" = globe ] && defaults=screensaver
        builds=(new)
        [ -n "$old" ] && builds=(old new)
        names=()
        for build in "${builds[@]}"; do
            binary=$new
            [ "$build" = old ] && binary=$old
            renderCommand "$binary" "$defaults" "$size" 1
            saveCommand "$build-one" "${command[@]}"
            renderCommand "$binary" "$defaults" "$size" all
            saveCommand "$build-all" "${command[@]}"
            renderCommand "$binary" "$defaults" "$size" all taskset -c 0,1
            saveCommand "$build-two" "${command[@]}"
            names+=("$build-one" "$build-all" "$build-two")
        done
        measureSideBySide "${names[@]}"
        for build in "${builds[@]}"; do
            read -r w1 c1 _ <<<"${result[$build-one]}"
            read -r wa ca pa <<<"${result[$build-all]}"
            read -r w2 c2 _ <<<"${result[$build-two]}"
            factors=""
            if [ "$build" = new ] && [ -n "$old" ]; then
                read -r ow1 _ <<<"${result[old-one]}"
                read -r _ oca _ <<<"${result[old-all]}"
                factors=$(awk -v a="$w1" -v b="$ow1" -v c="$ca" -v d="$oca" 'BEGIN { printf "%.2f, %.2f", a / b, c / d }')
            fi
            peer=$(peerSeconds "$view" "$size")
            [ -n "$peer" ] && factors="$factors; $(awk -v c="$ca" -v p="$peer" 'BEGIN { printf "%.2f", c / p }')"
            factors="$factors; $(awk -v w="$wa" -v f="$floorWall" 'BEGIN { printf "%.1f", w / f }')"
            factors="$factors; $(awk -v a="$ca" -v o="$c1" 'BEGIN { printf "%.2f", a / o }')"
            [ "$build" = new ] && factors="$factors, $(machineFactor "$new" "$defaults" "$size")"
            printf '%-6s %-10s %-6s | %5s %6s  | %5s %6s  | %5s %6s  | %7d | %6s | %s\n' "$view" "$size" "$build" \
                "$w1" "$c1" "$wa" "$ca" "$w2" "$c2" "$((pa / 1024))" "$floorWall" "$factors"
        done
    done
done
load
