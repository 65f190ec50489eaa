#!/usr/bin/env bash
# The windowed frame under Mesa's software renderer (llvmpipe): the menu and each level,
# FRAMES frames each in a 1280 × 720 window under Xvfb, with and without instancing. Prints
# each run's `frame time:` line (ms per frame, draw calls per frame and what they drew)
# after the scene's name. A figure to read, not a check.
# Usage: bash bench/window/frames.sh [BUILD_DIR] [FRAMES]   (default build/release, 300)
# LP_NUM_THREADS sets llvmpipe's threads (default here: 1, one core as the other figures).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
frames=${2:-300}
game="${WB_GAME:-$build/app/wildbite}"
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
  for instancing in 1 0; do
    line=$(WB_INSTANCING=$instancing run "$scene")
    printf '%-7s instancing=%s %s\n' "$scene" "$instancing" "$line"
  done
done
