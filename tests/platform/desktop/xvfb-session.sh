# Sourced by the window tests: a work folder and a private X server (Xvfb)
# for one test. Both go when the test ends, with the game if it still runs
# (keep its pid in game_pid). start_xvfb [ARGS...] starts the server (ARGS go
# to Xvfb; a -screen 0 among them replaces the default 800x1100) and exports
# DISPLAY and SDL_VIDEODRIVER=x11 (with no DISPLAY SDL would quietly fall back
# to an offscreen driver).
work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  # The game may still be writing its records on its way out: wait for it
  # before the folder goes, or rm meets files that appear behind it.
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work" || true
}
trap cleanup EXIT
start_xvfb() {
  # Xvfb takes the first free display and writes its number to fd 3 once it
  # accepts clients. A display number picked at random could meet another
  # test's server (ctest runs several window tests at once), and the game
  # would open its window there.
  Xvfb -displayfd 3 -screen 0 800x1100x24 -nolisten tcp "$@" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  display=":$(head -n 1 "$work/display")"
  [ "$display" != ":" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY="$display" SDL_VIDEODRIVER=x11
}
