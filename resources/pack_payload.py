#!/usr/bin/env python3
"""Packs resources/payload/ into the installer's payload archive, the same bytes on every run.

Entries are listed folder by folder, names sorted case-insensitively, each folder entry
right before its contents. Files already compressed by their format are stored, the rest
deflated. Times and attributes are fixed, as a DOS-made archive records them.

usage: pack_payload.py PAYLOAD_DIR OUTPUT.zip [--entries N] [--replace NAME=FILE]...

--replace packs FILE's bytes under the payload's NAME (the built editor as Kodrix.exe).
"""
import os
import sys
import zipfile

STAMP = (2002, 3, 15, 12, 0, 0)
DOS_FOLDER, DOS_ARCHIVE = 0x10, 0x20
STORED_KINDS = {".gif", ".jpg", ".png", ".zip", ".ico"}


def listing(root):
    """(archive name, host path or None for a folder) in archive order."""
    out = []

    def walk(rel):
        here = os.path.join(root, rel)
        for name in sorted(os.listdir(here), key=lambda n: (n.lower(), n)):
            child = os.path.join(rel, name) if rel else name
            arc = child.replace(os.sep, "/")
            if os.path.isdir(os.path.join(root, child)):
                out.append((arc + "/", None))
                walk(child)
            else:
                out.append((arc, os.path.join(root, child)))

    walk("")
    return out


def pack(root, output, replacements):
    entries = [(name, replacements.get(name, path)) for name, path in listing(root)]
    tmp = output + ".part"
    with zipfile.ZipFile(tmp, "w") as z:
        for name, path in entries:
            info = zipfile.ZipInfo(name, STAMP)
            info.create_system = 0  # MS-DOS: the low byte of the attributes is DOS's
            if path is None:
                info.external_attr = DOS_FOLDER
                info.compress_type = zipfile.ZIP_STORED
                z.writestr(info, b"")
                continue
            with open(path, "rb") as f:
                data = f.read()
            info.external_attr = DOS_ARCHIVE
            stored = os.path.splitext(name)[1].lower() in STORED_KINDS or len(data) < 64
            info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
            z.writestr(info, data, compresslevel=9)
    os.replace(tmp, output)
    return len(entries)


def main(argv):
    import argparse
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("root")
    parser.add_argument("output")
    parser.add_argument("--entries", type=int)
    parser.add_argument("--replace", action="append", default=[])
    args = parser.parse_args(argv[1:])
    replacements = dict(item.split("=", 1) for item in args.replace)
    count = pack(args.root, args.output, replacements)
    if args.entries is not None and count != args.entries:
        os.remove(args.output)
        sys.exit(f"pack_payload: {count} entries, expected {args.entries}")


if __name__ == "__main__":
    main(sys.argv)
