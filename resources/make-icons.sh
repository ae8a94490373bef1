#!/usr/bin/env bash
# Draws the application icon (two monitors, the right one with a play mark) and writes
# app.ico (16-256 px) and window-icon.png (64x64 RGBA). Run by hand after a change; the
# outputs are committed.
set -euo pipefail
cd "$(dirname "$0")"
draw() {  # size output
  local s=$1 out=$2
  convert -size 256x256 xc:none \
    -fill '#1f4e8c' -draw 'roundrectangle 8,40 150,150 14,14' \
    -fill '#8fc3ff' -draw 'rectangle 20,52 138,136' \
    -fill '#1f4e8c' -draw 'rectangle 66,150 92,180' -draw 'roundrectangle 40,178 118,192 6,6' \
    -fill '#2b7a3d' -draw 'roundrectangle 106,72 248,182 14,14' \
    -fill '#b9f0c4' -draw 'rectangle 118,84 236,168' \
    -fill '#2b7a3d' -draw 'rectangle 164,182 190,212' -draw 'roundrectangle 138,210 216,224 6,6' \
    -fill '#ffffff' -draw 'polygon 160,102 160,150 202,126' \
    -resize "${s}x${s}" "PNG32:$out"
}
tmp=$(mktemp -d)
for s in 16 24 32 48 64 256; do draw "$s" "$tmp/$s.png"; done
cp "$tmp/64.png" window-icon.png
convert "$tmp/16.png" "$tmp/24.png" "$tmp/32.png" "$tmp/48.png" "$tmp/64.png" "$tmp/256.png" app.ico
rm -rf "$tmp"
