#!/usr/bin/env bash
# A run of the real window under Xvfb, played with xdotool (Play, swipes
# through the ball, a resize), recorded with --record, replays headless
# with the same saved files, the same analytics lines and the same final
# frame (the replay checks its own pixels against the recorded frame's).
# A crash of the window (the hidden test trigger) leaves a crash folder that
# replays up to the fault. The replay's last frame is kept as a PNG in OUT.
set -uo pipefail
skykick="$1"
headless="$2"
protoc="$3"
schema_dir="$4"
out="$5"
source "$(cd "$(dirname "$0")" && pwd)/xvfb-session.sh"
command -v xdotool >/dev/null || { echo "no xdotool: skipped"; exit 0; }
mkdir -p "$out"
start_xvfb
export SDL_AUDIODRIVER=dummy
unset SKYKICK_TEST_CRASH_AT_FRAME
# Under AddressSanitizer the program's own crash handler must be let in.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}allow_user_segv_handler=1"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A player in split-test variant b (no first-start tutorial) with a history.
make_player() {  # make_player DIR
  mkdir -p "$1"
  echo 'testversion: 3 uservariant: 1' |
    "$protoc" --encode=dao.SplitTest -I "$schema_dir" "$schema_dir/Classes/io/dao.proto" >"$1/splittest.protobuf"
  echo 'bestscore: 4321 playedonegame: true totalgamesplayed: 3 coins: 50' |
    "$protoc" --encode=dao.PlayerDao -I "$schema_dir" "$schema_dir/Classes/io/dao.proto" >"$1/player.protobuf"
  printf '9000\n4321\n' >"$1/leaderboard.txt"
}
wait_log() {  # wait_log TEXT FILE SECONDS
  for _ in $(seq $(( $3 * 10 ))); do
    grep -qF -- "$1" "$2" 2>/dev/null && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
swipe_up() {  # swipe_up X FROM_Y TO_Y
  xdotool mousemove --window "$window" "$1" "$2" mousedown 1 \
    mousemove --window "$window" "$1" $(( ($2 + $3) / 2 )) mousemove --window "$window" "$1" "$3" mouseup 1
}

# --- a recorded window run, replayed headless
make_player "$work/data"
"$skykick" --data-dir "$work/data" --record "$work/window.rec" >"$work/run.log" 2>&1 &
game_pid=$!
log="$work/data/analytics-log.jsonl"
wait_log 'tartSession"' "$log" 20 || { cat "$work/run.log"; echo "FAIL: the game did not start"; exit 1; }
window=$(xdotool search --sync --onlyvisible --name '^Skykick$' | head -n 1)
started=0
for _ in $(seq 20); do
  xdotool mousemove --window "$window" 320 470 click 1 2>/dev/null
  if wait_log '"Game Screen"' "$log" 1; then started=1; break; fi
done
[ "$started" = 1 ] || fail "a click on Play did not start a game"
sleep 1
# Swipes up through where the ball rests and falls, then a resize mid-game.
for x in 320 300 340 320; do swipe_up "$x" 900 300; sleep 0.6; done
xdotool windowsize "$window" 540 960
sleep 1
swipe_up 270 850 300
sleep 1
# SDL turns SIGTERM into a quit event: the window closes as the player closes it.
kill -TERM "$game_pid"
wait "$game_pid" || fail "skykick did not end cleanly: $(cat "$work/run.log")"
game_pid=""
[ -s "$work/window.rec" ] || { echo "FAIL: no recording was written"; cat "$work/run.log"; exit 1; }
grep -q '^[0-9]* began 0 ' "$work/window.rec" || fail "the mouse's touches are not in the recording"
grep -q '^[0-9]* size 540 960$' "$work/window.rec" || fail "the resize is not in the recording"
[ "$(grep -c '^[0-9]* dt ' "$work/window.rec")" -gt 10 ] || fail "the window's frame times are not in the recording"

"$headless" --replay "$work/window.rec" --data-dir "$work/replay" --screenshot "$out/window-replay.png" \
  >"$work/replay.out" 2>"$work/replay.err" || fail "the replay failed: $(cat "$work/replay.err")"
grep -q "ended as the recorded run did" "$work/replay.err" ||
  fail "the replay did not end as the window's run: $(cat "$work/replay.err")"
for f in player.protobuf ownedItems.proto splittest.protobuf analytics.protobuff social.protobuf \
  friends-inbox.txt leaderboard.txt analytics-log.jsonl; do
  if [ -e "$work/data/$f" ] || [ -e "$work/replay/$f" ]; then
    cmp -s "$work/data/$f" "$work/replay/$f" || fail "$f differs after the replay"
  fi
done
grep -q '"Game Screen"' "$work/replay/analytics-log.jsonl" || fail "the replay never reached the game"

# --- a crash of the window leaves a folder that replays up to the fault
make_player "$work/crashing"
SKYKICK_TEST_CRASH_AT_FRAME=90 "$skykick" --data-dir "$work/crashing" >"$work/crash.log" 2>&1 &
game_pid=$!
wait "$game_pid"
status=$?
game_pid=""
[ "$status" = 139 ] || fail "the crash trigger did not end the window with SIGSEGV (status $status)"
folder=$(sed -n 's/.*the recording so far and a backtrace are in //p' "$work/crash.log")
if [ -z "$folder" ] || [ ! -s "$folder/recording.txt" ] || [ ! -s "$folder/backtrace.txt" ]; then
  fail "no crash folder was named or written: $(cat "$work/crash.log")"
else
  "$headless" --replay "$folder/recording.txt" --data-dir "$work/crash-replay" >/dev/null 2>"$work/crash-replay.err" ||
    fail "the crash folder does not replay: $(cat "$work/crash-replay.err")"
  grep -q "crashed (SIGSEGV) in frame 90" "$work/crash-replay.err" ||
    fail "the replay did not run up to the fault: $(cat "$work/crash-replay.err")"
fi

[ "$failures" = 0 ] || exit 1
echo "window recording replayed"
