# shellcheck shell=bash
# What the printing tests check on the PDFs the harness's private CUPS server (tests/harness/)
# prints: a queue's PPD with margins, and where the report's text starts on the page. Sourcing it
# only defines functions.

# Writes a PPD for cups-pdf whose printable area on A4 leaves 4 pt on the left, 54 pt at the top,
# 4 pt on the right and 18 pt at the bottom: cups-pdf's own PPD with that imageable area.
write_margins_ppd() { # FILE
    sed 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "4 18 591 788"|' \
        /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd > "$1"
}

# The page's origin is the top-left corner of the printable area, with no margin of the report's
# own. pdftocairo's SVG gives each glyph's pen position: its left, and its baseline, the font's
# ascent below the top of its line. Lines 1 and 2 are empty, each as high as the font's
# characters (h); line 3 is text, h + 2 device units high, line 4 empty: line 3's top lies 2h
# below the area's top and line 5's 2h + 2 units below line 3's.
# Prints "left top": line 3's left and the top of line 1 that line 3's place gives, in points
# from the top-left corner of the page as printed on: the paper's, or with "landscape", the
# corner a landscape page has on portrait paper, its bottom-left (x up the paper, y across it).
origin_of() { # PDF ASCENT [landscape]
    local height
    height="$(pdfinfo "$1" | awk '/^Page size:/ { print $5 }')"
    pdftocairo -svg -f 1 -l 1 "$1" - | grep -o '<use [^>]*>' \
        | awk -F'"' -v ascent="$2" -v landscape="${3:-}" -v height="$height" '
            { x = $4; y = $6 }
            landscape { turned = x; x = height - y; y = turned }
            NR == 1 { left = x; b3 = y }
            (y - b3) ^ 2 > 1 && !b5 { b5 = y }
            END { printf "%.2f %.2f\n", left, b3 - ascent - (b5 - b3) }'
}
# Checks that the report's text starts at LEFT TOP, within 1.5 pt; ASCENT is its font's ascent
# on the printer, in points.
expect_origin() { # PDF LEFT TOP ASCENT WHAT [landscape]
    local origin
    origin="$(origin_of "$1" "$4" "${6:-}")"
    echo "text origin: $origin (expected: $2 $3)"
    awk -v o="$origin" -v l="$2" -v t="$3" 'BEGIN {
        split(o, at, " "); exit !((at[1] - l) ^ 2 <= 2.25 && (at[2] - t) ^ 2 <= 2.25) }' \
        || fail "$5: the text starts at $origin, not at $2 $3"
}
