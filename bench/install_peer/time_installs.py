#!/usr/bin/env python3
"""Times our unattended install under wine64 against the peer installer's for the same
work, in fresh copies of one prefix, alternating in short turns.

usage: time_installs.py [--turns N] [--ours SETUP.exe] [--payload PAYLOAD.zip] [--work DIR]

Once: a template prefix (booted, its Desktop, Documents, ... plain folders), a reference
install of ours in a copy of it (whose registry gives the peer its tables, see
make_peer.py), and the peer, built with makensis (zlib, not solid; the sizes with LZMA
are shown beside). Then each turn runs both, the order swapped every turn, each in a
fresh copy of the template whose wineserver was started beforehand (wineserver -p), so
that neither pays for the server's start: `wine64 SETUP.exe /S /D=C:\\Kodrixv2.5`, its
standard output read through a pipe with a time stamp per line, checked afterwards (the
files, a configuration value, an association, the shortcut on the desktop). The copies
have no Z: (the host's root), so that our tool search walks the prefix's own drive.
Prints every turn, the medians, ours/peer, the spread, the load, and the phases of ours.
"""
import argparse
import glob
import os
import shutil
import statistics
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"
FOLDER = "C:\\Kodrixv2.5"
HOST_FOLDER = "drive_c/Kodrixv2.5"
PAYLOAD_FILES = 128
# Our status lines, in order: each starts the phase named beside it.
PHASES = [("Kopiowanie", "checks"), ("Dekompresuje", "unpacking"), ("Wyszukiwanie", "search"),
          ("Konfigurowanie", "configuration"), ("Tworzenie", "associations, shortcuts, record"),
          ("Kodrix v2.5 is installed", "summary to exit")]


def wine_env(work, prefix=None):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
               LANG="C.UTF-8", LC_ALL="C.UTF-8", HOME=os.path.join(work, "home"))
    if prefix:
        env["WINEPREFIX"] = prefix
    return env


def load():
    return open("/proc/loadavg").read().split()[:3]


def make_template(work):
    template = os.path.join(work, "template")
    if os.path.exists(os.path.join(template, ".booted")):
        return template
    shutil.rmtree(template, ignore_errors=True)
    os.makedirs(os.path.join(work, "home"), exist_ok=True)
    env = wine_env(work, template)
    subprocess.run([WINE, "wineboot", "-i"], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run([WINESERVER, "-w"], env=env)
    for link in glob.glob(os.path.join(template, "drive_c/users/*/*")):
        if os.path.islink(link):  # Desktop, Documents, ... point into the home folder
            os.remove(link)
            os.mkdir(link)
    open(os.path.join(template, ".booted"), "w").close()
    return template


def fresh_prefix(work, template, name):
    prefix = os.path.join(work, name)
    shutil.rmtree(prefix, ignore_errors=True)
    subprocess.run(["cp", "-a", template, prefix], check=True)
    # Z: is the host's root: our tool search would walk this whole machine, whose size
    # and business have nothing to do with either installer.
    z = os.path.join(prefix, "dosdevices", "z:")
    if os.path.islink(z):
        os.remove(z)
    return prefix


def run_installer(work, prefix, exe, check=True):
    """(seconds, exit status, [(seconds, line)]): the installer in prefix, its server up."""
    env = wine_env(work, prefix)
    # The server detaches once it listens: from then on, the installer finds it.
    subprocess.run([WINESERVER, "-p"], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    # Started from drive C: as a user starts a download: without Z:, a program started by
    # its host path cannot read its own file through a drive.
    shutil.copy(exe, os.path.join(prefix, "drive_c", os.path.basename(exe)))
    lines = []
    start = time.perf_counter()
    proc = subprocess.Popen([WINE, "C:\\" + os.path.basename(exe), "/S", "/D=" + FOLDER], env=env,
                            stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

    def read():
        for line in proc.stdout:
            lines.append((time.perf_counter() - start, line.decode("utf-8", "replace").strip()))

    # Wine's service programs inherit the pipe and keep it open until the server ends:
    # the end is the installer's exit, not the pipe's.
    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    status = proc.wait()
    seconds = time.perf_counter() - start
    problem = verify(env, prefix) if check else None
    subprocess.run([WINESERVER, "-k"], env=env, stderr=subprocess.DEVNULL)
    subprocess.run([WINESERVER, "-w"], env=env)
    reader.join(timeout=5)
    if status != 0 or problem:
        sys.exit(f"{os.path.basename(exe)}: exit status {status}; {problem or 'installed'}\n"
                 + "\n".join(line for _, line in lines))
    return seconds, status, lines


def verify(env, prefix):
    """None when the install is there, else what is missing."""
    folder = os.path.join(prefix, HOST_FOLDER)
    files = sum(len(f) for _, _, f in os.walk(folder))
    if files < PAYLOAD_FILES:
        return f"{files} files in {folder}"
    if not glob.glob(os.path.join(prefix, "drive_c/users/*/Desktop/Kodrix.lnk")):
        return "no Kodrix.lnk on the desktop"
    for key, value in (("HKCU\\Software\\Velmor\\Kodrix2.5", ["/v", "Konf_Czcionka"]),
                       ("HKCR\\.php", ["/ve"])):
        query = subprocess.run([WINE, "reg", "query", key, *value], env=env, capture_output=True, text=True)
        if query.returncode != 0 or ("Fixedsys" not in query.stdout and "KodrixFile" not in query.stdout):
            return f"{key} {' '.join(value)} is missing"
    return None


def build_peers(work, payload, reference):
    """The timed peer (zlib, not solid) and the sizes of the variants."""
    sizes, timed = {}, None
    for compressor, solid in (("zlib", False), ("zlib", True), ("lzma", False), ("lzma", True)):
        command = [sys.executable, os.path.join(HERE, "make_peer.py"), payload, reference,
                   os.path.join(work, "peer"), "--compressor", compressor] + (["--solid"] if solid else [])
        exe = subprocess.run(command, check=True, capture_output=True, text=True).stdout.strip()
        sizes[os.path.basename(exe)] = os.path.getsize(exe)
        timed = timed or exe
    return timed, sizes


def phases(lines, total):
    """{phase: seconds} of one run of ours, from the time stamps of its status lines."""
    marks = [(0.0, "start to first line")]
    for prefix, name in PHASES:
        at = next((t for t, line in lines if line.startswith(prefix)), None)
        if at is None:
            sys.exit(f"phases: no line starting with {prefix!r}")
        marks.append((at, name))
    marks.append((total, None))
    return {name: marks[i + 1][0] - at for i, (at, name) in enumerate(marks[:-1])}


def spread(values):
    return f"{min(values):.2f}..{max(values):.2f}"


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--turns", type=int, default=7)
    parser.add_argument("--ours", default=os.path.join(ROOT, "build-win64/bin/kodrix-setup.exe"))
    parser.add_argument("--payload", default=os.path.join(ROOT, "build-win64/resources/payload.zip"))
    parser.add_argument("--work", default=os.path.join(os.environ.get("TMPDIR", "/tmp"), "kx-install-bench"))
    args = parser.parse_args()
    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)

    template = make_template(work)
    reference = fresh_prefix(work, template, "reference")
    run_installer(work, reference, args.ours)  # also the warm-up
    peer, sizes = build_peers(work, args.payload, reference)
    shutil.rmtree(reference)
    sizes = {os.path.basename(args.ours): os.path.getsize(args.ours), **sizes}
    print("installers:", ", ".join(f"{name} {size / 1e6:.2f} MB" for name, size in sizes.items()))
    warm = fresh_prefix(work, template, "warm-peer")
    run_installer(work, warm, peer)
    shutil.rmtree(warm)

    load_before = load()
    times = {"ours": [], "peer": []}
    ours_phases = []
    print(f"{'turn':>4}  {'first':<5} {'ours s':>7} {'peer s':>7}  ours/peer")
    for turn in range(args.turns):
        order = ("ours", "peer") if turn % 2 == 0 else ("peer", "ours")
        for side in order:
            prefix = fresh_prefix(work, template, "turn")
            seconds, _, lines = run_installer(work, prefix, args.ours if side == "ours" else peer)
            shutil.rmtree(prefix)
            times[side].append(seconds)
            if side == "ours":
                ours_phases.append(phases(lines, seconds))
        print(f"{turn + 1:>4}  {order[0]:<5} {times['ours'][-1]:7.2f} {times['peer'][-1]:7.2f}"
              f"  {times['ours'][-1] / times['peer'][-1]:9.2f}")
    load_after = load()

    ours, theirs = statistics.median(times["ours"]), statistics.median(times["peer"])
    print(f"\nmedian: ours {ours:.2f} s (spread {spread(times['ours'])}), "
          f"peer {theirs:.2f} s (spread {spread(times['peer'])}); ours/peer {ours / theirs:.2f}")
    print(f"load (1, 5, 15 min): before {' '.join(load_before)}, after {' '.join(load_after)}; "
          f"{os.cpu_count()} processors")
    print("\nphases of ours (median of the turns; s, share of ours' median, against peer's median):")
    for name in ours_phases[0]:
        value = statistics.median(p[name] for p in ours_phases)
        print(f"  {name:<34} {value:7.3f}  {value / ours:6.1%}  {value / theirs:6.2f}")


if __name__ == "__main__":
    main()
