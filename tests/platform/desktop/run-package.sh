#!/usr/bin/env bash
# The installable package, as a Debian user gets it: cpack makes the .deb
# (its dependencies found by dpkg-shlibdeps), it is unpacked into a
# throw-away root (dpkg -x), its desktop entry and AppStream metadata pass
# Debian's validators, and the installed programs run from there with the
# resources installed beside them: skykick-headless plays a game, skykick
# opens its window under Xvfb.
set -uo pipefail
build="$1"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xvfb-session.sh"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
mkdir -p "$out"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb="$(ls "$work"/cpack/skykick_*.deb 2>/dev/null | head -n 1)"
[ -n "$deb" ] || { cat "$work/cpack.log"; echo "FAIL: no skykick_*.deb"; exit 1; }
dpkg-deb -f "$deb" Package | grep -qx skykick || fail "the package is not named skykick"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2 libbox2d libprotobuf-lite libegl1 libgles2; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root" || fail "dpkg -x"
desktop-file-validate "$root/usr/share/applications/com.korvanta.skykick.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/com.korvanta.skykick.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log"; fail "appstreamcli validate"; }
for size in 16 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/com.korvanta.skykick.png"
  [ "$(head -c 8 "$icon" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no PNG icon at ${size}x${size}"
done
[ -e "$root/usr/share/skykick/resources/icons" ] && fail "the icons are also among the game's resources"

# The installed programs, away from the build tree: nothing points them at it.
unset SKYKICK_RESOURCES
cd "$work"
"$root/usr/bin/skykick-headless" --autoplay --data-dir "$work/headless-data" >"$work/game.json" 2>"$work/headless.log" ||
  fail "the installed skykick-headless failed: $(cat "$work/headless.log")"
grep -q '^{"game":1,"score":' "$work/game.json" || fail "the installed bot played no game: $(cat "$work/game.json")"
[ -s "$work/headless.log" ] && fail "the installed skykick-headless complained: $(head -5 "$work/headless.log")"

mkdir "$work/fb"
start_xvfb -screen 0 700x1000x24 -fbdir "$work/fb"
SDL_AUDIODRIVER=dummy "$root/usr/bin/skykick" --frames 150 --data-dir "$work/window-data" >"$work/window.log" 2>&1 &
game=$!
sleep 2
python3 "$here/xwd-to-png.py" "$work/fb/Xvfb_screen0" "$out/installed-window.png"
wait "$game" || fail "the installed skykick exited $?: $(cat "$work/window.log")"
grep -q 'tartSession"' "$work/window-data/analytics-log.jsonl" 2>/dev/null || fail "the installed skykick did not start the game"
grep -q "warning\|error" "$work/window.log" && fail "the installed skykick complained: $(head -5 "$work/window.log")"

[ "$failures" = 0 ] && echo "package checks passed ($(basename "$deb"))"
exit "$failures"
