#!/usr/bin/env bash
# Renders the committed PNG sizes of the icon from its two SVG drawings. Run it after changing
# either drawing; the build itself only copies the PNGs (needs rsvg-convert from librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    drawing=compound-interest.svg
    if [ "$size" -eq 16 ]; then
        drawing=compound-interest-small.svg
    fi
    mkdir -p "${size}x${size}"
    rsvg-convert --width "$size" --height "$size" "$drawing" \
        --output "${size}x${size}/compound-interest.png"
done
