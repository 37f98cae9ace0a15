#!/usr/bin/env bash
# skykick --quit-after-loading, on a private X server (Xvfb): the window quits
# by itself at the first swap after the loading screen, saying when it
# swapped that frame on the monotonic clock. The start-up benchmark times the
# window by that line.
set -euo pipefail
skykick="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xvfb-session.sh"
start_xvfb
before=$(awk '{print $1}' /proc/uptime)
if ! SDL_AUDIODRIVER=dummy timeout 60 "$skykick" --quit-after-loading \
    --data-dir "$work/data" >"$work/out.txt" 2>"$work/err.txt"; then
  echo "skykick --quit-after-loading failed:"; cat "$work/out.txt" "$work/err.txt"; exit 1
fi
if ! grep -Eq '^menu-swap [0-9]+\.[0-9]{6}$' "$work/out.txt"; then
  echo "no menu-swap line:"; cat "$work/out.txt"; exit 1
fi
# The clock is the system's monotonic one (seconds since boot, as /proc/uptime).
after=$(awk '{print $1}' /proc/uptime)
swap=$(awk '{print $2}' "$work/out.txt")
if ! awk -v b="$before" -v a="$after" -v s="$swap" 'BEGIN { exit !(s >= b - 1 && s <= a + 1) }'; then
  echo "menu-swap $swap lies outside the run ($before .. $after)"; exit 1
fi
echo "window start run passed ($(cat "$work/out.txt"), started at uptime $before)"
