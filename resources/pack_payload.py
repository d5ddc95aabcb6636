#!/usr/bin/env python3
"""Packs resources/payload/ into the installer's payload archive, the same bytes on every run.

Entries are listed folder by folder, names sorted case-insensitively, each folder entry
right before its contents. Files already compressed by their format are stored, the rest
deflated. Times and attributes are fixed, as a DOS-made archive records them.

The deflate streams are made by libzopfli where the machine has it (scripts/setup.sh
installs it): plain deflate that every reader takes, about a tenth smaller than zlib's best,
which the installer carries. Without it zlib makes them.

usage: pack_payload.py PAYLOAD_DIR OUTPUT.zip [--entries N] [--replace NAME=FILE]...

--replace packs FILE's bytes under the payload's NAME (the built editor as Kodrix.exe).
"""
import contextlib
import ctypes
import multiprocessing
import os
import sys
import zipfile

STAMP = (2002, 3, 15, 12, 0, 0)
DOS_FOLDER, DOS_ARCHIVE = 0x10, 0x20
STORED_KINDS = {".gif", ".jpg", ".png", ".zip", ".ico"}
ZOPFLI_LIBRARY = "libzopfli.so.1"
ZOPFLI_DEFLATE = 2  # ZopfliFormat: a raw deflate stream
ZOPFLI_ITERATIONS = 15


class ZopfliOptions(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int) for name in
                ("verbose", "verbose_more", "numiterations", "blocksplitting", "blocksplittinglast",
                 "blocksplittingmax")]


def zopfli():
    """The library, or None when the machine has none."""
    try:
        library = ctypes.CDLL(ZOPFLI_LIBRARY)
    except OSError:
        return None
    library.ZopfliInitOptions.argtypes = [ctypes.POINTER(ZopfliOptions)]
    library.ZopfliInitOptions.restype = None
    library.ZopfliCompress.argtypes = [ctypes.POINTER(ZopfliOptions), ctypes.c_int, ctypes.c_char_p, ctypes.c_size_t,
                                       ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte)), ctypes.POINTER(ctypes.c_size_t)]
    library.ZopfliCompress.restype = None
    return library


def zopfli_deflate(data):
    library = zopfli()
    options = ZopfliOptions()
    library.ZopfliInitOptions(ctypes.byref(options))
    options.numiterations = ZOPFLI_ITERATIONS
    out = ctypes.POINTER(ctypes.c_ubyte)()
    size = ctypes.c_size_t(0)
    library.ZopfliCompress(ctypes.byref(options), ZOPFLI_DEFLATE, data, len(data), ctypes.byref(out), ctypes.byref(size))
    stream = ctypes.string_at(out, size.value)
    ctypes.CDLL(None).free(out)
    return stream


class Handover:
    """Stands in for zlib's compressor inside zipfile: gives the stream made beforehand."""

    def __init__(self, stream):
        self.stream = stream

    def compress(self, data):
        return b""

    def flush(self):
        return self.stream


@contextlib.contextmanager
def deflated_as(stream):
    """zipfile writes the entry's headers, CRC and sizes as always, with stream as its data."""
    if stream is None:
        yield
        return
    original = zipfile._get_compressor
    zipfile._get_compressor = lambda *args, **kwargs: Handover(stream)
    try:
        yield
    finally:
        zipfile._get_compressor = original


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


def is_stored(name, data):
    return os.path.splitext(name)[1].lower() in STORED_KINDS or len(data) < 64


def read_all(entries):
    """Each file's bytes by its archive name, and zopfli's streams of those to be deflated
    by the same name (none when the machine has no zopfli), made on every processor at once."""
    contents = {}
    for name, path in entries:
        if path is not None:
            with open(path, "rb") as f:
                contents[name] = f.read()
    deflated = [name for name, data in contents.items() if not is_stored(name, data)]
    if zopfli() is None or not hasattr(zipfile, "_get_compressor"):
        print("pack_payload: no libzopfli, zlib makes the deflate streams", file=sys.stderr)
        return contents, {}
    with multiprocessing.Pool() as pool:
        streams = pool.map(zopfli_deflate, [contents[name] for name in deflated], chunksize=1)
    return contents, dict(zip(deflated, streams))


def pack(root, output, replacements):
    entries = [(name, replacements.get(name, path)) for name, path in listing(root)]
    contents, streams = read_all(entries)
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
            data = contents[name]
            info.external_attr = DOS_ARCHIVE
            info.compress_type = zipfile.ZIP_STORED if is_stored(name, data) else zipfile.ZIP_DEFLATED
            with deflated_as(streams.get(name)):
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
