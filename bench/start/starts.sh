#!/usr/bin/env bash
# Start to first frame, headless, in processor time (perf stat's task-clock): three starts
# taking turns, ROUNDS times, so that load that comes and goes weighs on each alike:
#   fresh    a fresh data folder (every content file parsed and checked, the record and its
#            checked forms written);
#   changed  the data folder of the last start, after one content file changed (the same work,
#            over a record and forms already there);
#   warm     a data folder whose record matches the content (nothing parsed but what the
#            menu loads, rebuilt from its checked form).
# Each start's cache folder (the record, the checked forms) lives in its own data folder, so
# that a fresh start is fresh.
# Each BUILD_DIR given is measured in the same rounds, on its own copies of the content.
# Usage: bash bench/start/starts.sh ROUNDS BUILD_DIR...   (needs perf: linux-perf)
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-10}
shift
builds=("${@:-build/release}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpu_ms() {
  perf stat -x, -e task-clock "$@" 2>&1 >/dev/null | awk -F, '/task-clock/ { printf "%.1f", $1 }'
}
for i in "${!builds[@]}"; do
  cp -r content "$work/changing-$i"
  cp -r content "$work/steady-$i"
  mkdir -p "$work/changed-$i" "$work/warm-$i"
  game="${builds[$i]}/app/wildbite"
  "$game" --headless --frames 1 --content "$work/changing-$i" --data-dir "$work/changed-$i" \
    --cache-dir "$work/changed-$i/cache" >/dev/null
  "$game" --headless --frames 1 --content "$work/steady-$i" --data-dir "$work/warm-$i" \
    --cache-dir "$work/warm-$i/cache" >/dev/null
done
for round in $(seq "$rounds"); do
  for i in "${!builds[@]}"; do
    game="${builds[$i]}/app/wildbite"
    fresh_dir=$(mktemp -d -p "$work")
    fresh=$(cpu_ms "$game" --headless --frames 1 --content "$work/changing-$i" \
      --data-dir "$fresh_dir" --cache-dir "$fresh_dir/cache")
    echo "# change $round" >>"$work/changing-$i/materials/skin_0.yaml"
    changed=$(cpu_ms "$game" --headless --frames 1 --content "$work/changing-$i" \
      --data-dir "$work/changed-$i" --cache-dir "$work/changed-$i/cache")
    warm=$(cpu_ms "$game" --headless --frames 1 --content "$work/steady-$i" \
      --data-dir "$work/warm-$i" --cache-dir "$work/warm-$i/cache")
    printf '%-24s fresh %6s ms  changed %6s ms  warm %6s ms  (load %s)\n' "${builds[$i]}" \
      "$fresh" "$changed" "$warm" "$(cut -d' ' -f1 /proc/loadavg)"
  done
done
