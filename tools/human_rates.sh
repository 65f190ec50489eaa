#!/usr/bin/env bash
# How hard each level is for a person: plays every level on its own with the autoplayer's
# human handicaps (--autoplay --human: 250 ms late, by what the screen shows, with a
# wandering aim and thumb) for seeds 1 to SEEDS, and prints per level how many seeds clear it.
# Usage: bash tools/human_rates.sh [BUILD_DIR] [SEEDS] [JOBS]
# (default build/release, 20 seeds, 4 runs at once).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
seeds=${2:-20}
jobs=${3:-4}
game="$build/app/wildbite"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
export game results
for level in 1 2 3 4 5 6 7; do
  for seed in $(seq 1 "$seeds"); do
    echo "$level $seed"
  done
done | xargs -P "$jobs" -n 2 sh -c '
  if "$game" --headless --autoplay --human --seed "$1" --scene "Level$0" \
      --autoplay-levels "$0" >"$results/$0-$1.out" 2>&1; then
    echo cleared >"$results/$0-$1.result"
  else
    echo lost >"$results/$0-$1.result"
  fi'
echo "| level | seeds that clear it (of $seeds) |"
echo "|---|---|"
for level in 1 2 3 4 5 6 7; do
  cleared=$(cat "$results/$level"-*.result | grep -c cleared || true)
  echo "| $level | $cleared |"
done
