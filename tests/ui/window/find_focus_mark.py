#!/usr/bin/python3
"""Finds a push button's focus mark in two pictures of the same button.

    find_focus_mark.py FOCUSED.png UNFOCUSED.png X Y WIDTH HEIGHT SCALE

X, Y, WIDTH and HEIGHT place the button in both pictures, SCALE is the screen's scale factor
(1 at 96 dpi, 2 at 192 dpi). The pixels that differ clearly between the two pictures (by more than
30 % of the colour range: no faint shade counts) must form a rectangle just inside the button's
edge: every one of them within 6 layout pixels of the edge, and each of the four sides of the
rectangle marked along at least 40 % of its length. Prints what it found; exits 1 when the mark
is missing or not a rectangle, 2 on a usage error.
"""

import subprocess
import sys


def clearly_different(focused, unfocused, x, y, width, height):
    """The pixels of the region that differ by more than 30 %, as rows of booleans."""
    region = f"{width}x{height}+{x}+{y}"
    crops = []
    for picture in (focused, unfocused):
        crops += ["(", picture, "-crop", region, "+repage", ")"]
    # The per-channel difference, its largest channel, thresholded: white where it is clear.
    plain = subprocess.run(
        ["convert", *crops, "-compose", "difference", "-composite",
         "-separate", "-evaluate-sequence", "max", "-threshold", "30%",
         "-compress", "none", "pgm:-"],
        check=True, capture_output=True, text=True).stdout.split()
    assert plain[0] == "P2", plain[:4]
    columns, rows, maximum = int(plain[1]), int(plain[2]), int(plain[3])
    values = [int(value) == maximum for value in plain[4:]]
    assert (columns, rows) == (width, height) and len(values) == width * height
    return [values[row * width:(row + 1) * width] for row in range(height)]


def main(arguments):
    if len(arguments) != 7:
        print(__doc__, file=sys.stderr)
        return 2
    focused, unfocused = arguments[:2]
    x, y, width, height, scale = (int(value) for value in arguments[2:])
    mask = clearly_different(focused, unfocused, x, y, width, height)
    points = [(column, row) for row in range(height) for column in range(width) if mask[row][column]]
    print(f"{len(points)} pixels of the {width}x{height} button differ clearly")
    if not points:
        print("no focus mark", file=sys.stderr)
        return 1
    band = 6 * scale
    inside = [(c, r) for c, r in points
              if band <= c < width - band and band <= r < height - band]
    if inside:
        print(f"{len(inside)} differing pixels lie more than {band} pixels inside the edge,"
              f" e.g. at {inside[0]}: not a mark along the edge", file=sys.stderr)
        return 1
    left = min(c for c, _ in points)
    right = max(c for c, _ in points)
    top = min(r for _, r in points)
    bottom = max(r for _, r in points)
    print(f"the mark spans columns {left}-{right} and rows {top}-{bottom}")
    sides = {
        "top": [any(mask[r][c] for r in range(top, top + scale)) for c in range(left, right + 1)],
        "bottom": [any(mask[r][c] for r in range(bottom - scale + 1, bottom + 1))
                   for c in range(left, right + 1)],
        "left": [any(mask[r][c] for c in range(left, left + scale)) for r in range(top, bottom + 1)],
        "right": [any(mask[r][c] for c in range(right - scale + 1, right + 1))
                  for r in range(top, bottom + 1)],
    }
    failed = False
    for side, marked in sides.items():
        share = sum(marked) / len(marked)
        print(f"{side} side marked along {share:.0%} of its length")
        if share < 0.4:
            failed = True
    if right - left < width // 2 or bottom - top < height // 2:
        print("the mark is not around the button", file=sys.stderr)
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
