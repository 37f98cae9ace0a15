#!/usr/bin/env bash
# Opens the game's window with --size at a tall phone's shape on a private X
# server (Xvfb) and checks that the window has that size and the game runs in it.
set -euo pipefail
skykick="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xvfb-session.sh"
command -v xdotool >/dev/null || { echo "xdotool is needed"; exit 1; }
start_xvfb
# A 9:19.5 phone at a third of 1080 x 2340.
SDL_AUDIODRIVER=dummy "$skykick" --size 360x780 --frames 600 --data-dir "$work/data" \
  >"$work/run.log" 2>&1 &
game_pid=$!
log="$work/data/analytics-log.jsonl"
for _ in $(seq 200); do
  grep -q '"startSession"' "$log" 2>/dev/null && break
  kill -0 "$game_pid" 2>/dev/null || { echo "the game stopped:"; cat "$work/run.log"; exit 1; }
  sleep 0.1
done
window=$(xdotool search --sync --onlyvisible --name '^Skykick$' | head -n 1)
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
if [ "$geometry" != "360x780" ]; then
  echo "the window is $geometry, not 360x780"; exit 1
fi
# A bad size is refused with a message.
if "$skykick" --size 360 >"$work/bad.log" 2>&1; then
  echo "--size 360 was accepted"; exit 1
fi
grep -q -- "--size must be WIDTHxHEIGHT" "$work/bad.log" || { cat "$work/bad.log"; exit 1; }
echo "window 360x780 ok"
