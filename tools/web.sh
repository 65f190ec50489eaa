#!/usr/bin/env bash
# The game in a browser.
#
#   bash tools/web.sh              builds build/web/, then serves it on http://127.0.0.1:8080/
#   bash tools/web.sh build        only builds
#   bash tools/web.sh node         builds the runner and the tests for node (build/web-node/)
#   bash tools/web.sh test [--pictures DIR]
#                                  builds, then plays the page in headless Chromium
#                                  (tools/web/browser-test/browser_test.mjs); --pictures keeps
#                                  the phone's screenshots in DIR (docs for the README's)
#   bash tools/web.sh bench [ROUNDS]
#                                  builds, then measures the page against its budgets
#                                  (bench/web/budgets.mjs: sizes, first frame, memory)
#   bash tools/web.sh --lan        serves on this machine's addresses too (a phone on the
#                                  same network); never without the flag
#   bash tools/web.sh --port N     serves on port N
#
# Installs what it needs with apt (Debian's emscripten, node and npm, chromium for the
# browser test, and the deb-src lines that `apt-get source` reads), builds the libraries
# once from Debian's source packages into build/web-deps/ (a second run builds none of
# them again), then the game with the `web` (or `web-node`) CMake preset. Nothing is
# downloaded from anywhere but the package archive, and for the test and the benchmark
# the driver that the committed package-lock.json pins, from the npm registry (npm ci).
set -euo pipefail
cd "$(dirname "$0")/.."

what=serve
serve_args=()
test_args=()
rounds=5
while [ $# -gt 0 ]; do
  case "$1" in
    build | node | test | bench) what=$1 ;;
    --lan) serve_args+=(--lan) ;;
    --port)
      serve_args+=(--port "$2")
      shift
      ;;
    --pictures)
      test_args+=(--pictures "$2")
      shift
      ;;
    [0-9]*)
      if [ "$what" != bench ]; then
        echo "web.sh: a number of rounds goes after bench" >&2
        exit 2
      fi
      rounds=$1
      ;;
    *)
      echo "web.sh: unknown argument $1 (build, node, test [--pictures DIR], bench [ROUNDS]," \
        "--lan, --port N)" >&2
      exit 2
      ;;
  esac
  shift
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

# `apt-get source` needs deb-src lines; they are made from the system's own deb lines for
# Debian's archive, in a file of their own.
ensure_deb_src() {
  if apt-get source --print-uris -qq libyaml >/dev/null 2>&1; then
    return
  fi
  echo "web.sh: adding deb-src lines for Debian's archive"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/wildbite-deb-src.sources >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb\s' /etc/apt/sources.list | sed -e 's/^deb\s/deb-src /' |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/wildbite-deb-src.list >/dev/null
  fi
  "${sudo_cmd[@]}" apt-get update -qq
}

packages=(emscripten cmake ninja-build pkg-config dpkg-dev tcl fonts-dejavu-core chromium)
# A node from elsewhere (for example NodeSource's, which brings its own npm) is kept.
if ! command -v node >/dev/null; then
  packages+=(nodejs)
fi
if ! command -v npm >/dev/null; then
  packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web.sh: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
ensure_deb_src

bash tools/web/deps.sh "$PWD/build/web-deps/prefix"

preset=web
if [ "$what" = node ]; then
  preset=web-node
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --parallel "${WB_WEB_JOBS:-6}"

case "$what" in
  serve)
    exec node tools/web/serve.mjs build/web/app "${serve_args[@]}"
    ;;
  test | bench)
    # The driver (playwright-core, which drives the chromium on PATH and downloads no
    # browser), installed again only when the lock has changed since.
    driver=tools/web/browser-test
    if [ ! "$driver/node_modules/.package-lock.json" -nt "$driver/package-lock.json" ]; then
      (cd "$driver" && npm ci --no-audit --no-fund --loglevel=error)
    fi
    if [ "$what" = test ]; then
      exec node "$driver/browser_test.mjs" "${test_args[@]}"
    fi
    exec node bench/web/budgets.mjs --rounds "$rounds"
    ;;
esac
