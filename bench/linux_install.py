#!/usr/bin/env python3
"""The whole unattended install on Linux: `kodrix-setup --silent` into fresh copies of
one prefix that has no Z: (the host's root, whose walk would time this machine, not the
installer), alternating between installers when several are given, medians.

usage: linux_install.py [--turns N] [--hive-mb M] [SETUP ...]   (default: build/bin/kodrix-setup)

--hive-mb M fills the prefix's system.reg up to M MB first, for the cost of the registry's
saves. With strace on the machine, each installer's registry saves and fsyncs are counted
once beside the times.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def make_template(work, setup, hive_mb):
    template = os.path.join(work, "template")
    # The uninstall program makes the prefix, finds nothing to remove and changes nothing.
    uninstall = os.path.join(os.path.dirname(setup), "kodrix-uninstall")
    subprocess.run([uninstall, "--silent"], env=dict(os.environ, WINEPREFIX=template), capture_output=True)
    os.remove(os.path.join(template, "dosdevices", "z:"))
    if hive_mb:
        fill_hive(os.path.join(template, "system.reg"), hive_mb << 20)
    return template


def fill_hive(path, size):
    with open(path, "a") as hive:
        key = 0
        while hive.tell() < size:
            hive.write("".join(f"\n[Software\\\\Filler\\\\{(key + i) // 100}\\\\Key{key + i}] 1700000000\n"
                               f"@=\"value {key + i}\"\n\"Number\"=dword:{key + i:08x}\n" for i in range(10000)))
            key += 10000


def run(setup, template, work):
    prefix = os.path.join(work, "prefix")
    shutil.rmtree(prefix, ignore_errors=True)
    shutil.copytree(template, prefix, symlinks=True)
    start = time.perf_counter()
    done = subprocess.run([setup, "--silent"], env=dict(os.environ, WINEPREFIX=prefix), capture_output=True)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{setup}: exit status {done.returncode}\n{done.stderr.decode(errors='replace')}")
    return seconds


def registry_writes(setup, template, work):
    if not shutil.which("strace"):
        return "strace not found"
    prefix = os.path.join(work, "prefix")
    shutil.rmtree(prefix, ignore_errors=True)
    shutil.copytree(template, prefix, symlinks=True)
    trace = os.path.join(work, "trace")
    subprocess.run(["strace", "-f", "-o", trace, "-e", "trace=rename,fsync", setup, "--silent"],
                   env=dict(os.environ, WINEPREFIX=prefix), capture_output=True)
    lines = open(trace).read().splitlines()
    saves = {hive: sum(1 for l in lines if "rename(" in l and f'{hive}"' in l) for hive in ("system.reg", "user.reg")}
    fsyncs = sum(1 for l in lines if "fsync(" in l)
    return f"system.reg saved {saves['system.reg']}x, user.reg {saves['user.reg']}x, {fsyncs} fsyncs"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--turns", type=int, default=7)
    parser.add_argument("--hive-mb", type=int, default=0)
    parser.add_argument("setups", nargs="*", default=[os.path.join(ROOT, "build/bin/kodrix-setup")])
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        template = make_template(work, os.path.abspath(args.setups[0]), args.hive_mb)
        times = {setup: [] for setup in args.setups}
        load = open("/proc/loadavg").read().split()[:3]
        for turn in range(args.turns):
            order = args.setups if turn % 2 == 0 else list(reversed(args.setups))
            for setup in order:
                times[setup].append(run(setup, template, work))
        print(f"{args.turns} turns, system.reg {os.path.getsize(os.path.join(template, 'system.reg')) >> 20} MB, "
              f"load {' '.join(load)} -> {' '.join(open('/proc/loadavg').read().split()[:3])}")
        first = statistics.median(times[args.setups[0]])
        for setup in args.setups:
            median = statistics.median(times[setup])
            print(f"{setup}: median {median:.3f} s (min {min(times[setup]):.3f}, max {max(times[setup]):.3f}), "
                  f"/ first {median / first:.2f}; {registry_writes(setup, template, work)}")


if __name__ == "__main__":
    main()
