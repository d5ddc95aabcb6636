#!/usr/bin/env python3
"""Extraction speed of `kxzip extract` against Python's zipfile and 7z on one archive.

Generates a mixed archive of a few thousand files (about 100 MB: text and binary,
deflated and stored) with Python's zipfile, extracts it with each tool into the same
file system, taking turns over several rounds, and prints the median times and the
ratios kxzip / peer (below 1.0: kxzip is faster), by wall-clock and by CPU time, against
the goal of 0.5 of the fastest peer's wall time; and kxzip's peak resident memory (GNU
time's maximum resident set) against the goal of 16 MB.

usage: bench/extract_peers.py [--kxzip PATH] [--files N] [--megabytes M] [--rounds R]
                              [--one-folder] [--jobs J] [--keep DIR]
"""
import argparse
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

WORDS = ("the of and to in is was that for on with as by at from his her an are which were this be "
         "installer archive editor folder window entry deflate stored header table path file data "
         "kodrix script markup style sheet image link anchor paragraph heading list").split()


def text_bytes(rng, size):
    out = []
    length = 0
    while length < size:
        line = " ".join(rng.choice(WORDS) for _ in range(rng.randint(4, 14))) + "\n"
        out.append(line)
        length += len(line)
    return "".join(out).encode()[:size]


def binary_bytes(rng, size, compressible):
    if not compressible:
        return rng.randbytes(size)
    # Structured binary: repeated records with small random fields, as in images or tables.
    record = rng.randbytes(64)
    chunks = []
    for i in range(size // 64 + 1):
        chunks.append(record[:60] + i.to_bytes(4, "little"))
    return b"".join(chunks)[:size]


def make_archive(path, files, megabytes, one_folder=False, seed=1):
    rng = random.Random(seed)
    budget = megabytes * 1024 * 1024
    # Sizes from a long-tailed distribution, scaled to the budget.
    weights = [rng.paretovariate(1.2) for _ in range(files)]
    scale = budget / sum(weights)
    with zipfile.ZipFile(path, "w") as z:
        for i, w in enumerate(weights):
            size = max(1, int(w * scale))
            folder = "docs" if one_folder else f"dir{i % 40:02d}/sub{i % 7}"
            kind = i % 4
            if kind in (0, 1):
                data, name, method = text_bytes(rng, size), f"{folder}/text{i:05d}.html", zipfile.ZIP_DEFLATED
            elif kind == 2:
                data, name, method = binary_bytes(rng, size, True), f"{folder}/data{i:05d}.bin", zipfile.ZIP_DEFLATED
            else:
                data, name, method = binary_bytes(rng, size, False), f"{folder}/blob{i:05d}.gif", zipfile.ZIP_STORED
            z.writestr(zipfile.ZipInfo(name, date_time=(2020, 1, 1, 12, 0, 0)), data, compress_type=method)


def timed(label, command):
    """Wall-clock and CPU (user + system) seconds of one run of command."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if result.returncode != 0:
        sys.exit(f"{label} failed ({result.returncode}): {result.stderr.decode(errors='replace')}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return elapsed, cpu


def tree_size(folder):
    total = count = 0
    for root, _, names in os.walk(folder):
        for n in names:
            total += os.path.getsize(os.path.join(root, n))
            count += 1
    return count, total


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kxzip", default=os.path.join(here, "..", "build", "bin", "kxzip"))
    parser.add_argument("--files", type=int, default=3000)
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--one-folder", action="store_true", help="every file in one folder")
    parser.add_argument("--jobs", type=int, help="kxzip's -j (default: its own, one thread per core)")
    parser.add_argument("--keep", help="work folder to use and keep (default: a temporary one)")
    args = parser.parse_args()
    kxzip = os.path.abspath(args.kxzip)
    if not os.access(kxzip, os.X_OK):
        sys.exit(f"no kxzip at {kxzip} (build it, or give --kxzip)")
    if shutil.which("7z") is None:
        sys.exit("7z not found (package p7zip-full)")

    work = args.keep or tempfile.mkdtemp(prefix="kx-extract-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        archive = os.path.join(work, "bench.zip")
        if not os.path.exists(archive):
            make_archive(archive, args.files, args.megabytes, args.one_folder)
        with open(archive, "rb") as f:  # same warm page cache for every tool
            while f.read(1 << 20):
                pass
        print(f"archive: {args.files} files, {os.path.getsize(archive) / 1e6:.1f} MB packed")

        outputs = {name: os.path.join(work, "out-" + name) for name in ("kxzip", "zipfile", "7z")}
        py = ("import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])")
        rss_file = os.path.join(work, "kxzip.rss")
        jobs = ["-j", str(args.jobs)] if args.jobs else []
        commands = {
            "kxzip": ["/usr/bin/time", "-f", "%M", "-o", rss_file, kxzip, "extract", archive, "-d", outputs["kxzip"]]
                     + jobs,
            "zipfile": [sys.executable, "-c", py, archive, outputs["zipfile"]],
            "7z": ["7z", "x", "-y", "-o" + outputs["7z"], archive],
        }
        # Turns in every round, so that a busy spell of the machine falls on all of them.
        runs = {name: [] for name in commands}
        peak_kb = 0
        for _ in range(args.rounds):
            for name, command in commands.items():
                shutil.rmtree(outputs[name], ignore_errors=True)
                os.sync()
                runs[name].append(timed(name, command))
                if name == "kxzip":
                    with open(rss_file) as f:
                        peak_kb = max(peak_kb, int(f.read().split()[-1]))
        times = {name: (statistics.median(w for w, _ in r), statistics.median(c for _, c in r))
                 for name, r in runs.items()}
        reference = tree_size(outputs["zipfile"])
        for name, folder in outputs.items():
            if tree_size(folder) != reference:
                sys.exit(f"{name} extracted {tree_size(folder)} (files, bytes), expected {reference}")
        print(f"extracted: {reference[0]} files, {reference[1] / 1e6:.1f} MB")
        print(f"median of {args.rounds} rounds:")
        print(f"{'':8s} {'wall':>8s} {'cpu':>8s}")
        for name, (wall, cpu) in times.items():
            print(f"{name:8s} {wall:7.3f}s {cpu:7.3f}s")
        # Wall time is what the user waits for; CPU time is steadier on a loaded machine.
        for peer in ("zipfile", "7z"):
            print(f"kxzip / {peer}: wall {times['kxzip'][0] / times[peer][0]:.2f}, "
                  f"cpu {times['kxzip'][1] / times[peer][1]:.2f}")
        fastest = min(("zipfile", "7z"), key=lambda p: times[p][0])
        print(f"kxzip / fastest peer ({fastest}): wall {times['kxzip'][0] / times[fastest][0]:.2f} (goal <= 0.50), "
              f"cpu {times['kxzip'][1] / times[fastest][1]:.2f}")
        print(f"kxzip peak resident memory: {peak_kb / 1024:.1f} MB (goal < 16 MB)")
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
