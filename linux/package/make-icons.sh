#!/usr/bin/env bash
# Draws the app-grid icon: the program's own globe, rendered by lumaterra
# (Europe and Africa at an equinox afternoon, the night coming in from the
# east, with clouds), cut out along the Earth's disc with its atmosphere's
# glow fading out, at the sizes of the hicolor theme.
#   linux/package/make-icons.sh LUMATERRA PROGRAM-FOLDER OUT-FOLDER
# Writes OUT-FOLDER/<size>x<size>/apps/org.lumaterra.Settings.png.
set -euo pipefail
lumaterra=$1 program_folder=$2 out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A data folder of its own, so that no user's settings or cloud maps count.
# Progress lines go to a log, shown only when a step fails.
run() { "$@" >"$work/log" 2>&1 || { cat "$work/log" >&2; echo "make-icons: $1 failed" >&2; exit 1; }; }
run "$lumaterra" clouds generate --program-folder "$program_folder" --data-folder "$work/data"
run "$lumaterra" render --defaults screensaver --time 2026-03-20T16:00:00Z --center 20,5 \
    --set starsEnabled=0 --size 1024x1024 --output "$work/globe.png" \
    --program-folder "$program_folder" --data-folder "$work/data"

# Opaque on the Earth's disc (radius 490 of 512); outside it the glow's own
# blue gives the opacity, so that it fades into any background.
convert "$work/globe.png" \
    \( +clone -channel B -separate +channel -level 0,57% \) \
    \( -size 1024x1024 xc:black -fill white -draw "circle 511.5,511.5 511.5,21.5" \) \
    \( -clone 1 -clone 2 -compose Lighten -composite \) -delete 1,2 \
    -alpha off -compose CopyOpacity -composite "$work/globe-cut.png"
for size in 16 24 32 48 64 128 256; do
    mkdir -p "$out/${size}x${size}/apps"
    # -strip: no time stamps or other chunks that differ from build to build.
    convert "$work/globe-cut.png" -resize "${size}x${size}" -strip \
        "PNG32:$out/${size}x${size}/apps/org.lumaterra.Settings.png"
done
