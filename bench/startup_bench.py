#!/usr/bin/env python3
"""Start-up benchmark of the vesk program.

Starts build/bin/vesk several times under a fresh Xvfb display against the stand-in backend, and measures the time from process start to the main
window on screen (the "Main window shown" log line) and to its first painted frame (the "Main
window first frame" log line), the resident memory once it has settled and the processor time
it uses at rest afterwards (user and system time from /proc/<pid>/stat, as a share of one
core). The runs of one kind share one home folder, as the starts of one user do: the first
run (reported as the first start) finds it empty but for the seeded session and fills its
caches, the measured ones are the second and later starts. Beside the client, bin/startup_floor (a bare Qt Quick window showing a page like
the sign-in page) is measured the same way, its runs taking turns with the signed-out ones, so
that the figures can be read against the floor on the same machine under the same load. Each
kind also prints the one-minute load average at its starts, since the times move with it.
Three kinds of start are measured:

- signed out: the first frame is the sign-in page ("/login");
- signed in: the home folder holds a session of the demo user (signed in beforehand by
  bin/startup_seed_session), so the first frame is the "/ai" page;
- signed in with cached workspaces: the same, and the seeding also read the demo account's
  workspaces and projects once, so the first frame is the main layout on "/ai" with the
  workspace and its projects taken from the caches.

Side by side with them, when they are installed, the peers (Debian's quaternion, nheko and
telegram-desktop) and the client signed out are started the same way, each from a fresh home
folder: the time to the first window of the process on the display, the resident memory 8 s
after it and the processor at rest then. A peer logs nothing the benchmark could read, so that
window is the one measure of start-up that holds for all of them.

Protected storage needs a Secret Service: the benchmark runs itself again under
scripts/with-keyring (a D-Bus session of its own with a throwaway gnome-keyring). Prints the medians of the runs.

    bench/startup_bench.py [--runs 7] [--build build] [--software] [--idle-seconds 3]
                           [--kind "signed out" ...]
"""

import argparse
import contextlib
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

# The budgets: the expected page, then window on screen, first frame and resident memory
# (default renderer, software renderer); None where there is no budget.
TARGETS = {"signed out": ("/login", 180, 250, 160, 70),
           "signed in": ("/ai", None, 800, 200, None),
           "signed in, cached workspaces": ("/ai", None, 500, 200, None)}
# At rest the client uses no processor; one clock tick over the watch is the measure's grain.
IDLE_TARGET_PERCENT = 0.0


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
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config",
               XDG_CACHE_HOME=home + "/.cache", XDG_DATA_HOME=home + "/.local/share",
               DISPLAY=display, VESK_BACKEND_URL=backend)
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("VESK_TEST_MODE", None)
    if software:
        env["QT_QUICK_BACKEND"] = "software"
    return env


def seed(bin_dir, home, display, backend, kind):
    """Signs the demo user in within `home` for the signed-in kinds."""
    if kind in ("signed out", "floor"):
        return
    command = [os.path.join(bin_dir, "startup_seed_session")]
    if kind == "signed in, cached workspaces":
        command.append("--workspaces")
    seeded = subprocess.run(command, env=environment(home, display, backend, False),
                            capture_output=True, text=True)
    if seeded.returncode != 0:
        raise RuntimeError("the demo sign-in failed:\n" + seeded.stderr)


def one_run(bin_dir, home, display, backend, software, kind, idle_seconds):
    """One start: (window, first frame, resident KiB, peak KiB, last route, idle %, load)."""
    env = environment(home, display, backend, software)
    # The machine's load when the start begins (the one-minute average): the figures move
    # with it, so each is printed beside the load it was measured under.
    load = os.getloadavg()[0]
    command = [os.path.join(bin_dir, "vesk")]
    if kind == "floor":
        picture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets",
                               "video", "ambient_gradient_first_frame.png")
        command = [os.path.join(bin_dir, "startup_floor"), os.path.abspath(picture)]
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, stderr=subprocess.PIPE, text=True)
    window = None
    first_frame = None
    routes = []
    try:
        for line in process.stderr:
            if window is None and "Main window shown" in line:
                window = time.monotonic() - started
            if "Route pushed: " in line:
                routes.append(line.split("Route pushed: ", 1)[1].strip())
            if "Main window first frame" in line:
                first_frame = time.monotonic() - started
                break
        if first_frame is None:
            raise RuntimeError(f"{command[0]} ended before its first frame")
        # The rest of the log is read away, so that a full pipe never holds the process.
        threading.Thread(target=process.stderr.read, daemon=True).start()
        if window is None:  # shown and painted in one turn
            window = first_frame
        time.sleep(1.0)  # let start-up settle before reading memory
        rss = rss_kib(process.pid, "VmRSS")
        peak = rss_kib(process.pid, "VmHWM")
        before = processor_seconds(process.pid)
        time.sleep(idle_seconds)
        idle = (processor_seconds(process.pid) - before) / idle_seconds * 100
    finally:
        process.kill()
        process.wait()
    return window, first_frame, rss, peak, routes[-1] if routes else "", idle, load


# The peers measured side by side when installed: a name and the program's command.
PEERS = [("Quaternion", ["quaternion"]), ("Nheko", ["nheko"]),
         ("Telegram Desktop", ["telegram-desktop"])]
# How long after its first window a program's memory is read in the side-by-side runs.
SETTLE_SECONDS = 8.0


def has_visible_window(pid, display):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           env=dict(os.environ, DISPLAY=display), capture_output=True)
    return found.returncode == 0 and found.stdout.strip() != b""


def window_run(command, env, display, idle_seconds, limit=30.0):
    """One start of any program: (first window, resident KiB, idle %), the window None when
    none showed within `limit` seconds."""
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        window = None
        while time.monotonic() - started < limit and process.poll() is None:
            if has_visible_window(process.pid, display):
                window = time.monotonic() - started
                break
            time.sleep(0.01)
        if window is None:
            return None, 0, 0.0
        time.sleep(SETTLE_SECONDS)
        rss = rss_kib(process.pid, "VmRSS")
        before = processor_seconds(process.pid)
        time.sleep(idle_seconds)
        idle = (processor_seconds(process.pid) - before) / idle_seconds * 100
        return window, rss, idle
    finally:
        # The whole group: a program may start helpers of its own.
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, 9)
        process.wait()


def side_by_side(args, bin_dir, display, backend):
    """The client signed out and each installed peer, started in turns from fresh homes."""
    programs = [("Vesk (signed out)", [os.path.join(bin_dir, "vesk")])]
    programs += [(name, command) for name, command in PEERS if shutil.which(command[0])]
    if len(programs) == 1:
        print("side by side: no peer is installed (quaternion, nheko, telegram-desktop)")
        return
    results = {name: [] for name, _ in programs}
    for _ in range(args.runs):
        for name, command in programs:
            with tempfile.TemporaryDirectory() as home:
                env = environment(home, display, backend, args.software)
                results[name].append(window_run(command, env, display, args.idle_seconds))
    print(f"side by side (fresh home folders, memory {SETTLE_SECONDS:g} s after the first "
          f"window, processor at rest over {args.idle_seconds:g} s after it):")
    for name, runs in results.items():
        shown = [r for r in runs if r[0] is not None]
        if not shown:
            print(f"  {name}: no window within 30 s in {len(runs)} starts")
            continue
        windows = [r[0] * 1000 for r in shown]
        print(f"  {name}: window median {statistics.median(windows):.0f} ms (min "
              f"{min(windows):.0f}, max {max(windows):.0f}), memory median "
              f"{statistics.median(r[1] for r in shown) / 1024:.1f} MB, at rest median "
              f"{statistics.median(r[2] for r in shown):.1f} % of one core"
              f"{'' if len(shown) == len(runs) else f' ({len(runs) - len(shown)} starts showed no window)'}")


def budget(value, limit, unit):
    if limit is None:
        return ""
    return f", budget {limit} {unit} {'met' if value <= limit else 'MISSED'}"


def measure(kind, args, bin_dir, display, backend, floor=None):
    """Runs `kind` (and the floor's runs in turn with it when `floor` is a list to fill)."""
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as floor_home:
        seed(bin_dir, home, display, backend, kind)
        # The first start fills the home folder's caches; the file cache is warm from then on.
        first = one_run(bin_dir, home, display, backend, args.software, kind, 0.1)
        if floor is not None:
            one_run(bin_dir, floor_home, display, backend, args.software, "floor", 0.1)
        results = []
        for _ in range(args.runs):
            results.append(one_run(bin_dir, home, display, backend, args.software, kind,
                                   args.idle_seconds))
            if floor is not None:
                floor.append(one_run(bin_dir, floor_home, display, backend, args.software,
                                     "floor", args.idle_seconds))
    report(kind, args, results, first)
    return sorted(set(r[4] for r in results)) == [TARGETS[kind][0]]


def report(kind, args, results, first=None):
    expected, window_ms, frame_ms, memory_mb, software_mb = TARGETS.get(
        kind, ("", None, None, None, None))
    windows = [r[0] * 1000 for r in results]
    frames = [r[1] * 1000 for r in results]
    rss = [r[2] / 1024 for r in results]
    peak = [r[3] / 1024 for r in results]
    pages = sorted(set(r[4] for r in results))
    idle = [r[5] for r in results]
    loads = [r[6] for r in results]
    median_window = statistics.median(windows)
    median_frame = statistics.median(frames)
    median_rss = statistics.median(rss)
    median_idle = statistics.median(idle)
    grain = 100 / (os.sysconf("SC_CLK_TCK") * args.idle_seconds)
    page = f" ({', '.join(pages) or 'no route logged'}; expected {expected})" if expected else ""
    print(f"{kind}{page}:")
    print(f"  load average (1 min) at the starts: median {statistics.median(loads):.1f} "
          f"(min {min(loads):.1f}, max {max(loads):.1f}) on {os.cpu_count()} cores")
    print(f"  window on screen: median {median_window:.0f} ms (min {min(windows):.0f}, max "
          f"{max(windows):.0f}){budget(median_window, window_ms, 'ms')}")
    print(f"  first frame: median {median_frame:.0f} ms (min {min(frames):.0f}, max "
          f"{max(frames):.0f}){budget(median_frame, frame_ms, 'ms')}")
    if first is not None:
        print(f"  first start (empty cache folder): window {first[0] * 1000:.0f} ms, first frame "
              f"{first[1] * 1000:.0f} ms, load {first[6]:.1f}")
    limit = software_mb if args.software else memory_mb
    print(f"  resident memory after start: median {median_rss:.1f} MB (peak median "
          f"{statistics.median(peak):.1f} MB){budget(median_rss, limit, 'MB')}")
    met = median_idle <= max(IDLE_TARGET_PERCENT, grain)
    print(f"  processor at rest over {args.idle_seconds:g} s: median {median_idle:.1f} % of one "
          f"core (max {max(idle):.1f} %), budget {IDLE_TARGET_PERCENT:g} % (grain "
          f"{grain:.1f} %) {'met' if met else 'MISSED'}")


def rerun_under_keyring():
    """Runs the calling script again under scripts/with-keyring (a throwaway Secret Service for
    the sessions that signed-in starts keep) and gives its exit status; None when this already
    is that run."""
    if os.environ.get("VESK_BENCH_KEYRING"):
        return None
    with_keyring = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts",
                                "with-keyring")
    env = dict(os.environ, VESK_BENCH_KEYRING="1")
    return subprocess.call([with_keyring, sys.executable, os.path.abspath(sys.argv[0])] +
                           sys.argv[1:], env=env)


@contextlib.contextmanager
def display_and_backend(bin_dir):
    """A fresh Xvfb display and the stand-in backend on a free port: (display, backend URL)."""
    display = free_display()
    port = random.randint(20000, 40000)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x900x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    server = subprocess.Popen([os.path.join(bin_dir, "vesk-devserver"), "--port", str(port)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    try:
        yield display, f"http://127.0.0.1:{port}"
    finally:
        server.kill()
        xvfb.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--software", action="store_true", help="QT_QUICK_BACKEND=software")
    parser.add_argument("--kind", action="append", choices=list(TARGETS),
                        help="measure only this kind of start (repeatable; default: all)")
    parser.add_argument("--idle-seconds", type=float, default=3.0,
                        help="how long each run is watched at rest after start-up")
    args = parser.parse_args()

    rerun = rerun_under_keyring()
    if rerun is not None:
        return rerun

    bin_dir = os.path.abspath(os.path.join(args.build, "bin"))
    with display_and_backend(bin_dir) as (display, backend):
        renderer = "software" if args.software else "default"
        print(f"renderer: {renderer}, runs: {args.runs}")
        # Signed out first: a session the signed-in runs leave in protected storage would
        # otherwise sign the later starts in.
        ok = True
        floor = []
        for kind in TARGETS:
            if args.kind and kind not in args.kind:
                continue
            # The floor takes turns with the first kind measured.
            first = not floor
            ok = measure(kind, args, bin_dir, display, backend, floor if first else None) and ok
            if first:
                report("floor (bare Qt Quick window, similar page)", args, floor)
                # Before any signed-in start leaves its session in protected storage.
                if not args.kind:
                    side_by_side(args, bin_dir, display, backend)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
