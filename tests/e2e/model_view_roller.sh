#!/bin/sh
# A user lays the model over a swing in the model view of the real program:
# File > Model view, Open Video File (a sample swing), Show Model Image, then
# the model roller held in its forward zone. The model must have moved on: the
# picture over the video changes while the video itself stands still.
# Usage: model_view_roller.sh <program folder>
set -u
if [ -z "${KINETRA_E2E_XVFB:-}" ]; then
    KINETRA_E2E_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
appdir=$1
. "$(dirname "$0")/session.sh"
# The video panel as the screen shows it: 13 x 13 layout units (64 and 36 pixels on a
# 1280 x 720 screen) from 4 and 2.5 units into the view.
panel() {
    import -window root "$work/screen.png" 2>/dev/null
    convert "$work/screen.png" -crop "832x468+256+$((oy + 90))" +repage "$1"
}

start_kinetra
# File > Model view.
menu_key Down Down Down Return
sleep 3

# The view starts where the menu bar ends: the first black row at its right side.
import -window root "$work/screen.png" 2>/dev/null
oy=$(convert "$work/screen.png" -crop 1x80+1200+0 +repage txt:- 2>/dev/null |
    awk -F'[,:]' '/#000000/ { print $2; exit }')
[ -n "$oy" ] || fail "the model view did not show"

click 416 $((oy + 45)) # Open Video File
dialog=$(wait_for "Open Golfswing Files") || fail "Open Video File showed no dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool type --delay 5 "$appdir/samples/golfswing1.mpg"
xdotool key Return
sleep 2
click 582 $((oy + 45)) # Show Model Image
sleep 0.5
panel "$work/before.png"

# The model roller: pressed in its middle, moved into its lower right corner.
xdotool mousemove 128 $((oy + 546)) mousedown 1
sleep 0.2
xdotool mousemove 176 $((oy + 595))
sleep 2
xdotool mouseup 1
sleep 0.5
panel "$work/after.png"
changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=
[ "${changed%%.*}" -gt 500 ] 2>/dev/null ||
    fail "the model did not move on: $changed pixels of the video panel changed"
if grep -q "ERROR: AddressSanitizer\|runtime error" "$work/stderr"; then
    fail "Kinetra reported a sanitizer error"
fi
echo "the model moved on: $changed pixels changed"
exit 0
