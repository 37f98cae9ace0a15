#!/usr/bin/env bash
# Runs the performance benchmarks (a few minutes) and prints the ratios they
# are judged by. Usage: benchmarks/run-ratios.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
build="${1:-build/release}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
run() {  # program, json file
  "$build/benchmarks/$1" --benchmark_format=json --benchmark_out="$out/$2" --benchmark_out_format=json \
    >/dev/null 2>"$out/$2.err" || { echo "$1 failed:"; tail -5 "$out/$2.err"; exit 1; }
}
run Classes/play_benchmarks play.json
run Classes/screen_benchmarks screen.json
python3 - "$out" <<'PY'
import json, sys
d = sys.argv[1]
def bench(file, name):
    for b in json.load(open(f"{d}/{file}"))["benchmarks"]:
        if b["name"].startswith(name):
            return b
    return {}
frame = bench("play.json", "BM_GameFrame")
bare = bench("play.json", "BM_BareWorldStep")
screens = bench("screen.json", "BM_DrawCallsPerScreen")
drawn = bench("screen.json", "BM_GameFrameDrawn")
print("CPU frame / Box2D step of the same world  %.2f  (goal <= 3; frame %.2f us, step %.2f us in the frame, quiet world alone %.2f us)"
      % (frame.get("frame_over_world_step", 0), frame.get("real_time", 0), frame.get("world_step_us", 0), bare.get("real_time", 0)))
for key, label in [("menu_draws", "main menu"), ("shop_draws", "shop"), ("game_draws", "game"), ("end_panel_draws", "end panel")]:
    print("draw calls, %-10s (median)          %4.0f  (goal <= 8)" % (label, screens.get(key, 0)))
print("draw calls, cross-fade (most)          %4.0f  (goal <= 16)" % screens.get("crossfade_max_draws", 0))
print("drawn game frame / fill-rate floor      %.2f  (goal <= 2; 640 x 960, floor %.0f us)"
      % (drawn.get("over_floor", 0), drawn.get("floor_us", 0)))
PY
