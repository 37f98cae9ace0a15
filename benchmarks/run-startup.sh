#!/usr/bin/env bash
# Start-up and memory beside minimal programs, five times each (min/median/max):
# the window's first swap showing the main menu over minimal_sdl_window's
# (cold and warm, on a private Xvfb), the headless first screenshot over
# minimal_egl, and the resident memory in a game over the minimal window's.
# Usage: benchmarks/run-startup.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
exec python3 "$(dirname "$0")/startup/measure-startup.py" --build "${1:-build/release}"
