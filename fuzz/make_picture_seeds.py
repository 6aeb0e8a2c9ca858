#!/usr/bin/env python3
"""Writes the seed corpora of the picture and settings fuzz targets into FOLDER/bmp, ico, jpg,
png, webp and ini (the committed ones are fuzz/corpus/, made by running this with fuzz/corpus).

BMP, icon, PNG and settings files are built here byte by byte; JPEG and WebP files are made by
FFmpeg (a progressive and a CMYK JPEG by ImageMagick's convert), which only this script needs.
Every picture is small (at most 16 x 12 pixels), so that each run is quick.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

W, H = 16, 12


def pixel(x, y):
    return ((x * 16) & 0xFF, (y * 21) & 0xFF, ((x + y) * 9) & 0xFF)


# BMP ------------------------------------------------------------------------------------------

def bmp(width, height, bits, rows, colors=(), compression=0, header=40, masks=(), top_down=False):
    """rows: the pixel data as stored (already padded); colors: (r, g, b) of the table."""
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
        table = b"".join(bytes((b, g, r)) for r, g, b in colors)
    else:
        info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, compression,
                           len(rows), 2835, 2835, len(colors), 0)
        if header > 40:
            info = struct.pack("<I", header) + info[4:]
            extra = b"".join(struct.pack("<I", m) for m in masks)
            info += (extra + bytes(header - 40))[:header - 40]
        elif masks:
            info += b"".join(struct.pack("<I", m) for m in masks)
        table = b"".join(bytes((b, g, r, 0)) for r, g, b in colors)
    off = 14 + len(info) + len(table)
    return b"BM" + struct.pack("<IHHI", off + len(rows), 0, 0, off) + info + table + rows


def padded(row):
    return row + bytes((-len(row)) % 4)


def bmp_files():
    palette = [pixel(i, i) for i in range(256)]
    files = {}
    rows24 = b"".join(padded(b"".join(bytes(pixel(x, y)[::-1]) for x in range(W))) for y in range(H))
    files["rgb24.bmp"] = bmp(W, H, 24, rows24)
    files["rgb24-topdown.bmp"] = bmp(W, H, 24, rows24, top_down=True)
    rows8 = b"".join(padded(bytes((x * 7 + y * 3) & 0xFF for x in range(W))) for y in range(H))
    files["indexed8.bmp"] = bmp(W, H, 8, rows8, palette)
    rows4 = b"".join(padded(bytes(((2 * x % 16) << 4) | ((2 * x + y) % 16) for x in range(W // 2))) for y in range(H))
    files["indexed4.bmp"] = bmp(W, H, 4, rows4, palette[:16])
    rows1 = b"".join(padded(bytes((0xA5 ^ y, 0x3C)) ) for y in range(H))
    files["mono.bmp"] = bmp(W, H, 1, rows1, [(0, 0, 0), (255, 255, 255)])
    files["core12.bmp"] = bmp(W, H, 8, rows8, palette, header=12)
    rows16 = b"".join(padded(b"".join(struct.pack("<H", (x << 10) | (y << 5) | (x ^ y)) for x in range(W)))
                      for y in range(H))
    files["rgb555.bmp"] = bmp(W, H, 16, rows16)
    files["rgb565-fields.bmp"] = bmp(W, H, 16, rows16, compression=3, masks=(0xF800, 0x07E0, 0x001F))
    rows32 = b"".join(b"".join(bytes(pixel(x, y)[::-1]) + bytes((x * 16,)) for x in range(W)) for y in range(H))
    files["argb32-v5.bmp"] = bmp(W, H, 32, rows32, compression=3, header=124,
                                 masks=(0xFF0000, 0xFF00, 0xFF, 0xFF000000))
    # RLE8: runs, an absolute run, a delta, end of line and end of bitmap.
    rle8 = bytes([5, 1, 0, 4, 2, 3, 4, 5, 3, 9, 0, 0, 16, 7, 0, 0, 0, 2, 3, 2, 4, 8, 0, 0]) + bytes([0, 1])
    files["rle8.bmp"] = bmp(W, H, 8, rle8, palette, compression=1)
    rle4 = bytes([6, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 5, 0xAB, 0, 0, 16, 0xCD, 0, 0, 0, 2, 2, 3, 3, 0xEF, 0, 1])
    files["rle4.bmp"] = bmp(W, H, 4, rle4, palette[:16], compression=2)
    return files


# Icons ----------------------------------------------------------------------------------------

def icon(images):
    """images: (width, height, bits, data) of each image, data as stored in the file."""
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for width, height, bits, data in images:
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, bits, len(data), offset + len(blobs))
        blobs += data
    return head + entries + blobs


def dib_icon(width, height, bits, colors, rows):
    mask = b"".join(padded(bytes([0x0F, 0xF0][: (width + 7) // 8])) for _ in range(height))
    info = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, bits, 0, 0, 0, 0, len(colors), 0)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in colors)
    return info + table + rows + mask


def png(width, height, color_type, depth, rows, palette=None, interlace=0):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, interlace))
    if palette:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    out += chunk(b"IDAT", zlib.compress(b"".join(b"\0" + r for r in rows)))
    return out + chunk(b"IEND", b"")


def icon_files():
    palette = [pixel(i, 2 * i) for i in range(256)]
    rows8 = b"".join(padded(bytes((x + 4 * y) & 0xFF for x in range(W))) for y in range(W))
    rows32 = b"".join(b"".join(bytes(pixel(x, y)[::-1]) + bytes((255 if x > 3 else 0,)) for x in range(W))
                      for y in range(W))
    rows4 = b"".join(padded(bytes(((x % 16) << 4) | (y % 16) for x in range(W // 2))) for y in range(W))
    rgba = [b"".join(bytes(pixel(x, y)) + bytes((x * 16,)) for x in range(W)) for y in range(W)]
    return {
        "indexed8.ico": icon([(W, W, 8, dib_icon(W, W, 8, palette, rows8))]),
        "two-images.ico": icon([(W, W, 4, dib_icon(W, W, 4, palette[:16], rows4)),
                                (W, W, 32, dib_icon(W, W, 32, [], rows32))]),
        "png-inside.ico": icon([(W, W, 32, png(W, W, 6, 8, rgba))]),
    }


def png_files():
    rgb = [b"".join(bytes(pixel(x, y)) for x in range(W)) for y in range(H)]
    rgba = [b"".join(bytes(pixel(x, y)) + bytes((x * 16,)) for x in range(W)) for y in range(H)]
    gray = [bytes((x * 16) for x in range(W)) for y in range(H)]
    indexed = [bytes(((x + y) % 4) for x in range(W)) for y in range(H)]
    deep = [b"".join(struct.pack(">HHHH", x * 4096, y * 5000, 30000, 65535) for x in range(W)) for y in range(H)]
    return {
        "rgb.png": png(W, H, 2, 8, rgb),
        "rgba.png": png(W, H, 6, 8, rgba),
        "gray.png": png(W, H, 0, 8, gray),
        "indexed.png": png(W, H, 3, 8, indexed, palette=[(255, 0, 0), (0, 255, 0), (0, 0, 255), (9, 9, 9)]),
        "rgba16.png": png(W, H, 6, 16, deep),
    }


def made_by_tools(folder):
    """JPEG and WebP files from FFmpeg and ImageMagick: name -> bytes."""
    made = {}
    source = f"testsrc=size={W}x{H}"
    commands = {
        "baseline420.jpg": ["ffmpeg", "-f", "lavfi", "-i", source, "-pix_fmt", "yuvj420p"],
        "baseline444.jpg": ["ffmpeg", "-f", "lavfi", "-i", source, "-pix_fmt", "yuvj444p"],
        "gray.jpg": ["ffmpeg", "-f", "lavfi", "-i", source, "-pix_fmt", "gray"],
        "lossy.webp": ["ffmpeg", "-f", "lavfi", "-i", source, "-c:v", "libwebp"],
        "lossless.webp": ["ffmpeg", "-f", "lavfi", "-i", source, "-c:v", "libwebp", "-lossless", "1"],
        "alpha.webp": ["ffmpeg", "-f", "lavfi", "-i", source + ",format=yuva420p", "-c:v", "libwebp"],
    }
    for name, command in commands.items():
        path = os.path.join(folder, name)
        subprocess.run(command[:1] + ["-v", "error", "-y"] + command[1:] + ["-frames:v", "1", path], check=True)
    for name, options in {"progressive.jpg": ["-interlace", "JPEG"], "cmyk.jpg": ["-colorspace", "CMYK"]}.items():
        subprocess.run(["convert", os.path.join(folder, "baseline420.jpg")] + options + [os.path.join(folder, name)],
                       check=True)
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            made[name] = f.read()
    return made


def ini_files():
    # SECTION NUL KEY NUL OTHER-SECTION NUL OTHER-KEY NUL VALUE NUL FILE (see ini_file_fuzzer.cpp).
    settings = (b"[Window]\r\nState=0\r\nLeft=$20\r\nTop=0x10\r\nWidth=800\r\n\r\n[Directories]\r\n"
                b"Last Open=/home/someone/pictures\r\n; a comment\r\n[Frames]\r\nWizardFrames=12\r\nDelay=-5\r\n")
    return {
        "settings.ini": b"Frames\0Delay\0Window\0Left\0" + b"25\0" + settings,
        "new-section.ini": b"DrawF\0Height\0frames\0WIZARDFRAMES\0" + b"480\0" + settings,
        "no-final-newline.ini": b"A\0k\0B\0x\0value\0[B]\nx=1\n[A]\nk=2",
        "blanks-and-bom.ini": b" Window \0 State \0window\0state\0 2 \0\xef\xbb\xbf  [ Window ]  \n  State = 2 \n",
    }


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_picture_seeds.py FOLDER")
    root = sys.argv[1]
    corpora = {"bmp": bmp_files(), "ico": icon_files(), "png": png_files(), "ini": ini_files()}
    with tempfile.TemporaryDirectory() as scratch:
        for name, data in made_by_tools(scratch).items():
            corpora.setdefault(name.rsplit(".", 1)[1], {})[name] = data
    for kind, files in corpora.items():
        folder = os.path.join(root, kind)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        print(f"{folder}: {len(files)} files")


if __name__ == "__main__":
    main()
