#!/usr/bin/env python3
"""kodrix-setup.exe /S as a deployment tool starts it: through Wine's `start /wait` (no
console, no standard streams), under wine64 on a private X server, so that a message box
would really appear and wait. For each exit status that can be provoked: the status is
the documented one, no window of any kind appears while it runs (the top-level windows
listed through Windows by kx-window-list.exe --all), and the /LOG file holds the line
that says why. The folder is given as deployment tools quote it: "/D=C:\\a b\\c".

usage: unattended_check.py WINE_RUN KODRIX_SETUP_EXE WINDOW_LIST_EXE
Exit status 77 (CTest's skip) when Xvfb is not installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import silent_install_check as silent  # noqa: E402
from window_install_check import XServer, Failures  # noqa: E402

SKIP = 77
UNINSTALL_ENTRY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kodrix2.5"

# name, switches, exit status, a line the log must hold (after its time stamp), the
# preparation of the prefix (a function of the run), and its tidying afterwards.
SCENARIOS = [
    ("drive-root", ["/S", "/D=C:\\K9\\.."], 3,
     "refused: Błąd! Nie można instalować programu w katalogu głównym dysku C:\\.", None, None),
    ("newer", ["/S", "/D=C:\\K6"], 6, "failed: Zainstalowana jest nowsza wersja programu Kodrix (9.0).",
     lambda run: run.reg("add", UNINSTALL_ENTRY, "/v", "DisplayVersion", "/d", "9.0", "/f"),
     lambda run: run.reg("delete", UNINSTALL_ENTRY, "/f")),
    # A folder where the payload has a file: the unpacking fails after the first change.
    ("withdrawn", ["/S", "/D=C:\\K4"], 4, "undo: every change withdrawn",
     lambda run: os.makedirs(os.path.join(run.drive_c, "K4", "Data", "css.dat")), None),
    ("done", ["/S", "/D=C:\\Program Files\\Kodrix Test"], 0, "installed: ", None, None),
]


class Run:
    def __init__(self, args, x):
        self.args, self.x = args, x
        self.env = {"KX_WINE_DISPLAY": x.display}
        self.session = silent.Session(args.wine_run, f"unattended-{os.getpid()}")
        self.drive_c = os.path.join(self.session.prefix, "drive_c")

    def wine(self, *args):
        return self.session.run(*args, env_extra=self.env)

    def reg(self, *args):
        for _ in range(3):  # a busy server has been seen to drop the first
            if self.wine("reg", *args).returncode == 0:
                return
            time.sleep(1)

    def windows(self):
        """The visible top-level windows as Windows lists them: (class, text) pairs."""
        done = self.wine("C:\\kx-window-list.exe", "--all")
        found = set()
        for line in done.stdout.decode("utf-8", errors="replace").splitlines():
            if line.startswith("top "):
                fields, _, text = line[4:].partition("text=")
                cls = dict(f.split("=", 1) for f in fields.split() if "=" in f).get("class", "")
                found.add((cls, text))
        return found

    def start_wait(self, switches, log):
        """The installer started as the desktop starts a program, waited for."""
        env = dict(os.environ, KX_WINE_SESSION=self.session.name, **self.env)
        # /D= comes last: it takes the rest of the line.
        return subprocess.Popen([self.args.wine_run, "start", "/wait", "C:\\kodrix-setup.exe",
                                 "/LOG=C:\\logi\\" + log, *switches], env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def log_lines(path):
    raw = open(path, "rb").read() if os.path.exists(path) else b""
    if not raw.startswith(b"\xef\xbb\xbf"):
        return None
    return [line[25:] for line in raw[3:].decode("utf-8").split("\r\n") if line]  # after the time stamp


def check(run, scenario, baseline, fail):
    name, switches, status, line, prepare, tidy = scenario
    if prepare:
        prepare(run)
    process = run.start_wait(switches, name + ".log")
    appeared = set()
    end = time.monotonic() + 180
    while process.poll() is None and time.monotonic() < end:
        appeared |= run.windows() - baseline
        time.sleep(0.3)
    if process.poll() is None:
        process.kill()
        fail(f"[{name}] still running after 180 s; windows: {sorted(appeared)}")
        return
    fail.check(not appeared, f"[{name}] windows appeared: {sorted(appeared)}")
    fail.check(process.returncode == status, f"[{name}] exit status {process.returncode}, expected {status}")
    lines = log_lines(os.path.join(run.drive_c, "logi", name + ".log"))
    if fail.check(lines is not None, f"[{name}] no log with a byte order mark"):
        fail.check(any(l.startswith(line) for l in lines), f"[{name}] no log line {line!r}: {lines}")
        fail.check(lines[-1] == f"exit status {status}", f"[{name}] the log ends with {lines[-1]!r}")
    if tidy:
        tidy(run)


class Args:
    def __init__(self, argv):
        self.wine_run, self.setup, self.window_list = map(os.path.abspath, argv)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    if not shutil.which("Xvfb"):
        print("[  SKIPPED ] Xvfb is not installed (scripts/setup.sh installs it)")
        return SKIP
    args = Args(argv)
    fail = Failures()
    logs = tempfile.mkdtemp(prefix="kx-xvfb-")
    x = XServer(logs)
    run = None
    try:
        if not x.display:
            fail("Xvfb did not start: " + open(os.path.join(logs, "xvfb.log"), errors="replace").read())
            return 1
        run = Run(args, x)
        run.wine("cmd", "/c", "mkdir", "C:\\logi")
        shutil.copy(args.setup, os.path.join(run.drive_c, "kodrix-setup.exe"))
        shutil.copy(args.window_list, os.path.join(run.drive_c, "kx-window-list.exe"))
        os.makedirs(os.path.join(run.drive_c, "logi"), exist_ok=True)
        baseline = run.windows()
        for scenario in SCENARIOS:
            before = len(fail)
            check(run, scenario, baseline, fail)
            print(("ok " if len(fail) == before else "FAILED ") + scenario[0], flush=True)
        fail.check(os.path.exists(os.path.join(run.drive_c, "Program Files", "Kodrix Test", "Kodrix.exe")),
                   "the quoted /D= did not install into C:\\Program Files\\Kodrix Test")
        fail.check(not os.path.exists(os.path.join(run.drive_c, "K6")), "the refused install made C:\\K6")
        fail.check(sorted(os.listdir(os.path.join(run.drive_c, "K4"))) == ["Data"], "C:\\K4 after the undo")
    finally:
        if run:
            run.session.end()
        x.stop()
        shutil.rmtree(logs, ignore_errors=True)
    return 1 if fail else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
