#!/usr/bin/env python3
"""kodrix-setup.exe /S under wine64, each install in a fresh prefix: every file and byte of
the payload, the uninstall log (Windows-1250, CR LF), the configuration values and the
associations read back with Wine's reg export (exact, unlike a piped reg query), and the
three shortcuts read with lnkinfo. Once into the default folder, once with
/D=C:\\Program Files\\Kodrix (a path with a space, unquoted, to the end of the line).

usage: silent_install_check.py WINE_RUN KODRIX_SETUP_EXE PAYLOAD_ZIP
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

CONFIG_KEY = r"HKEY_CURRENT_USER\Software\Velmor\Kodrix2.5"
CONFIG_VALUES = 86
EXTENSIONS = [".php", ".php3", ".php4", ".phtml", ".cgi", ".pl", ".js", ".css", ".sql", ".thtm", ".eth"]
LOG_SHORTCUTS = ["sendto", "pulpit", "ulubione", "menu start", "menu start\\programy", "menu start\\programy\\autostart"]
LINK_FOLDERS = ["Desktop", "SendTo", "Start Menu"]


def wine_root():
    return os.environ.get("KX_WINE_ROOT") or os.path.join(os.environ.get("TMPDIR", "/tmp"), f"kx-wine-{os.getuid()}")


class Session:
    """One fresh prefix and its server, shared by the programs of one install."""

    def __init__(self, wine_run, name):
        self.wine_run, self.name = wine_run, name
        self.prefix = os.path.join(wine_root(), "sessions", name)

    def run(self, *args, env_extra=None):
        env = dict(os.environ, KX_WINE_SESSION=self.name, **(env_extra or {}))
        return subprocess.run([self.wine_run, *args], capture_output=True, env=env)

    def export(self, key, out_dir):
        """The key as reg export writes it (UTF-16), as text without CRs; None when absent."""
        path = os.path.join(out_dir, "export.reg")
        if os.path.exists(path):
            os.remove(path)
        done = self.run("reg", "export", key, "Z:" + path, "/y")
        if done.returncode != 0 or not os.path.exists(path):
            return None
        return open(path, "rb").read().decode("utf-16").replace("\r", "")

    def end(self):
        subprocess.run([self.wine_run, "--end-session", self.name])


def values_of(exported, key):
    """Value lines directly under [key] of an export."""
    lines, inside = [], False
    for line in exported.split("\n"):
        if line.startswith("["):
            inside = line == f"[{key}]"
        elif inside and (line.startswith('"') or line.startswith("@=")):
            lines.append(line)
    return lines


def started_editor(session, what):
    """The report of the editor that the shell starts for what (a Windows path), or None."""
    with tempfile.TemporaryDirectory() as tmp:
        report = os.path.join(tmp, "report.txt")
        session.run("start", "/wait", what, env_extra={"KODRIX_EDITOR_REPORT": "Z:" + report})
        for _ in range(100):  # start may come back before the editor has written
            if os.path.exists(report) and open(report, "rb").read().endswith(b"\r\n"):
                lines = open(report, "rb").read().decode("utf-8").split("\r\n")
                return dict(line.split("=", 1) for line in lines if "=" in line)
            time.sleep(0.1)
    return None


def check_started(session, folder, drive_c, links, fail):
    """A .php opened through the shell, and the desktop shortcut, start the installed editor."""
    editor = folder + "\\Kodrix.exe"
    work = os.path.join(drive_c, "praca")
    os.makedirs(work, exist_ok=True)
    open(os.path.join(work, "strona glowna.php"), "wb").write(b"<?php echo 1; ?>\n")
    report = started_editor(session, "C:\\praca\\strona glowna.php")
    if not report or editor.lower() not in report.get("cmdline", "").lower() or report.get("arg1") != "C:\\praca\\strona glowna.php":
        fail(f"opening a .php through the shell: {report}")
    desktop = [l for l in links if os.path.basename(os.path.dirname(l)) == "Desktop"]
    if not desktop:
        return
    link = "C:\\" + os.path.relpath(desktop[0], drive_c).replace(os.sep, "\\")
    report = started_editor(session, link)
    if not report or editor.lower() not in report.get("cmdline", "").lower() or report.get("cwd") != folder:
        fail(f"starting the desktop shortcut: {report}")


def check_installed(session, payload, folder, fail):
    """What an install into folder (a Windows path on C:) made: every payload file, the
    uninstall log, the configuration values, the associations and the shortcuts.
    Answers the shortcuts' host paths."""
    drive_c = os.path.join(session.prefix, "drive_c")
    host_folder = os.path.join(drive_c, *folder[3:].split("\\"))

    with zipfile.ZipFile(payload) as z_:
        names = z_.namelist()
        for info in z_.infolist():
            target = os.path.join(host_folder, *info.filename.rstrip("/").split("/"))
            if info.is_dir():
                if not os.path.isdir(target):
                    fail(f"folder {info.filename} missing")
            elif not os.path.isfile(target) or open(target, "rb").read() != z_.read(info):
                fail(f"{info.filename} missing or different")
    present = sorted(os.path.relpath(os.path.join(d, n), host_folder).replace(os.sep, "/")
                     for d, dirs, files in os.walk(host_folder) for n in dirs + files)
    if len(present) != len(names) + 2:
        fail(f"{len(present)} entries in the folder, expected the payload's {len(names)}, the log and the record")

    log_path = os.path.join(host_folder, "uninstall.dat")
    log = open(log_path, "rb").read() if os.path.isfile(log_path) else b""
    want = ["Software\\Velmor\\Kodrix2.5\\"] + [f"C:\\WINDOWS\\{s}\\kodrix.lnk" for s in LOG_SHORTCUTS]
    want += [folder + "\\" + n.replace("/", "\\") for n in reversed(names)]
    want_bytes = "".join(line + "\r\n" for line in want).encode("cp1250")
    if len(want) != 149 or log != want_bytes:
        lines = log.count(b"\r\n")
        fail(f"uninstall log differs ({lines} lines)")

    with tempfile.TemporaryDirectory() as tmp:
        config = session.export(CONFIG_KEY, tmp) or ""
        count = len(values_of(config, CONFIG_KEY))
        if count != CONFIG_VALUES:
            fail(f"{count} configuration values, expected {CONFIG_VALUES}")
        for ext in EXTENSIONS:
            key = f"HKEY_CLASSES_ROOT\\{ext}"
            if values_of(session.export(key, tmp) or "", key) != ['@="KodrixFile"']:
                fail(f"{ext} is not associated")
        command = '@="\\"' + folder.replace("\\", "\\\\") + '\\\\Kodrix.exe\\" \\"%1\\""'
        key = "HKEY_CLASSES_ROOT\\KodrixFile\\shell\\open\\command"
        got = values_of(session.export(key, tmp) or "", key)
        if got != [command]:
            fail(f"open command {got}, expected {command}")

    links = sorted(os.path.join(d, n) for d, _, files in os.walk(os.path.join(drive_c, "users"))
                   for n in files if n == "Kodrix.lnk")
    if sorted(os.path.basename(os.path.dirname(l)) for l in links) != LINK_FOLDERS:
        fail(f"shortcuts: {links}")
    for link in links:
        info = subprocess.run(["lnkinfo", link], capture_output=True, text=True, errors="replace").stdout
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        fields = {k.strip(): v.strip() for k, v in fields.items()}
        if fields.get("Local path") != folder + "\\Kodrix.exe" or fields.get("Working directory") != folder + "\\":
            fail(f"{link}: local path {fields.get('Local path')}, working directory {fields.get('Working directory')}")
    return links


def check_install(wine_run, setup, payload, switches, folder, failures, start_programs=False):
    tag = " ".join(switches)
    session = Session(wine_run, f"setup-{os.getpid()}-{len(failures)}-{abs(hash(tag))}")
    before = len(failures)
    fail = lambda text: failures.append(f"[{tag}] {text}")
    try:
        session.run("cmd", "/c", "exit")  # the prefix made from the template
        drive_c = os.path.join(session.prefix, "drive_c")
        shutil.copy(setup, os.path.join(drive_c, "kodrix-setup.exe"))
        # Z: is the host's root: the tool search would walk the whole machine.
        z = os.path.join(session.prefix, "dosdevices", "z:")
        os.remove(z)
        done = session.run("C:\\kodrix-setup.exe", *switches)
        os.symlink("/", z)
        if done.returncode != 0:
            fail(f"exit status {done.returncode}\n{done.stdout.decode(errors='replace')}{done.stderr.decode(errors='replace')}")
            return
        links = check_installed(session, payload, folder, fail)
        if start_programs:
            check_started(session, folder, drive_c, links, fail)
        if len(failures) == before:
            print(f"ok {tag}")
    finally:
        session.end()


def main(wine_run, setup, payload):
    failures = []
    check_install(wine_run, setup, payload, ["/S"], "C:\\Kodrixv2.5", failures, start_programs=True)
    check_install(wine_run, setup, payload, ["/S", "/D=C:\\Program", "Files\\Kodrix"], "C:\\Program Files\\Kodrix", failures)
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
