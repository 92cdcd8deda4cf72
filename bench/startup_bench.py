#!/usr/bin/env python3
"""Start-up benchmark of the vesk program.

Starts build/bin/vesk several times under a fresh Xvfb display, each with its own empty home
folder, against the stand-in backend, and measures the time from process start to the main
window's first frame (the "Main window first frame" log line), the resident memory once it
has settled and the processor time it uses at rest afterwards (user and system time from
/proc/<pid>/stat, as a share of one core). Two kinds of start are measured:

- signed out: the first frame is the sign-in page ("/login");
- signed in: the home folder holds a session of the demo user (signed in beforehand by
  bin/startup_seed_session), so the first frame is the "/ai" page;
- signed in with cached workspaces: the same, and the seeding also read the demo account's
  workspaces and projects once, so the first frame is the main layout on "/ai" with the
  workspace and its projects taken from the caches.

Protected storage needs a Secret Service: the benchmark runs itself again under
scripts/with-keyring (a D-Bus session of its own with a throwaway gnome-keyring). Prints the medians of the runs.

    bench/startup_bench.py [--runs 7] [--build build] [--software] [--idle-seconds 3]
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TARGETS = {"signed out": ("/login", 600), "signed in": ("/ai", 800),
           "signed in, cached workspaces": ("/ai", 500)}
MEMORY_TARGET_MB = 200
IDLE_TARGET_PERCENT = 2.0


def rss_kib(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def processor_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime are the 14th and 15th fields; the state (3rd) comes first here.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def free_display():
    """A display number that no X server holds (no lock file, no socket)."""
    numbers = list(range(200, 400))
    random.shuffle(numbers)
    for n in numbers:
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return f":{n}"
    raise RuntimeError("no free X display number between :200 and :399")


def environment(home, display, backend, software):
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config", DISPLAY=display,
               VESK_BACKEND_URL=backend)
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("VESK_TEST_MODE", None)
    if software:
        env["QT_QUICK_BACKEND"] = "software"
    return env


def one_run(bin_dir, display, backend, software, kind, idle_seconds):
    with tempfile.TemporaryDirectory() as home:
        env = environment(home, display, backend, software)
        if kind != "signed out":
            seed = [os.path.join(bin_dir, "startup_seed_session")]
            if kind == "signed in, cached workspaces":
                seed.append("--workspaces")
            seeded = subprocess.run(seed, env=env, capture_output=True, text=True)
            if seeded.returncode != 0:
                raise RuntimeError("the demo sign-in failed:\n" + seeded.stderr)
        started = time.monotonic()
        process = subprocess.Popen([os.path.join(bin_dir, "vesk")], env=env,
                                   stderr=subprocess.PIPE, text=True)
        first_frame = None
        routes = []
        try:
            for line in process.stderr:
                if "Route pushed: " in line:
                    routes.append(line.split("Route pushed: ", 1)[1].strip())
                if "Main window first frame" in line:
                    first_frame = time.monotonic() - started
                    break
            if first_frame is None:
                raise RuntimeError("vesk ended before its first frame")
            time.sleep(1.0)  # let start-up settle before reading memory
            rss = rss_kib(process.pid, "VmRSS")
            peak = rss_kib(process.pid, "VmHWM")
            before = processor_seconds(process.pid)
            time.sleep(idle_seconds)
            idle = (processor_seconds(process.pid) - before) / idle_seconds * 100
        finally:
            process.kill()
            process.wait()
        return first_frame, rss, peak, routes[-1] if routes else "", idle


def measure(kind, args, bin_dir, display, backend):
    one_run(bin_dir, display, backend, args.software, kind, 0.1)  # warm the file cache
    results = [one_run(bin_dir, display, backend, args.software, kind, args.idle_seconds)
               for _ in range(args.runs)]
    expected, target_ms = TARGETS[kind]
    frames = [r[0] * 1000 for r in results]
    rss = [r[1] / 1024 for r in results]
    peak = [r[2] / 1024 for r in results]
    pages = sorted(set(r[3] for r in results))
    idle = [r[4] for r in results]
    median_idle = statistics.median(idle)
    median_frame = statistics.median(frames)
    median_rss = statistics.median(rss)
    print(f"{kind}: first frame ({', '.join(pages) or 'no route logged'}; expected {expected}): "
          f"median {median_frame:.0f} ms (min {min(frames):.0f}, max {max(frames):.0f}), "
          f"target {target_ms} ms {'met' if median_frame <= target_ms else 'MISSED'}")
    print(f"{kind}: resident memory after start: median {median_rss:.1f} MB, "
          f"peak median {statistics.median(peak):.1f} MB, target < {MEMORY_TARGET_MB} MB "
          f"{'met' if median_rss < MEMORY_TARGET_MB else 'MISSED'}")
    print(f"{kind}: processor at rest over {args.idle_seconds:g} s: median {median_idle:.1f} % "
          f"of one core (max {max(idle):.1f} %), target < {IDLE_TARGET_PERCENT:g} % "
          f"{'met' if median_idle < IDLE_TARGET_PERCENT else 'MISSED'}")
    return pages == [expected]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--software", action="store_true", help="QT_QUICK_BACKEND=software")
    parser.add_argument("--idle-seconds", type=float, default=3.0,
                        help="how long each run is watched at rest after start-up")
    args = parser.parse_args()

    if not os.environ.get("VESK_BENCH_KEYRING"):
        # A throwaway Secret Service for the sessions the signed-in runs keep.
        with_keyring = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts",
                                    "with-keyring")
        env = dict(os.environ, VESK_BENCH_KEYRING="1")
        return subprocess.call([with_keyring, sys.executable, os.path.abspath(__file__)] +
                               sys.argv[1:], env=env)

    bin_dir = os.path.abspath(os.path.join(args.build, "bin"))
    display = free_display()
    port = random.randint(20000, 40000)
    backend = f"http://127.0.0.1:{port}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x900x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    server = subprocess.Popen([os.path.join(bin_dir, "vesk-devserver"), "--port", str(port)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    try:
        renderer = "software" if args.software else "default"
        print(f"renderer: {renderer}, runs: {args.runs}")
        # Signed out first: a session the signed-in runs leave in protected storage would
        # otherwise sign the later starts in.
        ok = measure("signed out", args, bin_dir, display, backend)
        ok = measure("signed in", args, bin_dir, display, backend) and ok
        ok = measure("signed in, cached workspaces", args, bin_dir, display, backend) and ok
    finally:
        server.kill()
        xvfb.kill()
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
