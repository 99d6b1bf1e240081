#!/bin/sh
# A user measures an angle in the multiple view of the real program: File >
# Multiple view, window button 2, Draw Angles, three clicks in video window 2,
# then Ctrl+C. The copied picture must be window 2's size and carry the angle
# the three points make (126.9 degrees) as its "Angle" text.
# Usage: multiple_view_angle.sh <program folder>
set -u
if [ -z "${KINETRA_E2E_XVFB:-}" ]; then
    KINETRA_E2E_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
appdir=$1
. "$(dirname "$0")/session.sh"

start_kinetra
# File > Multiple view.
menu_key Down Down Return

# The selected video window wears a red frame; the view's controls lie where the
# layout units of a 1280 x 720 screen (64 and 36 pixels) put them from there.
frame=
i=0
while [ -z "$frame" ] && [ $i -lt 100 ]; do
    sleep 0.3
    i=$((i + 1))
    import -window root "$work/shot.png" 2>/dev/null || continue
    frame=$(convert "$work/shot.png" -crop 640x360+0+0 +repage -fill black +opaque "rgb(255,0,0)" \
        -format "%@" info: 2>/dev/null)
    case $frame in 0x0* | "") frame= ;; esac
done
[ -n "$frame" ] || fail "the multiple view showed no selected video window"
# The frame surrounds the picture, which fills the window's height and is centred
# in its 352 pixel width; the window's left edge lies 256 pixels into the view.
width=$(echo "$frame" | sed 's/^\([0-9]*\)x.*/\1/')
left=$(echo "$frame" | sed 's/^[0-9]*x[0-9]*+\([0-9]*\)+.*/\1/')
top=$(echo "$frame" | sed 's/^[0-9]*x[0-9]*+[0-9]*+\([0-9]*\)$/\1/')
ox=$((left + width / 2 - 176 - 256))
oy=$((top - 54))

click $((ox + 600)) $((oy + 483))   # window button 2
click $((ox + 80)) $((oy + 192))    # Draw Angles
vx=$((ox + 816))
vy=$((oy + 144))
xdotool mousemove $((vx - 30)) $((vy - 40))
click $((vx - 30)) $((vy - 40))
xdotool mousemove $((vx - 10)) $((vy - 10))
click "$vx" "$vy"
xdotool mousemove $((vx + 20)) "$vy"
click $((vx + 50)) "$vy"

xdotool windowfocus --sync "$main" 2>/dev/null
xdotool key ctrl+c
sleep 0.5
xclip -selection clipboard -t image/png -o >"$work/copy.png" 2>/dev/null ||
    fail "Ctrl+C put no picture on the clipboard"
angle=$(identify -format "%[Angle]" "$work/copy.png" 2>/dev/null)
size=$(identify -format "%wx%h" "$work/copy.png" 2>/dev/null)
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=
[ "$angle" = "126.9" ] || fail "the copied picture's angle is '$angle', not 126.9"
[ "$size" = "352x180" ] || fail "the copied picture is $size, not video window 2's 352x180"
if grep -q "ERROR: AddressSanitizer\|runtime error" "$work/stderr"; then
    fail "Kinetra reported a sanitizer error"
fi
echo "angle $angle on a $size picture"
exit 0
