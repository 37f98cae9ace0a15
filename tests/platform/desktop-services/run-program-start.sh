#!/usr/bin/env bash
# Both programs as a user starts them from a terminal: readable refusals, one
# copy per data directory (real processes, and a holder killed with SIGKILL),
# the in-game notices for a directory that cannot be written and for a
# damaged save, and a quiet terminal unless asked for every line.
set -uo pipefail
headless="$1"
skykick="$2"
work="$(mktemp -d)"
holder=""
cleanup() {
  [ -n "$holder" ] && kill -9 "$holder" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# expect_refusal NAME EXPECTED-TEXT COMMAND...: exits non-zero, says EXPECTED-TEXT.
expect_refusal() {
  local name="$1" text="$2"; shift 2
  local out rc
  out="$(timeout 20 "$@" 2>&1)"; rc=$?
  [ "$rc" -ne 0 ] && [ "$rc" -ne 124 ] || fail "$name: exit code $rc"
  grep -qF -- "$text" <<<"$out" || fail "$name: no '$text' in: $out"
}

# --- refusals at start, before any window
touch "$work/a-file"
expect_refusal "headless, data dir is a file" "skykick-headless: data directory '$work/a-file' is not a directory" \
  "$headless" --data-dir "$work/a-file" --frames 1
# The windowed program says the same; an explicitly named driver starts video without a display.
expect_refusal "skykick, data dir is a file" "skykick: data directory '$work/a-file' is not a directory" \
  env SDL_VIDEODRIVER=offscreen "$skykick" --data-dir "$work/a-file" --frames 1
expect_refusal "skykick, no display" "skykick: no display: set DISPLAY, or use skykick-headless" \
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$skykick" --data-dir "$work/nodisplay"
expect_refusal "skykick, a display that is not there" "skykick: no display: set DISPLAY, or use skykick-headless" \
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:999 "$skykick" --data-dir "$work/nodisplay"

# --- one copy per data directory
mkdir "$work/shared"
"$headless" --data-dir "$work/shared" --frames 1000000000 >/dev/null 2>&1 &
holder=$!
for _ in $(seq 100); do grep -q "skykick-headless $holder" "$work/shared/skykick.lock" 2>/dev/null && break; sleep 0.1; done
grep -q "skykick-headless $holder" "$work/shared/skykick.lock" || fail "the first copy wrote no lock holder"
expect_refusal "second headless copy" \
  "the data directory '$work/shared' is in use by skykick-headless (process $holder)" \
  "$headless" --data-dir "$work/shared" --frames 1
expect_refusal "skykick beside a headless copy" \
  "skykick: the data directory '$work/shared' is in use by skykick-headless (process $holder)" \
  env SDL_VIDEODRIVER=offscreen "$skykick" --data-dir "$work/shared" --frames 1
kill -9 "$holder"; wait "$holder" 2>/dev/null; holder=""
# The lock file stays behind; the system released the lock with the process.
[ -e "$work/shared/skykick.lock" ] || fail "the lock file went with the killed copy"
"$headless" --data-dir "$work/shared" --frames 1 >/dev/null 2>"$work/after-kill.log" ||
  fail "a start after SIGKILL of the holder failed: $(cat "$work/after-kill.log")"

# --- a data directory that cannot be written: the game starts, says so once
mkdir "$work/readonly"; chmod 555 "$work/readonly"
as_user=()
if [ "$(id -u)" = 0 ]; then
  # root writes anywhere: run as nobody, who can read the build tree.
  chmod o+rx "$work"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# Two games: the profile and the board are saved again after each.
"${as_user[@]}" "$headless" --data-dir "$work/readonly" --autoplay --games 2 >/dev/null 2>"$work/readonly.log" ||
  fail "the game did not start on a read-only data directory: $(cat "$work/readonly.log")"
notice="Progress cannot be saved: $work/readonly: Permission denied"
[ "$(grep -cF -- "$notice" "$work/readonly.log")" = 1 ] || fail "'$notice' not said exactly once: $(cat "$work/readonly.log")"
if sort "$work/readonly.log" | uniq -d | grep -q .; then
  fail "a failing save was logged more than once: $(cat "$work/readonly.log")"
fi

# --- a damaged save is kept aside, and the player is told where
mkdir "$work/damaged"
printf '\377\377\377\377garbage' >"$work/damaged/player.protobuf"
"$headless" --data-dir "$work/damaged" --frames 60 --verbose >/dev/null 2>"$work/damaged.log" || fail "damaged run failed"
told="notice: A damaged save file was kept aside as $work/damaged/player.protobuf.damaged"
[ "$(grep -cF -- "$told" "$work/damaged.log")" = 1 ] || fail "'$told' not said exactly once: $(cat "$work/damaged.log")"
[ -e "$work/damaged/player.protobuf.damaged" ] || fail "the damaged file was not kept"

# --- quiet by default, every line when asked
"$headless" --autoplay --frames 3000 >/dev/null 2>"$work/quiet.log"
"$headless" --autoplay --frames 3000 --verbose >/dev/null 2>"$work/verbose.log"
SKYKICK_LOG=debug "$headless" --autoplay --frames 3000 >/dev/null 2>"$work/env.log"
[ -s "$work/quiet.log" ] && fail "a plain run wrote to the terminal: $(head -5 "$work/quiet.log")"
for log in verbose env; do
  grep -q "^skykick: Hit " "$work/$log.log" || fail "--$log run shows no kick lines"
  grep -q "Get data from file(strings-en.localization) failed" "$work/$log.log" ||
    fail "--$log run shows no optional-file line"
done

[ "$failures" = 0 ] && echo "program start checks passed"
exit "$failures"
