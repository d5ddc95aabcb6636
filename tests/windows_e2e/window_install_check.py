#!/usr/bin/env python3
"""kodrix-setup.exe with its window, under wine64 on a private X server (Xvfb), driven
with xdotool as a user drives it, each run in a fresh prefix whose Wine desktop is an
800 x 600 window of its own (so Wine draws the frames and captions too):

- a whole install by keyboard: welcome page, Enter (Dalej), Tab and Alt+K back into the
  folder box, a folder typed, Enter; the finish page, Escape ignored there, Enter
  (Zakończ); then the files, log, registry and shortcuts as the unattended test checks
  them; meanwhile the progress bar (the system's, read back with its position) fills,
  drive by drive in the tool search (two slow drives, C: and D:);
- the folder chooser (the install page reached with Alt+D): Anuluj leaves the folder box alone, the chooser keeps its folder,
  a highlighted row is not the chosen folder, Enter in the list presses OK, which writes
  the folder; Escape in the folder box then ends the installer without installing;
- an install that fails: the link opens the home page through the shell, the error box
  with its stop icon, the controls left disabled, the close box ends the program;
- the close box during a long install: the question, and yes takes everything back.

The layout is read from Windows itself (kx-window-list.exe, run beside the installer:
client sizes, the places of the controls, their texts and states) and a few pixels from
screenshots. The screenshots stay in SCREENSHOTS_DIR.

usage: window_install_check.py WINE_RUN KODRIX_SETUP_EXE WINDOW_LIST_EXE PAYLOAD_ZIP SCREENSHOTS_DIR
Exit status 77 (CTest's skip) when Xvfb is not installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import silent_install_check as silent  # noqa: E402

SKIP = 77
MAIN = "Instalacja: Kodrix v2.5"
CHOOSER = "Katalog..."
ERROR_BOX = "Instalator"
DESKTOP_SIZE = (800, 600)
HOME_PAGE = "http://www.kodrix.velmor.pl/"

# Places in the main window's client area (pixels at 96 dpi): name, class, text, x, y, w,
# h, and which of the controls of that class and text (in the tab order) it is.
MAIN_LAYOUT = [
    ("welcome text", "Edit", None, 96, 40, 385, 105),
    ("next button", "Button", "&Dalej", 400, 152, 81, 25),
    ("cancel button", "Button", "&Anuluj", 312, 152, 75, 25),
    ("install page", "KodrixGroup", " Instalacja: ", 96, 40, 385, 97),
    ("finish page", "KodrixGroup", " Zakończenie: ", 96, 40, 385, 105),
    ("folder box", "Edit", "C:\\Kodrixv2.5", 96 + 72, 40 + 28, 249, 21),
    ("browse button", "Button", "", 96 + 324, 40 + 28, 25, 21),
    ("progress bar", "msctls_progress32", "", 96 + 24, 40 + 87, 337, 6),
]
PROGRESS = "msctls_progress32"
SEARCH_FOLDERS = 4000  # per slow drive
CHOOSER_LAYOUT = [
    ("folder list", "ListBox", "", 0, 0, 250, 240),
    ("button panel", "KodrixGroup", "", 0, 267, 250, 41),  # before the drive panel in the tab order
    ("drive panel", "KodrixGroup", "", 0, 240, 250, 27, 1),
    ("drive list", "ComboBox", "c:", 8, 240 + 6, 241, 19),
    ("cancel button", "Button", "&Anuluj", 32, 275, 75, 25),
    ("ok button", "Button", "&OK", 136, 275, 75, 25),
]
ROW_HEIGHT, LIST_TOP = 16, 2  # folder list rows, below its 2-pixel sunken edge

FRAME = (16, 42, 96)  # the side picture's frame
NAVY, LIGHT_BLUE = (0, 0, 128), (130, 130, 238)


class Failures(list):
    def __call__(self, text):
        print("FAIL " + text, flush=True)
        self.append(text)

    def check(self, condition, text):
        if not condition:
            self(text)
        return condition


def wait_until(probe, seconds, interval=0.3):
    """probe() until it answers something true; the last answer."""
    end = time.monotonic() + seconds
    while True:
        answer = probe()
        if answer or time.monotonic() > end:
            return answer
        time.sleep(interval)


class XServer:
    """Xvfb on a display number of its own choosing."""

    def __init__(self, log_dir):
        self.process, self.display = None, None
        for _ in range(3):  # a busy machine has been seen to lose the first start
            read, write = os.pipe()
            log = open(os.path.join(log_dir, "xvfb.log"), "ab")
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                pass_fds=(write,), stdout=log, stderr=log, stdin=subprocess.DEVNULL)
            os.close(write)
            number = b""
            with os.fdopen(read, "rb") as pipe:
                while not number.endswith(b"\n"):
                    c = pipe.read(1)
                    if not c:
                        break
                    number += c
            if number.strip():
                self.display = ":" + number.decode().strip()
                return
            self.stop()

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait()

    def xdo(self, *args):
        return subprocess.run(["xdotool", *args], capture_output=True, text=True,
                              env=dict(os.environ, DISPLAY=self.display)).stdout


class Image:
    def __init__(self, png):
        ppm = subprocess.run(["convert", png, "-depth", "8", "ppm:-"], capture_output=True).stdout
        parts = ppm.split(maxsplit=4)
        self.width, self.height = int(parts[1]), int(parts[2])
        self.pixels = parts[4]

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def count(self, test, x0, y0, x1, y1):
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(self.at(x, y)))


class Run:
    """One fresh prefix with its own Wine desktop on the X server, the installer started
    in it, and the means to look at and drive its windows."""

    def __init__(self, args, x, name, failures):
        self.args, self.x, self.name, self.fail = args, x, name, failures
        self.env = {"KX_WINE_DISPLAY": x.display}
        self.session = silent.Session(args.wine_run, f"window-{name}-{os.getpid()}")
        self.installer, self.desktop = None, None
        self.logs = tempfile.mkdtemp(prefix="kx-window-")

    # The prefix, its desktop, and the installer started with no options in C:\work. A
    # slow search: folders for the tool search to walk on C: (outside C:\work) and on a
    # second fixed drive D:, so that the install lasts and the bar holds each drive's share.
    def start(self, slow_search=False):
        s = self.session
        s.run("reg", "add", "HKCU\\Software\\Wine\\Explorer", "/v", "Desktop", "/d", self.name, "/f", env_extra=self.env)
        s.run("reg", "add", "HKCU\\Software\\Wine\\Explorer\\Desktops", "/v", self.name, "/d",
              "%dx%d" % DESKTOP_SIZE, "/f", env_extra=self.env)
        # The desktop is made when the prefix's server starts: start it anew.
        env = dict(os.environ, WINEPREFIX=s.prefix)
        subprocess.run(["/usr/lib/wine/wineserver64", "-k"], env=env, capture_output=True)
        subprocess.run(["/usr/lib/wine/wineserver64", "-w"], env=env, capture_output=True)
        self.drive_c = os.path.join(s.prefix, "drive_c")
        shutil.copy(self.args.setup, os.path.join(self.drive_c, "kodrix-setup.exe"))
        shutil.copy(self.args.window_list, os.path.join(self.drive_c, "kx-window-list.exe"))
        for folder in ("alpha", "beta"):
            os.makedirs(os.path.join(self.drive_c, "work", folder), exist_ok=True)
        # The desktop's opener, replaced by one that notes what it was asked to open.
        self.bin = os.path.join(s.prefix, "fakebin")
        os.makedirs(self.bin)
        opener = os.path.join(self.bin, "xdg-open")
        with open(opener, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n' \"$@\" > '%s'\n" % os.path.join(self.bin, "opened"))
        os.chmod(opener, 0o755)
        # Z: is the host's root: the tool search would walk the whole machine.
        self.z = os.path.join(s.prefix, "dosdevices", "z:")
        os.remove(self.z)
        if slow_search:
            # The search passes over a root's first entry: D: has many.
            drive_d = os.path.join(s.prefix, "drive_d")
            for root in (os.path.join(self.drive_c, "many"), drive_d):
                for i in range(SEARCH_FOLDERS):
                    os.makedirs(os.path.join(root, str(i // 100), str(i % 100)))
            letter_d = os.path.join(s.prefix, "dosdevices", "d:")
            if os.path.lexists(letter_d):
                os.remove(letter_d)
            os.symlink(drive_d, letter_d)
        env = dict(os.environ, KX_WINE_SESSION=s.name, PATH=self.bin + ":" + os.environ["PATH"], **self.env)
        self.out = open(os.path.join(self.logs, "installer.log"), "wb")
        self.installer = subprocess.Popen([self.args.wine_run, "C:\\kodrix-setup.exe"], env=env,
                                          cwd=os.path.join(self.drive_c, "work"), stdout=self.out,
                                          stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        main = self.wait_window(MAIN, 120)
        self.desktop = wait_until(lambda: self.x.xdo("search", "--name", f"^{self.name} - Wine desktop$").split(), 30)
        if not main or not self.desktop:
            self.fail(f"[{self.name}] the installer's window did not appear: {self.log()}")
            return None
        self.desktop = self.desktop[-1]
        self.x.xdo("windowfocus", self.desktop)
        geometry = dict(line.split("=", 1) for line in self.x.xdo("getwindowgeometry", "--shell", self.desktop).split())
        self.origin = (int(geometry["X"]), int(geometry["Y"]))
        # Without a window manager Wine draws the first window inactive until it is
        # clicked after the desktop was: a click on the desktop's corner, then one into
        # the welcome text, which has the focus already.
        self.x.xdo("mousemove", str(self.origin[0] + 5), str(self.origin[1] + 5))
        self.x.xdo("click", "1")
        time.sleep(0.5)
        self.click(main, 300, 120)
        return self.window(MAIN)

    def export(self, key):
        """The key as reg export writes it, through drive C: (the prefix's Z: is gone)."""
        path = os.path.join(self.drive_c, "kx-export.reg")
        if os.path.exists(path):
            os.remove(path)
        done = self.session.run("reg", "export", key, "C:\\kx-export.reg", "/y", env_extra=self.env)
        exported = open(path, "rb").read().decode("utf-16").replace("\r", "") if done.returncode == 0 and os.path.exists(path) else None
        if os.path.exists(path):
            os.remove(path)
        return exported

    def log(self):
        self.out.flush()
        return open(self.out.name, "rb").read().decode(errors="replace")

    def state(self):
        """For a failure's message: the installer's exit status, what its main window shows
        and its output."""
        status = self.installer.poll() if self.installer else None
        main = self.window(MAIN)
        shown = "no main window" if main is None else "main window " + "; ".join(
            f"{c['class']} {c['text']!r} visible={c['visible']} enabled={c['enabled']}"
            + (f" position={c['position']}" if "position" in c else "") for c in main["controls"])
        return f"exit status {status}; {shown}; output: {self.log()!r}"

    def end(self):
        if self.installer and self.installer.poll() is None:
            self.session.end()  # ends the prefix's programs, the installer among them
            self.installer.wait()
        self.session.end()
        shutil.rmtree(self.logs, ignore_errors=True)

    def exited(self, seconds):
        """The installer's exit status, or None while it still runs after seconds."""
        try:
            return self.installer.wait(seconds)
        except subprocess.TimeoutExpired:
            return None

    # Windows' view of a window: {"window": {...}, "controls": [{...}, ...]}, or None.
    def window(self, caption):
        done = self.session.run("C:\\kx-window-list.exe", caption, env_extra=self.env)
        if done.returncode != 0:
            return None
        listing = {"window": None, "controls": []}
        for line in done.stdout.decode("utf-8", errors="replace").splitlines():
            kind, _, rest = line.partition(" ")
            fields_text, _, text = rest.partition("text=")
            if kind not in ("window", "control", "row"):
                continue
            fields = dict(f.split("=", 1) for f in fields_text.split() if "=" in f)
            fields = {k: int(v) if v.lstrip("-").isdigit() else v for k, v in fields.items()}
            if kind == "window":
                listing["window"] = fields
            elif kind == "control":
                fields["text"] = text
                fields["rows"] = []
                listing["controls"].append(fields)
            elif kind == "row" and listing["controls"]:
                fields["text"] = text
                listing["controls"][-1]["rows"].append(fields)
        return listing if listing["window"] else None

    def wait_window(self, caption, seconds, test=lambda w: True):
        return wait_until(lambda: (lambda w: w if w and test(w) else None)(self.window(caption)), seconds, 0.5)

    # Input, at client positions of a window (as listed).
    def click(self, listing, x, y, repeat=1):
        w = listing["window"]
        self.x.xdo("mousemove", str(self.origin[0] + w["x"] + x), str(self.origin[1] + w["y"] + y))
        time.sleep(0.2)
        self.x.xdo("click", "--repeat", str(repeat), "--delay", "120", "1")
        time.sleep(0.5)

    def keys(self, *keys):
        self.x.xdo("key", "--delay", "80", *keys)
        time.sleep(0.5)

    def type(self, text):
        self.x.xdo("type", "--delay", "60", text)
        time.sleep(0.3)

    def shot(self, listing, name):
        """The window, frame and caption with it, as SCREENSHOTS_DIR/name.png."""
        l, t, w, h = (int(v) for v in listing["window"]["frame"].split(","))
        path = os.path.join(self.args.screenshots, name + ".png")
        whole = os.path.join(self.logs, "screen.png")
        subprocess.run(["import", "-display", self.x.display, "-window", "root", whole], capture_output=True)
        subprocess.run(["convert", whole, "-crop", f"{w}x{h}+{self.origin[0] + l}+{self.origin[1] + t}",
                        "+repage", path], capture_output=True)
        return Image(path), (listing["window"]["x"] - l, listing["window"]["y"] - t)


def control(listing, cls, text=None, index=0):
    found = [c for c in listing["controls"] if c["class"].lower() == cls.lower() and (text is None or c["text"] == text)]
    return found[index] if len(found) > index else None


def check_layout(listing, layout, width, height, tag, fail):
    w = listing["window"]
    fail.check((w["width"], w["height"]) == (width, height),
               f"[{tag}] client area {w['width']} x {w['height']}, expected {width} x {height}")
    l, t, fw, fh = (int(v) for v in w["frame"].split(","))
    fail.check((l, t) == ((DESKTOP_SIZE[0] - fw) // 2, (DESKTOP_SIZE[1] - fh) // 2),
               f"[{tag}] the window at {l}, {t} is not centred on the {DESKTOP_SIZE} screen")
    for name, cls, text, x, y, cw, ch, *index in layout:
        c = control(listing, cls, text, *index)
        if fail.check(c is not None, f"[{tag}] no {name} ({cls} {text!r})"):
            fail.check((c["x"], c["y"], c["width"], c["height"]) == (x, y, cw, ch),
                       f"[{tag}] {name} at {c['x']}, {c['y']}, {c['width']} x {c['height']}; expected {x}, {y}, {cw} x {ch}")


def visible(listing, cls, text):
    c = control(listing, cls, text)
    return bool(c and c["visible"])


def install_by_keyboard(args, x, fail):
    run = Run(args, x, "install", fail)
    try:
        main = run.start(slow_search=True)
        if not main:
            return
        check_layout(main, MAIN_LAYOUT, 487, 186, "main window", fail)
        fail.check(control(main, "Edit")["focus"] == 1, "the welcome text does not have the focus at start")
        fail.check(not visible(main, "KodrixGroup", " Instalacja: "), "the install page shows at start")
        shot, (cx, cy) = run.shot(main, "welcome")
        # The side picture's frame at 8, 8 and its far corner at 84, 166; the navy title
        # over its light-blue copy, which shows only as an edge.
        fail.check(shot.at(cx + 8, cy + 8) == FRAME and shot.at(cx + 84, cy + 166) == FRAME,
                   f"side picture: {shot.at(cx + 8, cy + 8)} at 8, 8 and {shot.at(cx + 84, cy + 166)} at 84, 166")
        navy = shot.count(lambda p: p == NAVY, cx + 256, cy, cx + 487, cy + 40)
        light = shot.count(lambda p: p == LIGHT_BLUE, cx + 256, cy, cx + 487, cy + 40)
        fail.check(navy > 200 and 20 < light < navy, f"title: {navy} navy pixels, {light} light-blue")

        run.keys("Return")  # Dalej
        page = run.wait_window(MAIN, 10, lambda w: visible(w, "KodrixGroup", " Instalacja: "))
        if not fail.check(page is not None, "Enter on the welcome page did not show the install page"):
            return
        box = control(page, "Edit", "C:\\Kodrixv2.5")
        fail.check(box is not None and box["focus"] == 1, "the folder box does not have the focus on the install page")
        bar = control(page, PROGRESS)
        fail.check(bar is not None and (bar["visible"], bar["position"], bar["range"]) == (1, 0, "0,1000"),
                   f"the progress bar before the install: {bar}")
        run.keys("Tab")
        fail.check(run.wait_window(MAIN, 10, lambda w: (control(w, "Button", "") or {}).get("focus") == 1) is not None,
                   "Tab from the folder box does not reach the browse button")
        run.keys("alt+k")  # Katalog: focuses the folder box, its text selected
        run.type("C:\\work\\Kodrix")
        typed = lambda w: (lambda box: box is not None and box["focus"] == 1)(control(w, "Edit", "C:\\work\\Kodrix"))
        page = run.wait_window(MAIN, 10, typed)
        if not fail.check(page is not None, "Alt+K and typing did not replace the folder box's text"):
            return
        run.shot(page, "install_page")
        run.keys("Return")  # the install

        # The bar's positions, each new one as the window list reads it, until the finish page
        # (the first may be read before the install has begun).
        positions = []

        def finish_page(w):
            if visible(w, "KodrixGroup", " Zakończenie: "):
                return True
            bar = control(w, PROGRESS)
            if bar and bar["visible"] and (not positions or bar["position"] != positions[-1]):
                positions.append(bar["position"])
                run.shot(w, f"install_progress_{len(positions)}")
            return False

        finish = run.wait_window(MAIN, 600, finish_page)
        if not fail.check(finish is not None, f"no finish page: {run.log()}"):
            return
        # The search holds the bar from 800 to 920 per mille, a step per drive: C: at
        # 800, D: at 860.
        fail.check(positions == sorted(positions) and 800 in positions and 860 in positions
                   and positions[-1] < 1000, f"the progress bar's positions: {positions}")
        # The window list may be read between the page's showing and the button's new text.
        finish = run.wait_window(MAIN, 10, lambda w: control(w, "Button", "Zakończ") is not None) or finish
        fail.check(not visible(finish, PROGRESS, ""), "the progress bar shows on the finish page")
        fail.check(control(finish, "Button", "Zakończ") is not None, "the next button does not read Zakończ")
        cancel = control(finish, "Button", "&Anuluj")
        fail.check(cancel is not None and cancel["enabled"] == 0, "the cancel button is not disabled on the finish page")
        shot, (cx, cy) = run.shot(finish, "finish_page")
        fail.check(shot.count(lambda p: sum(p) < 200, cx + 168, cy + 88, cx + 420, cy + 104) > 40,
                   "the finish page's bold line is not drawn")
        run.keys("Escape")  # the cancel button is disabled: nothing happens
        fail.check(run.exited(2) is None, "Escape on the finish page ended the installer")
        run.keys("Return")  # Zakończ
        status = run.exited(60)
        fail.check(status == 0, f"exit status {status} after Zakończ: {run.log()}")
        os.symlink("/", run.z)
        silent.check_installed(run.session, args.payload, "C:\\work\\Kodrix", lambda t: fail(f"[window install] {t}"))
        fail.check(not os.path.exists(os.path.join(run.drive_c, "work", "kodrix.tmp")), "kodrix.tmp was left behind")
    finally:
        run.end()


def chooser_then_escape(args, x, fail):
    run = Run(args, x, "chooser", fail)
    try:
        main = run.start()
        if not main:
            return
        run.keys("alt+d")  # &Dalej
        main = run.wait_window(MAIN, 10, lambda w: visible(w, "KodrixGroup", " Instalacja: "))
        if not fail.check(main is not None, "Alt+D did not show the install page"):
            return
        run.click(main, 96 + 324 + 12, 40 + 28 + 10)  # the browse button
        chooser = run.wait_window(CHOOSER, 20)
        if not fail.check(chooser is not None, "the folder chooser did not appear"):
            return
        check_layout(chooser, CHOOSER_LAYOUT, 250, 308, "folder chooser", fail)
        rows = lambda w: [(r["text"], r["selected"]) for r in control(w, "ListBox")["rows"]]
        fail.check(rows(chooser) == [("c:\\", 0), ("work", 1), ("alpha", 0), ("beta", 0)],
                   f"chooser rows at start: {rows(chooser)}")
        fail.check(run.window(MAIN)["window"]["enabled"] == 0, "the main window takes input while the chooser shows")
        run.shot(chooser, "folder_chooser")

        # A double click opens alpha; Anuluj leaves the folder box as it was.
        run.click(chooser, 60, LIST_TOP + 2 * ROW_HEIGHT + 8, repeat=2)
        opened = [("c:\\", 0), ("work", 0), ("alpha", 1)]
        chooser = run.wait_window(CHOOSER, 10, lambda w: rows(w) == opened) or run.window(CHOOSER)
        fail.check(chooser is not None and rows(chooser) == opened, "a double click did not open alpha")
        run.click(chooser, 32 + 37, 275 + 12)  # Anuluj
        fail.check(wait_until(lambda: run.window(CHOOSER) is None, 10), "Anuluj did not close the chooser")
        main = run.window(MAIN)
        fail.check(control(main, "Edit", "C:\\Kodrixv2.5") is not None, "Anuluj changed the folder box")
        fail.check(main["window"]["enabled"] == 1, "the main window stays disabled after the chooser")

        # Shown again, it starts where it was left; a highlighted row is not the folder,
        # OK writes C:\work\alpha\Kodrixv2.5.
        run.click(main, 96 + 324 + 12, 40 + 28 + 10)
        chooser = run.wait_window(CHOOSER, 20)
        if not fail.check(chooser is not None, "the folder chooser did not appear again"):
            return
        fail.check(rows(chooser) == [("c:\\", 0), ("work", 0), ("alpha", 1)], f"rows shown again: {rows(chooser)}")
        run.click(chooser, 60, LIST_TOP + 8)  # highlights c:\ only
        run.keys("Return")  # OK, the default button, from the folder list
        fail.check(wait_until(lambda: run.window(CHOOSER) is None, 10), "Enter did not close the chooser")
        main = run.wait_window(MAIN, 10, lambda w: control(w, "Edit", "C:\\work\\alpha\\Kodrixv2.5") is not None)
        fail.check(main is not None, "OK did not write C:\\work\\alpha\\Kodrixv2.5 into the folder box")

        run.click(main, 96 + 72 + 200, 40 + 28 + 10)  # into the folder box
        run.keys("Escape")  # Anuluj, from the install page
        status = run.exited(60)
        fail.check(status == 0, f"exit status {status} after Escape: {run.log()}")
        fail.check(not os.path.exists(os.path.join(run.drive_c, "work", "alpha", "Kodrixv2.5")),
                   "Escape on the install page installed something")
        os.symlink("/", run.z)
        with tempfile.TemporaryDirectory() as tmp:
            fail.check(run.session.export(silent.CONFIG_KEY, tmp) is None, "Escape left configuration in the registry")
    finally:
        run.end()


def failing_install(args, x, fail):
    run = Run(args, x, "error", fail)
    try:
        main = run.start()
        if not main:
            return
        # The home page link goes through the shell to the desktop's opener.
        run.click(main, 96 + 20, 152 + 6)
        opened = os.path.join(run.bin, "opened")
        wait_until(lambda: os.path.exists(opened) and open(opened).read().endswith("\n"), 30)
        fail.check(os.path.exists(opened) and open(opened).read() == HOME_PAGE + "\n",
                   f"the link opened {open(opened).read() if os.path.exists(opened) else 'nothing'}")

        run.click(main, 400 + 40, 152 + 12)  # Dalej
        main = run.wait_window(MAIN, 10, lambda w: visible(w, "KodrixGroup", " Instalacja: "))
        if not fail.check(main is not None, "no install page"):
            return
        run.type("C:\\brak\\Kodrix")  # no such parent folder: refused before anything is written
        run.keys("Return")
        box = run.wait_window(ERROR_BOX, 120)
        if not fail.check(box is not None, f"no error box: {run.log()}"):
            return
        message = [c["text"] for c in box["controls"] if c["class"].lower() == "static" and c["text"]]
        fail.check(bool(message) and control(box, "Button", "OK") is not None, f"error box: {box['controls']}")
        shot, _ = run.shot(box, "error_box")
        red = shot.count(lambda p: p[0] > 150 and p[1] < 60 and p[2] < 60, 0, 0, shot.width, shot.height)
        fail.check(red > 100, f"no stop icon in the error box ({red} red pixels)")
        fail.check(run.window(MAIN)["window"]["enabled"] == 0, "the main window takes input under the error box")
        run.keys("Return")
        fail.check(wait_until(lambda: run.window(ERROR_BOX) is None, 10), "Enter did not close the error box")

        # Nothing was changed: the install page is ready for another try.
        main = run.window(MAIN)
        fail.check(run.exited(1) is None, "the installer ended after the error")
        fail.check(visible(main, "KodrixGroup", " Instalacja: "), "not on the install page after the error")
        for text in ("&Dalej", "&Anuluj", "C:\\brak\\Kodrix"):
            c = control(main, "Edit" if text.startswith("C:") else "Button", text)
            fail.check(c is not None and c["enabled"] == 1, f"{text} is not enabled again after the refusal")
        run.shot(main, "after_error")
        run.keys("alt+F4")  # the close box
        status = run.exited(60)
        fail.check(status == 0, f"exit status {status} after the close box: {run.log()}")
        fail.check(not os.path.exists(os.path.join(run.drive_c, "brak")), "C:\\brak was made")
    finally:
        run.end()


def cancel_by_close_box(args, x, fail):
    """The close box during the install asks whether to stop; yes stops it and takes back
    what it did: the prefix's registry and drive C: as before. The search's folders make
    the install long, and the close box waits until it runs."""
    run = Run(args, x, "cancel", fail)
    try:
        main = run.start(slow_search=True)
        if not main:
            return
        run.keys("Return")  # Dalej
        main = run.wait_window(MAIN, 10, lambda w: visible(w, "KodrixGroup", " Instalacja: "))
        if not fail.check(main is not None, "no install page"):
            return
        before = {key: run.export(key) for key in (r"HKEY_CURRENT_USER\Software", r"HKEY_CLASSES_ROOT")}
        for key, exported in before.items():
            fail.check(exported is not None, f"{key} could not be exported")
        tree = lambda: sorted(os.path.relpath(os.path.join(d, n), run.drive_c)
                              for d, dirs, files in os.walk(os.path.join(run.drive_c, "work")) for n in dirs + files)
        files = tree()
        run.type("C:\\work\\Kodrix")
        run.keys("Return")  # the install
        # It runs once the next button is disabled (and the install has not ended).
        running = run.wait_window(MAIN, 60, lambda w: (control(w, "Button", "&Dalej") or {}).get("enabled") == 0)
        if not fail.check(running is not None and run.exited(0) is None,
                          f"the install did not start: {run.state()}"):
            return
        run.keys("alt+F4")  # the close box
        question = run.wait_window(ERROR_BOX, 60, lambda w: any("Przerwać instalację?" in c["text"]
                                                               for c in w["controls"]))
        if not fail.check(question is not None, f"no question after the close box: {run.state()}"):
            return
        run.keys("Return")  # yes, the default
        status = run.exited(120)
        fail.check(status == 0, f"exit status {status} after the cancel: {run.log()}")
        fail.check(tree() == files, f"C:\\work after the cancel: {tree()}")
        for key, exported in before.items():
            fail.check(run.export(key) == exported, f"{key} differs after the cancel")
    finally:
        run.end()


class Args:
    def __init__(self, argv):
        self.wine_run, self.setup, self.window_list, self.payload, self.screenshots = map(os.path.abspath, argv)


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    if not shutil.which("Xvfb"):
        print("[  SKIPPED ] Xvfb is not installed (scripts/setup.sh installs it)")
        return SKIP
    args = Args(argv)
    os.makedirs(args.screenshots, exist_ok=True)
    fail = Failures()
    logs = tempfile.mkdtemp(prefix="kx-xvfb-")
    x = XServer(logs)
    try:
        if not x.display:
            fail("Xvfb did not start: " + open(os.path.join(logs, "xvfb.log"), errors="replace").read())
            return 1
        for scenario in (install_by_keyboard, chooser_then_escape, failing_install, cancel_by_close_box):
            before = len(fail)
            try:
                scenario(args, x, fail)
            except Exception:
                fail(f"{scenario.__name__}: {traceback.format_exc()}")
            print(("ok " if len(fail) == before else "FAILED ") + scenario.__name__, flush=True)
    finally:
        x.stop()
        shutil.rmtree(logs, ignore_errors=True)
    return 1 if fail else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
