"""Decodes a PNG with Pillow and compares its pixels with a binary PPM (P6) of the same size.

Usage: png_matches_ppm.py PICTURE.png EXPECTED.ppm
Exit status 0 when every pixel matches, 1 with a message naming the first difference, 77 when
Pillow is not installed.
"""
import sys

try:
    from PIL import Image
except ImportError:
    print("Pillow (Debian package python3-pil) is not installed")
    sys.exit(77)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = data.split(maxsplit=4)
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit(f"{path}: not an 8-bit binary PPM")
    return int(fields[1]), int(fields[2]), fields[4]


def main():
    png, ppm = sys.argv[1], sys.argv[2]
    width, height, expected = read_ppm(ppm)
    with Image.open(png) as picture:
        print(f"{png}: mode {picture.mode}, {len(picture.getcolors(256) or [])} colours")
        if picture.mode != "P":
            raise SystemExit(f"{png}: not a palette picture (mode {picture.mode})")
        if picture.size != (width, height):
            raise SystemExit(f"{png}: {picture.size} instead of {(width, height)}")
        actual = picture.convert("RGB").tobytes()
    if actual != expected:
        first = next(i for i in range(len(actual)) if actual[i] != expected[i]) // 3
        raise SystemExit(f"{png}: pixel ({first % width}, {first // width}) differs")
    return 0


sys.exit(main())
