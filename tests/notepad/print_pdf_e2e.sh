#!/bin/sh
# notara-convert prints a three-page note to PDF as File > Print does: three A4
# pages (Letter when asked), the first word of every page half an inch (36 points)
# from the paper's left and top edges.
# Usage: print_pdf_e2e.sh <program folder>
set -u
appdir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
fail() {
    echo "$1" >&2
    exit 1
}
{
    printf '{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 First'
    i=0
    while [ $i -lt 150 ]; do
        printf '\\par Line %d of the swing notes with some words to fill the line.' $i
        i=$((i + 1))
    done
    printf '}'
} >"$work/notes.rtf"

"$appdir/notara-convert" "$work/notes.rtf" "$work/notes.pdf" || fail "notara-convert did not print"
pdfinfo "$work/notes.pdf" >"$work/info" || fail "pdfinfo cannot read the PDF"
grep -q '^Pages: *3$' "$work/info" || fail "not three pages: $(grep Pages "$work/info")"
grep -q '^Page size: *595\(\.[0-9]*\)\? x 84[12]\(\.[0-9]*\)\? pts (A4)' "$work/info" ||
    fail "not A4: $(grep 'Page size' "$work/info")"
pdftotext -bbox "$work/notes.pdf" "$work/words.html" || fail "pdftotext cannot read the PDF"
# The first word of each page and where it stands.
awk '/<page/ { first = 1 } /<word/ && first {
        match($0, /xMin="[0-9.]+"/); x = substr($0, RSTART + 6, RLENGTH - 7)
        match($0, /yMin="[0-9.]+"/); y = substr($0, RSTART + 6, RLENGTH - 7)
        print x, y; first = 0 }' "$work/words.html" >"$work/firsts"
[ "$(wc -l <"$work/firsts")" -eq 3 ] || fail "not three pages of words"
while read -r x y; do
    awk -v x="$x" -v y="$y" 'BEGIN { exit !(x > 34 && x < 38 && y > 34 && y < 40) }' ||
        fail "a page's first word stands at $x, $y points, not half an inch in"
done <"$work/firsts"

"$appdir/notara-convert" --paper Letter "$work/notes.rtf" "$work/letter.pdf" ||
    fail "notara-convert did not print on Letter"
pdfinfo "$work/letter.pdf" | grep -q '^Page size: *612 x 792 pts (letter)' ||
    fail "--paper Letter did not print on Letter"
echo "three A4 pages, half an inch in; Letter when asked"
exit 0
