#!/usr/bin/env bash
# Start-up and memory beside minimal programs (5 runs each, medians):
#   headless first screenshot / a minimal EGL clear-and-read-back (goal <= 2)
#   window start (the main menu's first frames) / a minimal SDL2 GLES2 window (goal <= 1.3)
#   the game's resident memory in the window / the minimal window's (goal <= 1.3)
# Warm runs (the files are in the page cache after the first). The window
# figures need Xvfb; without it they are left out.
# Usage: benchmarks/run-startup.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
build="${1:-build/release}"
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Median wall seconds and max RSS (kB) of 5 runs of a command.
measure() {
  local name="$1"; shift
  for i in 1 2 3 4 5; do
    /usr/bin/time -f "%e %M" -o "$work/$name.$i" "$@" >/dev/null 2>&1 || { echo "$name failed"; exit 1; }
  done
  cat "$work/$name".? | sort -n | sed -n 3p >"$work/$name.median"
}
measure headless "$build/platform/headless/skykick-headless" --frames 3 --screenshot "$work/first.png" \
  --data-dir "$work/data-headless"
measure egl "$build/benchmarks/startup/minimal_egl"
have_window=0
if command -v Xvfb >/dev/null && [ -x "$build/benchmarks/startup/minimal_sdl_window" ]; then
  display=":$(( 500 + RANDOM % 400 ))"
  Xvfb "$display" -screen 0 800x1100x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  export DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  # The loading screen, then the main menu's first frames.
  measure window "$build/platform/desktop/skykick" --frames 5 --data-dir "$work/data-window"
  measure sdl "$build/benchmarks/startup/minimal_sdl_window" 5
  # Memory over a few seconds of the menu.
  measure windowrss "$build/platform/desktop/skykick" --frames 240 --data-dir "$work/data-window"
  measure sdlrss "$build/benchmarks/startup/minimal_sdl_window" 240
  have_window=1
fi
python3 - "$work" "$have_window" <<'PY'
import sys
d, window = sys.argv[1], sys.argv[2] == "1"
def m(name):
    t, rss = open(f"{d}/{name}.median").read().split()
    return float(t), int(rss)
h, e = m("headless"), m("egl")
print("headless first screenshot / minimal EGL   %.2f  (goal <= 2; %.3f s against %.3f s)" % (h[0] / max(e[0], 1e-3), h[0], e[0]))
if window:
    w, s = m("window"), m("sdl")
    wr, sr = m("windowrss"), m("sdlrss")
    print("window start / minimal SDL2 window        %.2f  (goal <= 1.3; %.3f s against %.3f s)" % (w[0] / max(s[0], 1e-3), w[0], s[0]))
    print("resident memory / minimal SDL2 window     %.2f  (goal <= 1.3; %d kB against %d kB)" % (wr[1] / sr[1], wr[1], sr[1]))
else:
    print("window figures left out: no Xvfb")
PY
