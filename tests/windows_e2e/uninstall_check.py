#!/usr/bin/env python3
"""kodrix-setup.exe /S and then the installed Uninstall.exe /S under wine64, each in a fresh
prefix: the registry as Wine's reg exports it (HKCU and HKCR whole) and drive C:'s files
with their sizes are the same after the uninstall as before the install. Also: Wine's
`uninstaller --list` shows the installed product, and a user's changed file is kept.

usage: uninstall_check.py WINE_RUN KODRIX_SETUP_EXE
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time
from contextlib import contextmanager

from silent_install_check import wine_root

ENTRY = "Kodrix2.5"
# What Wine itself writes when a program runs, whatever the program does; each with why.
SYSTEM_KEYS = {
    "HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters":
        "user32 notes there the system parameters of the first program with windows that starts",
    "HKEY_CURRENT_USER\\Software\\Wine\\Fonts":
        "Wine's font cache, which a starting program may find stale and write again",
}


class Session:
    """One fresh prefix and its server, shared by the programs of one case."""

    def __init__(self, wine_run, name):
        self.wine_run, self.name = wine_run, name
        self.prefix = os.path.join(wine_root(), "sessions", name)
        self.drive_c = os.path.join(self.prefix, "drive_c")

    def run(self, *args):
        env = dict(os.environ, KX_WINE_SESSION=self.name)
        return subprocess.run([self.wine_run, *args], capture_output=True, env=env)

    def host(self, win_path):
        return os.path.join(self.drive_c, *win_path[3:].split("\\"))

    def export(self, key):
        """The key as reg exports it. Wine's reg has been seen to write nothing now and then
        on a busy machine: a root key is never empty, so such an export is taken again."""
        for _ in range(3):
            with tempfile.TemporaryDirectory() as tmp:
                path = os.path.join(tmp, "export.reg")
                self.run("reg", "export", key, "Z:" + path, "/y")
                if os.path.exists(path) and os.path.getsize(path) > 0:
                    return open(path, "rb").read().decode("utf-16")
        raise RuntimeError(f"reg export {key} wrote nothing")

    def exported_without_system_keys(self, key):
        """The export's sections, less those below the keys that Wine keeps itself."""
        sections = self.export(key).replace("\r", "").split("\n\n")
        return "\n\n".join(s for s in sections
                            if not any(s.startswith("[" + k) for k in SYSTEM_KEYS))

    def record(self):
        """The machine: HKCU and HKCR as reg exports them, and drive C:'s file tree."""
        files = []
        for d, dirs, names in os.walk(self.drive_c):
            for n in dirs + names:
                p = os.path.join(d, n)
                rel = os.path.relpath(p, self.drive_c)
                files.append(rel + ("/" if os.path.isdir(p) else f" {os.path.getsize(p)}"))
        return (self.exported_without_system_keys("HKEY_CURRENT_USER") + self.export("HKEY_CLASSES_ROOT") +
                "\n".join(sorted(files)))

    def end(self):
        subprocess.run([self.wine_run, "--end-session", self.name])


def foreign_owner(session, ext, owner):
    for args in (["add", f"HKCR\\{ext}", "/ve", "/d", owner, "/f"],
                 ["add", f"HKCR\\{ext}", "/v", "Content Type", "/d", f"text/x-{owner}", "/f"],
                 ["add", f"HKCR\\{ext}\\ShellNew", "/v", "NullFile", "/d", "", "/f"]):
        session.run("reg", *args)


def install(session, setup, switches):
    """kodrix-setup.exe without Z: (the host's root, which the tool search would walk)."""
    shutil.copy(setup, os.path.join(session.drive_c, "kodrix-setup.exe"))
    z = os.path.join(session.prefix, "dosdevices", "z:")
    os.remove(z)
    try:
        return session.run("C:\\kodrix-setup.exe", *switches)
    finally:
        os.symlink("/", z)
        os.remove(os.path.join(session.drive_c, "kodrix-setup.exe"))


def uninstall(session, folder):
    """The installed Uninstall.exe /S, then a bounded wait for it to take itself away: the
    folder, and the copy in the temporary folder that removes it, which goes when it ends."""
    done = session.run(folder + "\\Uninstall.exe", "/S")
    remover = os.path.join(session.drive_c, "users", "*", "Temp", "kx-remove-*.exe")
    for _ in range(300):
        if not os.path.exists(session.host(folder)) and not glob.glob(remover):
            break
        time.sleep(0.1)
    return done


def check_round_trip(wine_run, setup, name, switches, folder, foreign, failures):
    session = Session(wine_run, f"uninstall-{os.getpid()}-{len(failures)}-{abs(hash(name))}")
    fail = lambda text: failures.append(f"[{name}] {text}")
    try:
        session.run("cmd", "/c", "exit")  # the prefix made from the template
        if foreign:
            foreign_owner(session, ".php", "Other.php")
            foreign_owner(session, ".js", "OtherJS")
        before = session.record()
        done = install(session, setup, switches)
        if done.returncode != 0:
            return fail(f"install: exit status {done.returncode} {done.stderr.decode(errors='replace')}")
        listed = session.run("uninstaller", "--list").stdout.decode(errors="replace")
        if f"{ENTRY}|||Kodrix v2.5" not in listed:
            fail(f"uninstaller --list: {listed!r}")
        done = uninstall(session, folder)
        if done.returncode != 0:
            fail(f"uninstall: exit status {done.returncode} {done.stdout.decode(errors='replace')}"
                 f"{done.stderr.decode(errors='replace')}")
        after = session.record()
        if after != before:
            import difflib
            diff = "\n".join(list(difflib.unified_diff(before.splitlines(), after.splitlines(), lineterm=""))[:40])
            fail(f"the machine differs after the uninstall:\n{diff}")
        else:
            print(f"ok {name}")
    finally:
        session.end()


@contextmanager
def installed(wine_run, setup, tag, failures):
    """A fresh prefix with the default install in it, and the case's fail(); None when the
    install failed (that is noted)."""
    session = Session(wine_run, f"uninstall-{tag.replace(' ', '-')}-{os.getpid()}")
    fail = lambda text: failures.append(f"[{tag}] {text}")
    try:
        session.run("cmd", "/c", "exit")  # the prefix made from the template
        if install(session, setup, ["/S"]).returncode != 0:
            fail("install failed")
            yield None, fail
        else:
            yield session, fail
    finally:
        session.end()


def check_kept(wine_run, setup, failures):
    """A payload file the user changed stays, and the exit status still says done."""
    with installed(wine_run, setup, "kept", failures) as (session, fail):
        if session is None:
            return
        changed = session.host("C:\\Kodrixv2.5\\czytaj.txt")
        with open(changed, "ab") as f:
            f.write(b"notatka\r\n")
        done = uninstall(session, "C:\\Kodrixv2.5")
        if done.returncode != 0 or not os.path.exists(changed):
            fail(f"exit status {done.returncode}, changed file kept: {os.path.exists(changed)}")
        elif (left := sorted(os.listdir(session.host("C:\\Kodrixv2.5")))) != ["czytaj.txt"]:
            fail(f"left in the folder: {left}")
        else:
            print("ok kept")


def check_editor_running(wine_run, setup, failures):
    """While the installed editor runs, the uninstall refuses and removes nothing."""
    with installed(wine_run, setup, "editor running", failures) as (session, fail):
        if session is None:
            return
        # The stand-in editor needs a display to stay up: Wine's console, copied over the
        # installed Kodrix.exe and waiting for input, holds the file in use instead.
        shutil.copy(os.path.join(session.drive_c, "windows", "system32", "cmd.exe"),
                    session.host("C:\\Kodrixv2.5\\Kodrix.exe"))
        # Started by wine itself in the session's prefix: the runner closes standard input.
        env = dict(os.environ, WINEPREFIX=session.prefix, WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        editor = subprocess.Popen(["/usr/lib/wine/wine64", "C:\\Kodrixv2.5\\Kodrix.exe", "/k"], env=env,
                                  stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(3)  # until it runs
            before = session.record()
            done = session.run("C:\\Kodrixv2.5\\Uninstall.exe", "/S")
            message = done.stderr.decode("utf-8", errors="replace")
            if done.returncode != 3 or "Kodrix jest uruchomiony" not in message:
                fail(f"exit status {done.returncode}: {message!r}")
            elif session.record() != before:
                fail("the refused uninstall changed the machine")
            else:
                print("ok editor running")
        finally:
            editor.stdin.close()
            editor.wait()


def main(wine_run, setup):
    failures = []
    check_round_trip(wine_run, setup, "clean", ["/S"], "C:\\Kodrixv2.5", False, failures)
    check_round_trip(wine_run, setup, "foreign owners", ["/S"], "C:\\Kodrixv2.5", True, failures)
    check_round_trip(wine_run, setup, "Program Files", ["/S", "/D=C:\\Program", "Files\\Kodrix"],
                     "C:\\Program Files\\Kodrix", False, failures)
    check_round_trip(wine_run, setup, "Polish letters", ["/S", "/D=C:\\Zakładka Łódź"], "C:\\Zakładka Łódź", True,
                     failures)
    check_kept(wine_run, setup, failures)
    check_editor_running(wine_run, setup, failures)
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
