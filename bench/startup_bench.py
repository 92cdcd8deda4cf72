#!/usr/bin/env python3
"""Start-up benchmark of the vesk program.

Starts build/bin/vesk several times under a fresh Xvfb display, each with its own empty home
folder, and measures the time from process start to the main window's first frame (the
"Main window first frame" log line) and the resident memory once it has settled. Prints the
median of the runs.

    bench/startup_bench.py [--runs 7] [--build build] [--software]
"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time


def rss_kib(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def one_run(program, display, software):
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config", DISPLAY=display)
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("VESK_TEST_MODE", None)
        if software:
            env["QT_QUICK_BACKEND"] = "software"
        started = time.monotonic()
        process = subprocess.Popen([program], env=env, stderr=subprocess.PIPE, text=True)
        first_frame = None
        try:
            for line in process.stderr:
                if "Main window first frame" in line:
                    first_frame = time.monotonic() - started
                    break
            if first_frame is None:
                raise RuntimeError("vesk ended before its first frame")
            time.sleep(1.0)  # let start-up settle before reading memory
            rss = rss_kib(process.pid, "VmRSS")
            peak = rss_kib(process.pid, "VmHWM")
        finally:
            process.kill()
            process.wait()
        return first_frame, rss, peak


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--software", action="store_true", help="QT_QUICK_BACKEND=software")
    args = parser.parse_args()

    program = os.path.abspath(os.path.join(args.build, "bin", "vesk"))
    display = f":{random.randint(200, 400)}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x900x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    try:
        one_run(program, display, args.software)  # warm the file cache
        results = [one_run(program, display, args.software) for _ in range(args.runs)]
    finally:
        xvfb.kill()
    frames = [r[0] * 1000 for r in results]
    rss = [r[1] / 1024 for r in results]
    peak = [r[2] / 1024 for r in results]
    renderer = "software" if args.software else "default"
    print(f"renderer: {renderer}, runs: {args.runs}")
    print(f"first frame: median {statistics.median(frames):.0f} ms "
          f"(min {min(frames):.0f}, max {max(frames):.0f})")
    print(f"resident memory after start: median {statistics.median(rss):.1f} MB, "
          f"peak median {statistics.median(peak):.1f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
