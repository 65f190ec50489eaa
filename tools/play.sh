#!/usr/bin/env bash
# Builds the release configuration and starts the game. Extra arguments go to wildbite
# (for example --headless --frames 600).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/release/app/wildbite "$@"
