#!/usr/bin/env python3
"""The installed Uninstall.exe with its boxes, under wine64 on a private X server (Xvfb),
started as the list of installed programs starts it: kodrix-setup.exe /S into a fresh
prefix, then Wine's `uninstaller --remove Kodrix2.5`, which runs the entry's
UninstallString and waits for it. The question is answered with Enter (Tak, the default
button), the closing box with Enter; then the install folder, the configuration, the
entry and the temporary copy that removed Uninstall.exe itself are gone.

The boxes are read from Windows itself (kx-window-list.exe); their screenshots stay in
SCREENSHOTS_DIR.

usage: uninstall_window_check.py WINE_RUN KODRIX_SETUP_EXE WINDOW_LIST_EXE SCREENSHOTS_DIR
Exit status 77 (CTest's skip) when Xvfb, xdotool or ImageMagick is not installed.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import silent_install_check as silent  # noqa: E402
import window_install_check as window  # noqa: E402

SKIP = 77
ENTRY = "Kodrix2.5"
FOLDER = "C:\\Kodrixv2.5"
BOX = "Deinstalator"
QUESTION = "Czy na pewno usunąć Kodrix v2.5 z katalogu C:\\Kodrixv2.5?"
DONE = "Kodrix v2.5 został usunięty z komputera."
IDOK, IDYES, IDNO = 1, 6, 7


class Run(window.Run):
    """A fresh prefix with its own Wine desktop, Kodrix installed into it unattended, and
    Wine's uninstaller started on the desktop for the entry."""

    def start(self):
        s = self.session
        s.run("reg", "add", "HKCU\\Software\\Wine\\Explorer", "/v", "Desktop", "/d", self.name, "/f", env_extra=self.env)
        s.run("reg", "add", "HKCU\\Software\\Wine\\Explorer\\Desktops", "/v", self.name, "/d",
              "%dx%d" % window.DESKTOP_SIZE, "/f", env_extra=self.env)
        # The desktop is made when the prefix's server starts: start it anew.
        env = dict(os.environ, WINEPREFIX=s.prefix)
        subprocess.run(["/usr/lib/wine/wineserver64", "-k"], env=env, capture_output=True)
        subprocess.run(["/usr/lib/wine/wineserver64", "-w"], env=env, capture_output=True)
        self.drive_c = os.path.join(s.prefix, "drive_c")
        shutil.copy(self.args.setup, os.path.join(self.drive_c, "kodrix-setup.exe"))
        shutil.copy(self.args.window_list, os.path.join(self.drive_c, "kx-window-list.exe"))
        # Z: is the host's root: the tool search would walk the whole machine.
        z = os.path.join(s.prefix, "dosdevices", "z:")
        os.remove(z)
        try:
            done = s.run("C:\\kodrix-setup.exe", "/S", env_extra=self.env)
        finally:
            os.symlink("/", z)
        if not self.fail.check(done.returncode == 0, f"install: exit status {done.returncode} {done.stderr!r}"):
            return None
        listed = self.programs()
        if not self.fail.check(f"{ENTRY}|||Kodrix v2.5" in listed, f"uninstaller --list before: {listed!r}"):
            return None

        self.out = open(os.path.join(self.logs, "uninstaller.log"), "wb")
        self.installer = subprocess.Popen([self.args.wine_run, "uninstaller", "--remove", ENTRY],
                                          env=dict(os.environ, KX_WINE_SESSION=s.name, **self.env),
                                          stdout=self.out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        question = self.wait_window(BOX, 120)
        self.desktop = window.wait_until(
            lambda: self.x.xdo("search", "--name", f"^{self.name} - Wine desktop$").split(), 30)
        if not self.fail.check(question and self.desktop, f"the question box did not appear: {self.log()}"):
            return None
        self.desktop = self.desktop[-1]
        geometry = dict(line.split("=", 1) for line in self.x.xdo("getwindowgeometry", "--shell", self.desktop).split())
        self.origin = (int(geometry["X"]), int(geometry["Y"]))
        return question

    def answer(self, box, key):
        """The key, after a click on the box's icon: it makes the box Wine's active window
        whatever the X server's focus was (with the desktop focused through xdotool
        instead, the key went to the desktop)."""
        self.click(box, 28, 24)
        self.keys(key)

    def programs(self):
        return self.session.run("uninstaller", "--list", env_extra=self.env).stdout.decode(errors="replace")

    def host(self, win_path):
        return os.path.join(self.drive_c, *win_path[3:].split("\\"))

    def removal_copies(self):
        """The temporary copies of Uninstall.exe in the users' temp folders."""
        return glob.glob(os.path.join(self.drive_c, "users", "*", "**", "kx-remove-*.exe"), recursive=True)


def text_of(box):
    return " ".join(c["text"] for c in box["controls"] if c["class"].lower() == "static" and c["text"])


def button(box, ident):
    return next((c for c in box["controls"] if c["class"].lower() == "button" and c["id"] == ident), None)


def remove_through_the_list(args, x, fail):
    run = Run(args, x, "uninstall", fail)
    try:
        question = run.start()
        if not question:
            return
        fail.check(text_of(question) == QUESTION, f"question box text: {text_of(question)!r}")
        yes, no = button(question, IDYES), button(question, IDNO)
        fail.check(yes is not None and no is not None, f"question box buttons: {question['controls']}")
        fail.check(yes is not None and yes["focus"] == 1, "Tak is not the question box's default button")
        run.shot(question, "uninstall_question")
        run.answer(question, "Return")  # Tak

        closing = run.wait_window(BOX, 60, lambda w: text_of(w) != QUESTION)
        if not fail.check(closing is not None, f"no closing box after Tak: {run.log()}"):
            return
        fail.check(text_of(closing) == DONE, f"closing box text: {text_of(closing)!r}")
        fail.check(button(closing, IDOK) is not None, f"closing box buttons: {closing['controls']}")
        fail.check(run.exited(0) is None, "uninstaller --remove did not wait for Uninstall.exe")
        fail.check(len(run.removal_copies()) == 1, f"copies that remove Uninstall.exe: {run.removal_copies()}")
        run.shot(closing, "uninstall_done")
        run.answer(closing, "Return")  # OK

        status = run.exited(60)
        fail.check(status == 0, f"uninstaller --remove: exit status {status}: {run.log()}")
        # Uninstall.exe's copy removes it and its folder a moment after it has ended.
        gone = window.wait_until(lambda: not os.path.exists(run.host(FOLDER)) and not run.removal_copies(), 30)
        fail.check(gone, f"left after the uninstall: {FOLDER} {os.path.exists(run.host(FOLDER))}, "
                         f"copies {run.removal_copies()}")
        listed = run.programs()
        fail.check(ENTRY not in listed, f"uninstaller --list after: {listed!r}")
        fail.check(run.session.export(silent.CONFIG_KEY, run.logs) is None, "the configuration is still in the registry")
    finally:
        run.end()


class Args:
    def __init__(self, argv):
        self.wine_run, self.setup, self.window_list, self.screenshots = map(os.path.abspath, argv)


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if not shutil.which(tool):
            print(f"[  SKIPPED ] {tool} is not installed (scripts/setup.sh installs it)")
            return SKIP
    args = Args(argv)
    os.makedirs(args.screenshots, exist_ok=True)
    fail = window.Failures()
    logs = tempfile.mkdtemp(prefix="kx-xvfb-")
    x = window.XServer(logs)
    try:
        if not x.display:
            fail("Xvfb did not start: " + open(os.path.join(logs, "xvfb.log"), errors="replace").read())
            return 1
        try:
            remove_through_the_list(args, x, fail)
        except Exception:
            fail(f"remove_through_the_list: {traceback.format_exc()}")
        print(("FAILED " if fail else "ok ") + "remove_through_the_list", flush=True)
    finally:
        x.stop()
        shutil.rmtree(logs, ignore_errors=True)
    return 1 if fail else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
