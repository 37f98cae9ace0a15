#!/usr/bin/env python3
"""Start-up and resident memory of the game, each beside a minimal program.

  window start   skykick --quit-after-loading: from spawning the program to
                 its first swap that shows the main menu, against
                 minimal_sdl_window's first swap (a GLES2 window cleared once);
                 cold and warm, on a private Xvfb display
  headless start skykick-headless drawing its first screenshot (the main menu)
                 to a PNG, spawn to exit, against minimal_egl (a
                 surfaceless EGL context, one cleared frame read back)
  memory         the resident set (VmRSS) of skykick two seconds into a game
                 (Play clicked with xdotool) against minimal_sdl_window's
                 after the same time on screen

Cold: a fresh Mesa shader cache, and each program's files (binary, its shared
libraries, the GL drivers, the game's resources) dropped from the page cache
with posix_fadvise. Pages another running process maps stay cached, so on a
busy machine cold is close to, not exactly, a first start after boot. Warm:
the same run again with everything cached. Each figure is measured
--repetitions times (the two programs alternate, so both see the same load)
and printed as min/median/max; the ratio is of the medians.

usage: measure-startup.py [--build DIR] [--repetitions N]
"""
import argparse
import glob
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GOALS = {"window start": 1.3, "headless start": 2.0, "memory": 1.3}


def evict(paths):
    """Drops the files' pages from the page cache (clean pages only; no root needed)."""
    for path in paths:
        try:
            fd = os.open(path, os.O_RDONLY)
        except OSError:
            continue
        try:
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        finally:
            os.close(fd)


def files_of(binary, extra_dirs=()):
    """The binary, the shared libraries it loads, the GL drivers and extra folders' files."""
    files = [binary]
    out = subprocess.run(["ldd", binary], capture_output=True, text=True).stdout
    files += re.findall(r"=> (/\S+)", out)
    for pattern in ("/usr/lib/x86_64-linux-gnu/dri/*.so", "/usr/lib/x86_64-linux-gnu/libLLVM*",
                    "/usr/lib/x86_64-linux-gnu/libgallium*", "/usr/lib/x86_64-linux-gnu/libEGL_mesa*",
                    "/usr/lib/x86_64-linux-gnu/libGLX_mesa*"):
        files += glob.glob(pattern)
    for folder in extra_dirs:
        for root, _, names in os.walk(folder):
            files += [os.path.join(root, n) for n in names]
    return files


class Bench:
    def __init__(self, build, repetitions):
        self.build = os.path.abspath(build)
        self.repetitions = repetitions
        self.work = tempfile.mkdtemp(prefix="skykick-startup-")
        self.game = os.path.join(self.build, "platform/desktop/skykick")
        self.headless = os.path.join(self.build, "platform/headless/skykick-headless")
        self.sdl = os.path.join(self.build, "benchmarks/startup/minimal_sdl_window")
        self.egl = os.path.join(self.build, "benchmarks/startup/minimal_egl")
        self.resources = os.path.join(self.build, "resources")
        for program in (self.game, self.headless, self.sdl, self.egl):
            if not os.access(program, os.X_OK):
                sys.exit("measure-startup: %s is not built" % program)
        self.xvfb = None
        self.runs = 0
        self.env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11")
        self.env.pop("SKYKICK_LOG", None)

    # --- the display and the data directories

    def start_display(self):
        # Xvfb takes the first free display and writes its number once it
        # accepts clients: a number picked here could meet another server.
        reader, writer = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-screen", "0", "800x1100x24",
                                      "-nolisten", "tcp"], pass_fds=(writer,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(writer)
        with os.fdopen(reader) as answer:
            number = answer.readline().strip()
        if not number:
            sys.exit("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number

    def stop(self):
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    def fresh_dir(self, what):
        self.runs += 1
        path = os.path.join(self.work, "%s-%d" % (what, self.runs))
        os.makedirs(path)
        return path

    def data_dir(self):
        """A returning player in split-test variant b (no first-start tutorial over Play)."""
        data = self.fresh_dir("data")
        encoded = subprocess.run(
            ["protoc", "--encode=dao.SplitTest", "-I", SOURCE, os.path.join(SOURCE, "Classes/io/dao.proto")],
            input=b"testversion: 3 uservariant: 1", capture_output=True, check=True).stdout
        with open(os.path.join(data, "splittest.protobuf"), "wb") as f:
            f.write(encoded)
        return data

    def environment(self, shader_cache):
        return dict(self.env, MESA_SHADER_CACHE_DIR=shader_cache)

    # --- one run of each kind

    def swap_seconds(self, command, marker, shader_cache):
        """Seconds from spawning `command` to the swap it reports with `marker SECONDS`."""
        start = time.monotonic()
        run = subprocess.run(command, env=self.environment(shader_cache), capture_output=True, text=True,
                             timeout=60)
        found = re.search(r"^%s (\d+\.\d+)$" % marker, run.stdout, re.M)
        if run.returncode != 0 or not found:
            sys.exit("measure-startup: %s failed:\n%s%s" % (command[0], run.stdout, run.stderr))
        return float(found.group(1)) - start

    def exit_seconds(self, command, shader_cache):
        start = time.monotonic()
        run = subprocess.run(command, env=self.environment(shader_cache), capture_output=True, text=True,
                             timeout=60)
        seconds = time.monotonic() - start
        if run.returncode != 0:
            sys.exit("measure-startup: %s failed:\n%s%s" % (command[0], run.stdout, run.stderr))
        return seconds

    def game_window(self, shader_cache):
        return self.swap_seconds([self.game, "--quit-after-loading", "--data-dir", self.data_dir()], "menu-swap",
                                 shader_cache)

    def minimal_window(self, shader_cache):
        return self.swap_seconds([self.sdl], "first-swap", shader_cache)

    def game_headless(self, shader_cache):
        out = os.path.join(self.fresh_dir("shot"), "menu.png")
        return self.exit_seconds([self.headless, "--frames", "40", "--screenshot", out, "--data-dir",
                                  self.data_dir()], shader_cache)

    def minimal_headless(self, shader_cache):
        return self.exit_seconds([self.egl], shader_cache)

    @staticmethod
    def resident_kib(pid):
        with open("/proc/%d/status" % pid) as f:
            return int(re.search(r"^VmRSS:\s+(\d+) kB", f.read(), re.M).group(1))

    def game_memory(self, shader_cache):
        data = self.data_dir()
        log = os.path.join(data, "analytics-log.jsonl")
        game = subprocess.Popen([self.game, "--data-dir", data], env=self.environment(shader_cache),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def logged(text, seconds):
            end = time.monotonic() + seconds
            while time.monotonic() < end and game.poll() is None:
                if os.path.exists(log) and text in open(log, errors="replace").read():
                    return True
                time.sleep(0.05)
            return False

        try:
            if not logged('"startSession"', 30):
                sys.exit("measure-startup: the game did not start")
            window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Skykick$"],
                                    env=self.env, capture_output=True, text=True, timeout=30).stdout.split()[0]
            # Play sits in the middle of the 640x960 window; the menu fades in
            # after loading, so click until the game screen is reported.
            for _ in range(30):
                subprocess.run(["xdotool", "mousemove", "--window", window, "320", "470", "click", "1"],
                               env=self.env, capture_output=True)
                if logged('"Game Screen"', 1):
                    break
            else:
                sys.exit("measure-startup: a click on Play did not start a game")
            time.sleep(2)
            return self.resident_kib(game.pid) / 1024.0
        finally:
            game.send_signal(signal.SIGTERM)
            game.wait(timeout=30)

    def minimal_memory(self, shader_cache):
        peer = subprocess.Popen([self.sdl, "--hold", "30"], env=self.environment(shader_cache),
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            peer.stdout.readline()  # its first swap
            time.sleep(2)
            return self.resident_kib(peer.pid) / 1024.0
        finally:
            peer.send_signal(signal.SIGTERM)
            peer.wait(timeout=30)

    # --- cold, warm and the report

    def measure(self, game, peer, cold, game_files, peer_files):
        """(game figures, peer figures), the two alternating."""
        warm_caches = {}
        got = {"game": [], "peer": []}
        for name, run in (("game", game), ("peer", peer)):
            if not cold:
                warm_caches[name] = self.fresh_dir("shader-cache")
                run(warm_caches[name])  # fills the caches; not counted
        for _ in range(self.repetitions):
            for name, run, files in (("game", game, game_files), ("peer", peer, peer_files)):
                if cold:
                    evict(files)
                    got[name].append(run(self.fresh_dir("shader-cache")))
                else:
                    got[name].append(run(warm_caches[name]))
        return got["game"], got["peer"]


def spread(values, unit, scale):
    values = sorted(v * scale for v in values)
    return "%8.1f %8.1f %8.1f %s" % (values[0], statistics.median(values), values[-1], unit)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(SOURCE, "build/release"))
    parser.add_argument("--repetitions", type=int, default=5)
    args = parser.parse_args()
    bench = Bench(args.build, args.repetitions)
    try:
        bench.start_display()
        game_files = files_of(bench.game, [bench.resources])
        headless_files = files_of(bench.headless, [bench.resources])
        sdl_files = files_of(bench.sdl)
        egl_files = files_of(bench.egl)
        rows = []
        for cold in (True, False):
            kind = "cold" if cold else "warm"
            rows.append(("window start", kind, "ms", 1000.0,
                         bench.measure(bench.game_window, bench.minimal_window, cold, game_files, sdl_files)))
            rows.append(("headless start", kind, "ms", 1000.0,
                         bench.measure(bench.game_headless, bench.minimal_headless, cold, headless_files,
                                       egl_files)))
        rows.append(("memory", "in a game", "MiB", 1.0,
                     bench.measure(bench.game_memory, bench.minimal_memory, False, [], [])))
    finally:
        bench.stop()

    print("%d repetitions each, min / median / max" % args.repetitions)
    print("%-15s %-10s %-32s %-32s %s" % ("measure", "", "game", "minimal program", "ratio (goal)"))
    for name, kind, unit, scale, (game, peer) in rows:
        ratio = statistics.median(game) / statistics.median(peer)
        print("%-15s %-10s %-32s %-32s %.2fx (<= %.1fx)" % (name, kind, spread(game, unit, scale),
                                                           spread(peer, unit, scale), ratio, GOALS[name]))


if __name__ == "__main__":
    main()
