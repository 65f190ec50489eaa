#!/usr/bin/env bash
# The windowed frame under Mesa's software renderer (llvmpipe): the menu and each level,
# FRAMES frames each in a 1280 × 720 window under Xvfb, three ways: as the game draws
# (instancing, 4x anti-aliasing), every part a draw call of its own (WB_INSTANCING=0), and
# without anti-aliasing (WB_MULTISAMPLE=0). Prints each run's `frame time:` line (ms per
# frame, draw calls per frame and what they drew) after the scene and the way. A figure to
# read, not a check: times vary with the machine and its load.
# Usage: bash bench/window/frames.sh [BUILD_DIR] [FRAMES]   (default build/release, 60)
# LP_NUM_THREADS sets llvmpipe's threads (default here: 1, one core as the other figures).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
frames=${2:-60}
game="$build/app/wildbite"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export LP_NUM_THREADS=${LP_NUM_THREADS:-1}
# A second start: the intro has been seen, so the menu opens on itself.
echo "pref IntoCut 1" | "$game" --headless --script - --content content --data-dir "$data" >/dev/null
run() {
  xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --content content --data-dir "$data" \
    --scene "$1" --frames "$frames" 2>/dev/null | grep '^frame time:'
}
for scene in Menu Level1 Level2 Level3 Level4 Level5 Level6 Level7; do
  # A headless start first keeps the level's walkable mesh on disk, out of the figures.
  "$game" --headless --content content --data-dir "$data" --scene "$scene" --frames 1 >/dev/null
  printf '%-7s %-16s %s\n' "$scene" "batched" "$(run "$scene")"
  printf '%-7s %-16s %s\n' "$scene" "one-by-one" "$(WB_INSTANCING=0 run "$scene")"
  printf '%-7s %-16s %s\n' "$scene" "batched,no-msaa" "$(WB_MULTISAMPLE=0 run "$scene")"
done
