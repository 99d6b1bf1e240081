#!/bin/sh
# Notara's clipboard and files against another office program, under a real X
# server. Rich text with an italic word arrives on the real clipboard as text/rtf
# (as LibreOffice offers it) and is pasted; a typed word is made bold with Ctrl+B
# and red with Format > Color. Notara's copy must offer text/rtf, text/html and the
# plain words; pasted into a second document and saved, LibreOffice must read the
# typed word bold and red and the pasted one italic.
# Usage: notara_office_e2e.sh <program folder>
set -u
if [ -z "${NOTARA_E2E_XVFB:-}" ]; then
    NOTARA_E2E_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
appdir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb
export HOME="$work"
export ASAN_OPTIONS=detect_leaks=0:halt_on_error=1

pid=
fail() {
    echo "$1" >&2
    [ -z "$pid" ] || kill "$pid" 2>/dev/null
    exit 1
}
wait_until() {
    i=0
    until eval "$1"; do
        i=$((i + 1))
        [ $i -lt 100 ] || return 1
        sleep 0.2
    done
}

"$appdir/Notara" 2>"$work/stderr" &
pid=$!
wait_until 'xdotool search --name "^Kinetra Notepad" >/dev/null 2>&1' ||
    fail "Notara did not show its frame"
window=$(xdotool search --name "^Kinetra Notepad" | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
sleep 0.3

printf '{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24\\i plane \\i0\\par}' |
    xclip -selection clipboard -t text/rtf
sleep 0.3
xdotool key ctrl+v
xdotool type --delay 20 "impact"
xdotool key ctrl+shift+Left ctrl+b
# Format > Color, then the colour by its HTML name.
xdotool mousemove $((X + 162)) $((Y + 8)) click 1
sleep 0.5
xdotool mousemove $((X + 181)) $((Y + 51)) click 1
wait_until 'xdotool search --name "^Select Color$" >/dev/null 2>&1' ||
    fail "Format > Color showed no colour dialog"
colours=$(xdotool search --name "^Select Color$" | head -1)
xdotool windowfocus --sync "$colours" 2>/dev/null
xdotool key alt+h ctrl+a
xdotool type "#ff0000"
xdotool key Return
wait_until '! xdotool search --name "^Select Color$" >/dev/null 2>&1' ||
    fail "the colour dialog did not close"
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key ctrl+a ctrl+c
sleep 0.5
targets=$(xclip -selection clipboard -t TARGETS -o 2>/dev/null)
for type in text/rtf text/html text/plain; do
    echo "$targets" | grep -qx "$type" || fail "Notara's copy offers no $type: $targets"
done
words=$(xclip -selection clipboard -t text/plain -o 2>/dev/null)
[ "$(echo $words)" = "plane impact" ] || fail "Notara's copy gives '$words' as plain text, not the words"

# The toolbar's New, then paste and save the second document.
xdotool mousemove $((X + 15)) $((Y + 32)) click 1
sleep 0.5
xdotool key ctrl+v ctrl+s
wait_until 'xdotool search --name "^Save( As)?$" >/dev/null 2>&1' ||
    fail "Ctrl+S on a new document asked for no name"
dialog=$(xdotool search --name "^Save( As)?$" | head -1)
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool type --delay 10 "$work/word.rtf"
xdotool key Return
wait_until '[ -s "$work/word.rtf" ]' || fail "the second document was not saved"
sleep 0.5
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=

soffice -env:UserInstallation="file://$work/office" --headless --convert-to html \
    --outdir "$work" "$work/word.rtf" >/dev/null 2>&1 || fail "LibreOffice could not read the saved file"
html=$(tr -d '\n' <"$work/word.html")
echo "$html" | grep -qi 'impact' || fail "LibreOffice finds no word in the saved file"
echo "$html" | grep -qi '<b>[^<]*impact\|<b><font[^>]*>impact\|font-weight: *bold' ||
    fail "LibreOffice does not read the typed word bold"
echo "$html" | grep -qi '#ff0000' || fail "LibreOffice does not read the typed word red"
echo "$html" | grep -qi '<i>[^<]*plane' || fail "LibreOffice does not read the pasted word italic"
echo "bold and red, and italic, in LibreOffice"
exit 0
