#!/usr/bin/env bash
# Drives the runner through a pipe one command at a time, reading each answer before the
# next line goes out: every answer must come as soon as its line has arrived.
#   interactive.sh WILDBITE CONTENT_DIR WORK_DIR
set -euo pipefail
wildbite=$1
content=$2
work=$3
rm -rf "$work"
mkdir -p "$work/data"

coproc RUNNER {
  "$wildbite" --headless --content "$content" --data-dir "$work/data" --cache-dir "$work/cache" --scene Sample --script - 2>/dev/null
}
to_runner=${RUNNER[1]}
from_runner=${RUNNER[0]}

send() { printf '%s\n' "$1" >&"$to_runner"; }
ask() {  # ask COMMAND ANSWER
  send "$1"
  local answer
  if ! IFS= read -r -t 30 answer <&"$from_runner"; then
    echo "no answer within 30 s to: $1"
    exit 1
  fi
  if [ "$answer" != "$2" ]; then
    printf 'asked:    %s\nexpected: %s\nanswered: %s\n' "$1" "$2" "$answer"
    exit 1
  fi
}

ask "scene" "scene = 20 Sample"
ask "get /Counter SampleCounter.total" "/Counter SampleCounter.total = 0"
send "click /Canvas/Panel/Add"
send "frames 3"
ask "get /Counter SampleCounter.total" "/Counter SampleCounter.total = 3"
ask "pref coins 50" "pref coins = 50"
ask "get /Nowhere SampleCounter.total" "error: stdin:7: no object at /Nowhere"
pid=$RUNNER_PID
status=0
wait "$pid" || status=$?
if [ "$status" -ne 2 ]; then
  echo "the runner ended with $status after a failing command, expected 2"
  exit 1
fi
