#!/usr/bin/env python3
# Makes a Windows icon file from PNG pictures of square sizes up to 256 pixels, each kept as
# PNG inside the icon (which Windows Vista and later read): make-ico.py OUT.ico IN.png...
import struct
import sys


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise SystemExit("not a PNG picture")
    return struct.unpack(">II", data[16:24])


def main():
    out, pictures = sys.argv[1], sys.argv[2:]
    images = []
    for path in pictures:
        with open(path, "rb") as file:
            data = file.read()
        width, height = png_size(data)
        if width != height or width > 256:
            raise SystemExit(f"{path}: {width}x{height} is no square icon size")
        images.append((width, data))
    images.sort(key=lambda image: image[0])
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, blobs = b"", b""
    for width, data in images:
        # 256 is written as 0 in the one-byte fields.
        side = width % 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        blobs += data
        offset += len(data)
    with open(out, "wb") as file:
        file.write(header + entries + blobs)


main()
