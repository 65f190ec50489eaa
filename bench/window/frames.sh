#!/usr/bin/env bash
# The windowed frame under Mesa's software renderer (llvmpipe): the menu and each level,
# FRAMES frames each in a 1280 × 720 window under Xvfb, four ways: as the game draws
# (instancing; no anti-aliasing, as on every software rasterizer; the scene at the window's
# full size, as every automated run draws it), every part a draw call of its own
# (WB_INSTANCING=0), with 4x anti-aliasing after all (WB_MULTISAMPLE=1, what it cost
# before), and with the resolution scale following the frames as in play
# (WB_RESOLUTION_SCALE=follow; the line says where it settled, on average over the run).
# Prints each run's `frame time:` line (ms per frame, draw calls per frame and what they
# drew) after the scene and the way. A figure to read, not a check: times vary with the
# machine and its load; compare the ways within one run, and take the quietest of several.
# Usage: bash bench/window/frames.sh [BUILD_DIR] [FRAMES]   (default build/release, 60)
# LP_NUM_THREADS sets llvmpipe's threads (default here: 4; the figures say which they used).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
frames=${2:-60}
game="$build/app/wildbite"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
# A second start: the intro has been seen, so the menu opens on itself.
echo "pref IntoCut 1" |
  "$game" --headless --script - --content content --data-dir "$data" --cache-dir "$data/cache" >/dev/null
run() {
  xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --content content --data-dir "$data" \
    --cache-dir "$data/cache" \
    --scene "$1" --frames "$frames" 2>/dev/null | grep '^frame time:'
}
for scene in Menu Level1 Level2 Level3 Level4 Level5 Level6 Level7; do
  # A headless start first keeps the level's walkable mesh on disk, out of the figures.
  "$game" --headless --content content --data-dir "$data" --cache-dir "$data/cache" \
    --scene "$scene" --frames 1 >/dev/null
  printf '%-7s %-16s %s\n' "$scene" "as drawn" "$(run "$scene")"
  printf '%-7s %-16s %s\n' "$scene" "one-by-one" "$(WB_INSTANCING=0 run "$scene")"
  printf '%-7s %-16s %s\n' "$scene" "4x-msaa" "$(WB_MULTISAMPLE=1 run "$scene")"
  printf '%-7s %-16s %s\n' "$scene" "following" "$(WB_RESOLUTION_SCALE=follow run "$scene")"
done
