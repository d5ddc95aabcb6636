#!/usr/bin/env python3
"""kxzip.exe under wine64 over the fixture archives: `test` answers as expected for each,
and what `extract` writes equals what Python's zipfile reads, for every archive whose
methods zipfile knows.

usage: wine_fixtures_check.py WINE_RUN KXZIP_EXE FIXTURES_DIR
"""
import os
import subprocess
import sys
import tempfile
import zipfile

# Archives that the engine turns away (exit status 1 from `test`); every other one is good.
REFUSED = {"bla-stored-dd.zip", "moby.zip"}
ZIPFILE_METHODS = {zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED}


SESSION = f"kxzip-fixtures-{os.getpid()}"


def run(wine_run, exe, *args):
    """The program's answer. A run that failed without a word is Wine not starting the
    program (seen once in a loaded CI run; kxzip names every failure): it is run again."""
    env = dict(os.environ, KX_WINE_SESSION=SESSION)
    for attempt in range(3):
        done = subprocess.run([wine_run, exe, *args], capture_output=True, text=True, errors="replace", env=env)
        if done.returncode == 0 or done.stdout or done.stderr:
            return done
        print(f"silent exit {done.returncode} from {' '.join(args)}; running it again", flush=True)
    return done


def main(wine_run, exe, fixtures):
    failures = []
    archives = sorted(os.path.join(d, n) for d in ("zip", "legacy")
                      for n in os.listdir(os.path.join(fixtures, d)) if n.lower().endswith(".zip"))
    for rel in archives:
        path = os.path.join(fixtures, rel)
        name = os.path.basename(rel)
        expected = 1 if name in REFUSED else 0
        tested = run(wine_run, exe, "test", "Z:" + path)
        if tested.returncode != expected:
            failures.append(f"{rel}: test answered {tested.returncode}, expected {expected}\n{tested.stdout}{tested.stderr}")
            continue
        if expected:
            continue
        with zipfile.ZipFile(path) as z:
            if any(i.compress_type not in ZIPFILE_METHODS for i in z.infolist()):
                continue
            with tempfile.TemporaryDirectory() as out:
                extracted = run(wine_run, exe, "extract", "Z:" + path, "-d", "Z:" + out)
                if extracted.returncode != 0:
                    failures.append(f"{rel}: extract answered {extracted.returncode}\n{extracted.stdout}{extracted.stderr}")
                    continue
                for info in z.infolist():
                    if info.is_dir():
                        continue
                    target = os.path.join(out, *info.filename.split("/"))
                    if not os.path.isfile(target):
                        failures.append(f"{rel}: {info.filename} not extracted")
                    elif open(target, "rb").read() != z.read(info):
                        failures.append(f"{rel}: {info.filename} differs")
        print(f"ok {rel}")
    subprocess.run([wine_run, "--end-session", SESSION])
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
