#!/usr/bin/env bash
# Opens the game's real window on a private X server (Xvfb), runs a couple of
# seconds of frames with the GLES2 context and checks that it closed cleanly.
set -euo pipefail
skykick="$1"
work="$(mktemp -d)"
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
display=":$(( 90 + RANDOM % 400 ))"
Xvfb "$display" -screen 0 800x1100x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
# With no DISPLAY SDL would quietly fall back to an offscreen driver: name x11.
if ! DISPLAY="$display" SDL_VIDEODRIVER=x11 timeout 60 "$skykick" --frames 120 \
     --data-dir "$work/data" >"$work/run.log" 2>&1; then
  echo "skykick failed:"; cat "$work/run.log"; exit 1
fi
if grep -q "cannot" "$work/run.log"; then
  echo "skykick reported a problem:"; cat "$work/run.log"; exit 1
fi
echo "window smoke run passed"
