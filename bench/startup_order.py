#!/usr/bin/env python3
"""Writes src/app/startup_functions.txt: the code image's functions that a start runs.

The code image's start-up runs a few thousand small functions spread over its whole text; the
kernel maps a file's pages around each one touched, so a start holds most of the text resident.
The build places the functions listed in src/app/startup_functions.txt side by side at the
front of the text (cmake/StartupOrder.cmake). This script makes the list: it starts
build/bin/vesk under Valgrind's callgrind (software renderer, a fresh Xvfb display, the
stand-in backend), signed out (a first start and a later one) and signed in with cached
workspaces, lets each start settle after its first frame, and keeps every function of
data/libapp.so that ran, by its symbol name: the signed-out starts' functions first, then those
the signed-in start adds, each group sorted. A list that has grown stale costs only locality:
names the image no longer has are ignored by the link.

    bench/startup_order.py [--build build] [--settle-seconds 3]

Run it again after large changes to what a start does, and commit the list it writes.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup_bench  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
LIST = os.path.join(ROOT, "src", "app", "startup_functions.txt")
HEADER = ("# The code image's functions that a start runs, placed together at the front of its\n"
          "# text. Written by bench/startup_order.py; see cmake/StartupOrder.cmake.\n")


def executed_functions(profile, image):
    """Names of the functions of `image` that have cost in a callgrind profile."""
    objects, functions, current, ran = {}, {}, None, set()
    pattern = re.compile(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$")
    with open(profile, errors="replace") as lines:
        for line in lines:
            match = pattern.match(line.rstrip("\n"))
            if not match:
                continue
            kind, number, name = match.groups()
            table = objects if kind.endswith("ob") else functions
            if name:
                table[number] = name
            if kind == "ob":
                current = objects[number]
            elif kind == "fn" and current and os.path.basename(current) == image:
                # A recursion level is shown as a suffix ("'2"); the split-off cold parts of
                # a function live among the unlikely code and stay there.
                symbol = functions[number].split("'", 1)[0]
                if not symbol.endswith(".cold"):
                    ran.add(symbol)
    return ran


def same_address_symbols(image):
    """Each function symbol of `image` with every symbol at its address.

    A constructor or destructor is emitted once and named twice (the complete and the base
    object's variant, "C1" and "C2"); a profile names one of them, and the section that holds
    the code is named after the other."""
    listing = subprocess.run(["nm", "--defined-only", image], capture_output=True, text=True,
                             check=True).stdout
    by_address = {}
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in "tTwW":
            by_address.setdefault(fields[0], []).append(fields[2])
    return {name: names for names in by_address.values() for name in names}


def with_aliases(names, aliases):
    """`names` with their aliases; static initialisers, which the linker keeps together in
    .text.startup anyway, and addresses without a name are left out."""
    kept = set()
    for name in names:
        if name.startswith(("0x", "_GLOBAL__sub_I_", "_Z41__static_initialization")):
            continue
        kept.update(aliases.get(name, [name]))
    return kept


def profile_start(bin_dir, home, display, backend, kind, settle):
    """One start under callgrind; the functions of the code image it ran."""
    if not os.listdir(home):
        startup_bench.seed(bin_dir, home, display, backend, kind)
    env = startup_bench.environment(home, display, backend, True)
    with tempfile.TemporaryDirectory() as out:
        profile = os.path.join(out, "callgrind.out")
        process = subprocess.Popen(
            ["valgrind", "--tool=callgrind", "--demangle=no", f"--callgrind-out-file={profile}",
             os.path.join(bin_dir, "vesk")],
            env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
        try:
            for line in process.stderr:
                if "Main window first frame" in line:
                    break
            else:
                raise RuntimeError(f"the {kind} start ended before its first frame")
            time.sleep(settle)
            subprocess.run(["callgrind_control", "--dump", str(process.pid)], check=True,
                           stdout=subprocess.DEVNULL)
            # The dump is written beside the named file, numbered.
            dumps = []
            for _ in range(100):
                dumps = [name for name in os.listdir(out) if name.startswith("callgrind.out.")]
                if dumps:
                    break
                time.sleep(0.2)
            if not dumps:
                raise RuntimeError("callgrind wrote no profile")
            time.sleep(1.0)  # let the dump finish writing
            return executed_functions(os.path.join(out, sorted(dumps)[-1]), "libapp.so")
        finally:
            process.kill()
            process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--settle-seconds", type=float, default=3.0,
                        help="how long each start runs after its first frame")
    args = parser.parse_args()
    rerun = startup_bench.rerun_under_keyring()
    if rerun is not None:
        return rerun

    bin_dir = os.path.abspath(os.path.join(args.build, "bin"))
    signed_out, signed_in = set(), set()
    with startup_bench.display_and_backend(bin_dir) as (display, backend):
        # Signed out first (the signed-in seeding leaves a session in protected storage), twice
        # in one home folder: a first start and the later ones decide the first page apart.
        for kind, starts in (("signed out", 2), ("signed in, cached workspaces", 1)):
            with tempfile.TemporaryDirectory() as home:
                for _ in range(starts):
                    ran = profile_start(bin_dir, home, display, backend, kind,
                                        args.settle_seconds)
                    print(f"{kind}: {len(ran)} functions of the code image ran")
                    (signed_out if kind == "signed out" else signed_in).update(ran)
    aliases = same_address_symbols(os.path.join(bin_dir, "data", "libapp.so"))
    signed_out = with_aliases(signed_out, aliases)
    signed_in = with_aliases(signed_in, aliases) - signed_out
    with open(LIST, "w") as out:
        out.write(HEADER)
        # What every start runs first, so that a signed-out start touches the shortest head.
        out.write("# Signed out\n")
        out.writelines(name + "\n" for name in sorted(signed_out))
        out.write("# Signed in, beyond the above\n")
        out.writelines(name + "\n" for name in sorted(signed_in))
    print(f"{len(signed_out) + len(signed_in)} functions written to "
          f"{os.path.relpath(LIST, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
