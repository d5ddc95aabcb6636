#!/usr/bin/env python3
"""Builds the peer installer: the same payload and registry tables as ours, written as
an NSIS script and compiled with makensis for 64-bit Windows.

usage: make_peer.py PAYLOAD.zip REFERENCE_PREFIX OUT_DIR [--compressor zlib|lzma] [--solid]

PAYLOAD.zip is the payload archive that our installer carries (the Windows build's, whose
Kodrix.exe and Uninstall.exe are the Windows programs); it is unpacked into OUT_DIR/payload.
The tables are what our installer wrote into REFERENCE_PREFIX, a Wine prefix it installed
into (stopped, so that its registry files are saved): the configuration values, the entry
in the list of installed programs, the KodrixFile class and the extension keys that name
it. The install folder inside the values becomes $INSTDIR.

The peer does the same work: every file, a log line per file, the values, for each
extension a copy of the previous owner's name into KrT.<ext> (the default value only:
NSIS cannot move a key), and the three shortcuts (Desktop, Start Menu, SendTo).
Prints the installer's path.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import zipfile

INSTALL_FOLDER = "C:\\Kodrixv2.5"
CONFIG_KEY = "Software\\Velmor\\Kodrix2.5"
UNINSTALL_KEY = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kodrix2.5"
CLASSES = "Software\\Classes\\"
FILE_TYPE = "KodrixFile"
SHORTCUT_FOLDERS = ("$DESKTOP", "$STARTMENU", "$SENDTO")
LOG_NAME = "peer-files.log"


# --- Wine's registry files -------------------------------------------------------------

def unescape(text):
    """A quoted string of a Wine registry file, without its quotes, as Python text."""
    out, i = [], 0
    simple = {"n": "\n", "r": "\r", "t": "\t", "0": "\0", "\\": "\\", '"': '"'}
    while i < len(text):
        c = text[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        nxt = text[i + 1]
        if nxt == "x":
            digits = re.match(r"[0-9a-fA-F]{1,4}", text[i + 2:]).group(0)
            out.append(chr(int(digits, 16)))
            i += 2 + len(digits)
        else:
            out.append(simple[nxt])
            i += 2
    return "".join(out)


def read_reg(path):
    """{key path as written in the file: {value name ('' = default): (kind, data)}}."""
    keys, values = {}, None
    value_line = re.compile(r'^(@|"((?:[^"\\]|\\.)*)")=(.*)$')
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                name = unescape(line[1:line.rindex("]")])
                values = keys.setdefault(name, {})
                continue
            m = value_line.match(line)
            if values is None or not m:
                continue
            name = "" if m.group(1) == "@" else unescape(m.group(2))
            data = m.group(3)
            if data.startswith('"'):
                values[name] = ("str", unescape(data[1:-1]))
            elif data.startswith("dword:"):
                values[name] = ("dword", int(data[6:], 16))
            else:
                values[name] = ("other", data)
    return keys


def tables(prefix):
    """[(root, key, {name: (kind, data)})] in the order the peer writes them, and the extensions."""
    user = read_reg(os.path.join(prefix, "user.reg"))
    system = read_reg(os.path.join(prefix, "system.reg"))
    out = [("HKCU", CONFIG_KEY, user[CONFIG_KEY])]
    if len(user[CONFIG_KEY]) != 86:
        sys.exit(f"make_peer: {len(user[CONFIG_KEY])} configuration values, expected 86")
    extensions = sorted(k[len(CLASSES):] for k, v in system.items()
                        if k.startswith(CLASSES + ".") and v.get("", (None, ""))[1] == FILE_TYPE)
    if len(extensions) != 11:
        sys.exit(f"make_peer: {len(extensions)} extensions name {FILE_TYPE}, expected 11")
    for key in sorted(k for k in system if k == CLASSES + FILE_TYPE or k.startswith(CLASSES + FILE_TYPE + "\\")):
        if system[key]:
            out.append(("HKCR", key[len(CLASSES):], system[key]))
    out.append(("HKCU", UNINSTALL_KEY, user[UNINSTALL_KEY]))
    return out, extensions


# --- The NSIS script ---------------------------------------------------------------------

def nsis(text, folder_as_variable=True):
    """A quoted NSIS string; the install folder in it becomes $INSTDIR."""
    escaped = (text.replace("$", "$$").replace('"', '$\\"')
               .replace("\r", "$\\r").replace("\n", "$\\n").replace("\t", "$\\t"))
    if folder_as_variable:
        escaped = re.sub(re.escape(INSTALL_FOLDER), lambda _: "$INSTDIR", escaped, flags=re.I)
    return '"' + escaped + '"'


def script(payload, out_exe, registry, extensions, compressor, solid):
    lines = [
        "Unicode true",
        "Target amd64-unicode",
        f"SetCompressor {'/SOLID ' if solid else ''}{compressor}",
        'Name "Kodrix v2.5"',
        f"OutFile {nsis(out_exe)}",
        f"InstallDir {nsis(INSTALL_FOLDER, False)}",
        "RequestExecutionLevel user",
        "Page directory",
        "Page instfiles",
        "Section",
        '  SetOutPath "$INSTDIR"',
        f'  FileOpen $9 "$INSTDIR\\{LOG_NAME}" w',
    ]
    for folder, _, files in sorted(os.walk(payload)):
        rel = os.path.relpath(folder, payload)
        win = "$INSTDIR" if rel == "." else "$INSTDIR\\" + rel.replace("/", "\\")
        lines.append(f'  SetOutPath "{win}"')
        for name in sorted(files):
            lines.append(f"  File {nsis(os.path.join(folder, name))}")
            lines.append(f'  FileWrite $9 "{win}\\{name}$\\r$\\n"')
    lines.append("  FileClose $9")
    for root, key, values in registry[:1]:
        lines += write_values(root, key, values)
    for ext in extensions:  # the previous owner's name goes to KrT.<ext> first
        lines += [f'  ReadRegStr $0 HKCR "{ext}" ""',
                  f'  StrCmp $0 "" owned{ext[1:]}',
                  f'  StrCmp $0 "{FILE_TYPE}" owned{ext[1:]}',
                  f'  WriteRegStr HKCR "KrT{ext}" "" $0',
                  f"owned{ext[1:]}:",
                  f'  WriteRegStr HKCR "{ext}" "" "{FILE_TYPE}"']
    for root, key, values in registry[1:]:
        lines += write_values(root, key, values)
    lines.append('  SetOutPath "$INSTDIR"')  # the shortcuts' working folder
    for folder in SHORTCUT_FOLDERS:
        lines.append(f'  CreateShortcut "{folder}\\Kodrix.lnk" "$INSTDIR\\Kodrix.exe"')
    lines.append("SectionEnd")
    return "\n".join(lines) + "\n"


def write_values(root, key, values):
    out = []
    for name, (kind, data) in values.items():
        if kind == "other":
            sys.exit(f"make_peer: {key}\\{name}: a kind of value the peer does not write: {data[:20]}")
        command = "WriteRegStr" if kind == "str" else "WriteRegDWORD"
        shown = nsis(data) if kind == "str" else str(data)
        out.append(f"  {command} {root} {nsis(key)} {nsis(name)} {shown}")
    return out


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("payload_zip")
    parser.add_argument("reference_prefix")
    parser.add_argument("out_dir")
    parser.add_argument("--compressor", default="zlib", choices=("zlib", "lzma", "bzip2"))
    parser.add_argument("--solid", action="store_true")
    args = parser.parse_args()

    out_dir = os.path.abspath(args.out_dir)
    payload = os.path.join(out_dir, "payload")
    shutil.rmtree(payload, ignore_errors=True)
    with zipfile.ZipFile(args.payload_zip) as z:
        z.extractall(payload)
    registry, extensions = tables(args.reference_prefix)
    tag = args.compressor + ("-solid" if args.solid else "")
    out_exe = os.path.join(out_dir, f"peer-setup-{tag}.exe")
    nsi = os.path.join(out_dir, f"peer-{tag}.nsi")
    with open(nsi, "w", encoding="utf-8-sig") as f:
        f.write(script(payload, out_exe, registry, extensions, args.compressor, args.solid))
    subprocess.run(["makensis", "-V2", nsi], check=True, stdout=subprocess.DEVNULL)
    print(out_exe)


if __name__ == "__main__":
    main()
