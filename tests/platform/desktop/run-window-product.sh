#!/usr/bin/env bash
# The game's real window under Xvfb, driven with xdotool as a player would:
# Escape on the main menu asks "Quit Skykick?" (No keeps the game, Yes quits
# and frees the data directory), Scores opens the game-drawn board and a tap
# closes it, the window can be resized to another shape (the menu is built
# again for it, and a click in the middle lands on Play) and
# F11 makes it fullscreen, and closing it saves and frees the lock. The
# screens are kept as PNGs in OUT.
set -uo pipefail
skykick="$1"
protoc="$2"
schema_dir="$3"
out="$4"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xvfb-session.sh"
command -v xdotool >/dev/null || { echo "no xdotool: skipped"; exit 0; }
mkdir -p "$out" "$work/fb"
start_xvfb -fbdir "$work/fb"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
shot() { python3 "$here/xwd-to-png.py" "$work/fb/Xvfb_screen0" "$out/$1.png"; }

# A player in split-test variant b (no first-start tutorial) with a best score.
make_player() {
  rm -rf "$work/data"; mkdir -p "$work/data"
  echo 'testversion: 3 uservariant: 1' |
    "$protoc" --encode=dao.SplitTest -I "$schema_dir" "$schema_dir/Classes/io/dao.proto" >"$work/data/splittest.protobuf"
  echo 'bestscore: 4321 playedonegame: true totalgamesplayed: 3 coins: 50' |
    "$protoc" --encode=dao.PlayerDao -I "$schema_dir" "$schema_dir/Classes/io/dao.proto" >"$work/data/player.protobuf"
  printf '9000\n4321\n1200\n300\n' >"$work/data/leaderboard.txt"
}
start_game() {
  "$skykick" --data-dir "$work/data" --verbose "$@" >"$work/run.log" 2>&1 &
  game_pid=$!
  wait_log 'tartSession"' "$work/data/analytics-log.jsonl" 20 || { fail "the game did not start"; cat "$work/run.log"; return 1; }
  window=$(xdotool search --sync --onlyvisible --name '^Skykick$' | head -n 1)
  sleep 2.5  # the loading screen hands over and the buttons slide in
}
wait_log() {  # wait_log TEXT FILE SECONDS [COUNT]
  for _ in $(seq $(( $3 * 10 ))); do
    local seen; seen=$(grep -cF -- "$1" "$2" 2>/dev/null)
    [ "${seen:-0}" -ge "${4:-1}" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
lock_is_free() { flock -n "$work/data/skykick.lock" true; }

# --- the quit question (a 640 x 960 window: No at 180,615, Yes at 460,615)
make_player
if start_game; then
  xdotool key --window "$window" Escape
  wait_log "desktop: asking whether to quit" "$work/run.log" 5 || fail "Escape asked nothing"
  sleep 0.7; shot quit-question
  click 180 615; sleep 0.5
  kill -0 "$game_pid" 2>/dev/null || fail "No quit the game"
  xdotool key --window "$window" Escape
  wait_log "desktop: asking whether to quit" "$work/run.log" 5 2 || fail "a second Escape asked nothing"
  sleep 0.7; click 460 615
  for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then fail "Yes did not quit"; else
    wait "$game_pid" || fail "quitting on Yes exited $?"
    lock_is_free || fail "the lock outlived the game"
  fi
  game_pid=""
fi

# --- Scores, resizing, fullscreen, closing the window
make_player
if start_game; then
  click 510 614  # Scores
  wait_log "desktop leaderboard (4 scores, best 4321)" "$work/run.log" 5 || fail "Scores showed no board"
  sleep 0.5; shot scores
  click 320 300
  wait_log "desktop: leaderboard closed" "$work/run.log" 5 || fail "a tap did not close the board"

  # A taller shape than the window had: the main menu is built again for it,
  # so Play sits in the middle of the window (the old layout had it 110 px lower).
  xdotool windowsize --sync "$window" 450 900
  wait_log "window: 450 x 900 pixels" "$work/run.log" 5 || fail "the resize did not reach the game"
  sleep 2; shot resized
  for _ in $(seq 10); do
    click 225 450
    wait_log '"Game Screen"' "$work/data/analytics-log.jsonl" 1 && break
  done
  grep -qF '"Game Screen"' "$work/data/analytics-log.jsonl" || fail "a click on Play after the resize started no game"

  # Xvfb has no window manager to show fullscreen; what is checked is that
  # the game takes the screen's size, and its own size back after.
  xdotool key --window "$window" F11
  wait_log "window: 800 x 1100 pixels" "$work/run.log" 5 || fail "F11 did not fill the screen"
  # F11 again gives the window its size from before.
  xdotool key --window "$window" F11
  for _ in $(seq 50); do
    [ "$(grep -c "window: 450 x 900 pixels" "$work/run.log")" -ge 2 ] && break
    sleep 0.1
  done
  [ "$(grep -c "window: 450 x 900 pixels" "$work/run.log")" -ge 2 ] || fail "a second F11 did not give the window back"

  # SDL turns SIGTERM into a quit event: the window closes as if the player closed it.
  kill -TERM "$game_pid"
  wait "$game_pid" || fail "closing the window exited $?"
  game_pid=""
  lock_is_free || fail "the lock outlived the closed window"
  [ -s "$work/data/player.protobuf" ] || fail "the profile is gone"
fi

if [ "$failures" != 0 ]; then echo "--- game log"; cat "$work/run.log"; exit 1; fi
echo "window product checks passed (screens in $out)"
