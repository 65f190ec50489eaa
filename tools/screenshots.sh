#!/usr/bin/env bash
# Makes the README's pictures with the game itself: docs/menu.png (the main menu),
# docs/level.png (level 2 in play), docs/fight.png (a fight in level 7 with its warnings),
# docs/steering.png (the stick pointing right, the snake going right), docs/level3.png,
# level5.png and level7.png (those levels in play), docs/ad_reward_video.png and
# docs/ad_level_clear.png (test ads from the menu's reward video and from a level's clear
# panel), in a 1280 × 720 window under Xvfb, docs/menu_portrait.png and docs/level_portrait.png
# (the menu and level 2 in a 720 × 1280 portrait window), and prints the frame time of each
# run. Usage: bash tools/screenshots.sh [BUILD_DIR] (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
game="$build/app/wildbite"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# A second start: the intro has been seen, so scene 0 opens on the menu.
echo "pref IntoCut 1" | "$game" --headless --script - --content content --data-dir "$data" >/dev/null
run() { xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --content content --data-dir "$data" "$@"; }
run --scene Menu --frames 60 --screenshot docs/menu.png
run --scene Level2 --script tools/screenshots/level.script --screenshot docs/level.png >/dev/null
run --scene Level7 --script tools/screenshots/fight.script --screenshot docs/fight.png >/dev/null
run --scene Level4 --script tools/screenshots/steering.script --screenshot docs/steering.png >/dev/null
for level in 3 5 7; do
  run --scene Level$level --script tools/screenshots/level$level.script \
    --screenshot docs/level$level.png >/dev/null
done
# Test ads: the menu's reward video, and the interstitial of a level's clear panel.
run --scene Menu --script tools/screenshots/ad_reward_video.script --screenshot docs/ad_reward_video.png >/dev/null
run --scene Level2 --script tools/screenshots/ad_level_clear.script --screenshot docs/ad_level_clear.png >/dev/null
# A phone held upright: the window is as tall as the display allows, so give it one tall enough.
portrait() { WB_WINDOW_SIZE=720x1280 xvfb-run -a -s "-screen 0 1440x1440x24" "$game" --content content --data-dir "$data" "$@"; }
portrait --scene Menu --frames 60 --screenshot docs/menu_portrait.png
portrait --scene Level2 --script tools/screenshots/level.script --screenshot docs/level_portrait.png >/dev/null
run --scene Level2 --frames 120
