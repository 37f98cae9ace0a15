#!/usr/bin/env bash
# Opens the game's real window on a private X server (Xvfb), opens the rate
# question and clicks on it away from and on its No (nothing behind it may
# answer), clicks Play with the mouse as a player would, checks that the game
# screen came up, and that the program closes cleanly when the window is closed.
set -euo pipefail
skykick="$1"
protoc="$2"
schema_dir="$3"
source "$(cd "$(dirname "$0")" && pwd)/xvfb-session.sh"
start_xvfb
# A player already in split-test variant b, which shows no first-start shop
# tutorial: the menu's Play button is free to press.
mkdir -p "$work/data"
echo 'testversion: 3 uservariant: 1' |
  "$protoc" --encode=dao.SplitTest -I "$schema_dir" "$schema_dir/Classes/io/dao.proto" \
  >"$work/data/splittest.protobuf"
# SDL's dummy sound driver takes the mix as a sound card would, with no card.
SDL_AUDIODRIVER=dummy "$skykick" --frames 3600 --data-dir "$work/data" >"$work/run.log" 2>&1 &
game_pid=$!

log="$work/data/analytics-log.jsonl"
wait_for() {  # wait_for PATTERN SECONDS
  for _ in $(seq $(( $2 * 10 ))); do
    grep -q "$1" "$log" 2>/dev/null && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

if ! wait_for '"startSession"' 20; then
  echo "the game did not start:"; cat "$work/run.log"; exit 1
fi
if command -v xdotool >/dev/null; then
  window=$(xdotool search --sync --onlyvisible --name '^Skykick$' | head -n 1)
  # An open question owns the window. Rate sits top right; the loading screen
  # takes a moment and hands over with a fade, so click once a second until
  # the question opens. A click on its text (over Play) and on its No (over
  # Shop) must reach nothing behind it.
  asked=0
  for _ in $(seq 20); do
    xdotool mousemove --window "$window" 490 336 click 1 2>/dev/null || true
    if wait_for '"rate-opened"' 1; then asked=1; break; fi
  done
  if [ "$asked" != 1 ]; then
    echo "a click on Rate did not open the rate question:"; cat "$work/run.log"; exit 1
  fi
  sleep 1  # the question pops in
  xdotool mousemove --window "$window" 320 436 click 1
  xdotool mousemove --window "$window" 180 616 click 1
  if wait_for 'Screen"' 2; then
    echo "a click on the open question reached the menu behind it:"; cat "$log"; exit 1
  fi
  # Play sits in the middle of the 640x960 window; the question has closed.
  started=0
  for _ in $(seq 20); do
    xdotool mousemove --window "$window" 320 470 click 1 2>/dev/null || true
    if wait_for '"Game Screen"' 1; then started=1; break; fi
  done
  if [ "$started" != 1 ]; then
    echo "a click on Play did not start a game:"; cat "$work/run.log"; exit 1
  fi
  # SDL turns SIGTERM into a quit event: the window closes as if the player closed it.
  kill -TERM "$game_pid"
fi
if ! wait "$game_pid"; then
  game_pid=""
  echo "skykick failed:"; cat "$work/run.log"; exit 1
fi
game_pid=""
if grep -q "audio:" "$work/run.log"; then
  echo "skykick reported a sound problem:"; cat "$work/run.log"; exit 1
fi
if grep -q "cannot" "$work/run.log"; then
  echo "skykick reported a problem:"; cat "$work/run.log"; exit 1
fi
echo "window smoke run passed"
