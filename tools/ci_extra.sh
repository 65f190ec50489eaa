#!/usr/bin/env bash
# The CI steps beyond the test suite (called by .ci/run after it has built the dev preset):
#   1. `wildbite check` validates every file under content/;
#   2. the fuzz preset (clang, libFuzzer, ASan+UBSan) is built and each fuzz target runs for
#      a fixed time (FUZZ_SECONDS, 60 by default) from its seed corpus under fuzz/corpus/.
# New inputs the fuzzers find go to a temporary folder, never into the repository.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -x build/dev/app/wildbite ]; then
  cmake --preset dev >/dev/null
  cmake --build --preset dev --target wildbite
fi
echo "ci: wildbite check content/"
./build/dev/app/wildbite check --content content

seconds=${FUZZ_SECONDS:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shopt -s nullglob
targets=(build/fuzz/fuzz/*_fuzz)
if [ ${#targets[@]} -eq 0 ]; then
  echo "ci: no fuzz targets were built" >&2
  exit 1
fi
for target in "${targets[@]}"; do
  name=$(basename "$target")
  seeds=fuzz/corpus/${name%_fuzz}
  mkdir -p "$work/$name"
  echo "ci: $name for ${seconds} s"
  corpus=("$work/$name")
  if [ -d "$seeds" ]; then
    corpus+=("$seeds")
  fi
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$target" "${corpus[@]}" -max_total_time="$seconds" -artifact_prefix="$work/$name-" \
    >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log" >&2
    echo "ci: $name failed; its log and the crashing input are under $work" >&2
    trap - EXIT
    exit 1
  fi
  tail -n 1 "$work/$name.log"
done
