#!/bin/sh
# Kinetra's File > Memo Pad under a real X server: Kinetra starts Notara on the notes
# file, which it opens; a second Memo Pad starts no second Notara on it; Notara keeps
# running after Kinetra has ended and saves an edit into the file.
# Runs on a copy of the program folder so that the shipped notes file stays as built.
# Usage: memo_pad_e2e.sh <program folder>
set -u
exec xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
    appdir=$1
    work=$(mktemp -d)
    trap "rm -rf \"$work\"" EXIT
    for file in Kinetra Notara Kinetra.rtf Kinetra_start.mpg; do
        cp "$appdir/$file" "$work/" || { echo "$appdir/$file is missing" >&2; exit 1; }
    done
    notes="$work/Kinetra.rtf"
    export QT_QPA_PLATFORM=xcb
    "$work/Kinetra" &
    kinetra=$!
    notara=
    fail() {
        echo "$1" >&2
        kill $kinetra $notara 2>/dev/null
        exit 1
    }
    wait_for() {
        i=0
        while ! xdotool search --name "$1" >/dev/null 2>&1; do
            i=$((i + 1))
            [ $i -lt 300 ] || return 1
            sleep 0.2
        done
    }
    wait_for "^Motionix\$" || fail "Kinetra did not reach its main window"
    main=$(xdotool search --name "^Motionix\$" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$main")"
    sleep 0.5
    # File is the first menu of the bar; Memo Pad its fourth entry.
    xdotool mousemove $((X + 20)) $((Y + 8)) click 1
    sleep 0.5
    xdotool key Down Down Down Down Return
    wait_for "^Kinetra Notepad - \\[$notes\\]\$" || fail "Notara did not open the notes file"
    notara=$(xdotool search --name "^Kinetra Notepad" getwindowpid 2>/dev/null | head -1)
    [ -n "$notara" ] || fail "no process for the Notara window"

    # Memo Pad once more: the running Notara takes the file, no second one stays.
    xdotool mousemove $((X + 20)) $((Y + 8)) click 1
    sleep 0.5
    xdotool key Down Down Down Down Return
    sleep 3
    running=$(pgrep -f "^$work/Notara" | wc -l)
    [ "$running" -eq 1 ] || fail "$running Notara processes run after a second Memo Pad"
    windows=$(xdotool search --name "^Kinetra Notepad" | wc -l)
    [ "$windows" -eq 1 ] || fail "$windows Notara windows after a second Memo Pad"
    kill $kinetra
    wait $kinetra 2>/dev/null
    sleep 0.5
    kill -0 $notara 2>/dev/null || fail "Notara ended with Kinetra"
    kinetra=

    window=$(xdotool search --name "^Kinetra Notepad" | head -1)
    xdotool windowfocus --sync "$window" 2>/dev/null
    sleep 0.3
    xdotool key --window "$window" ctrl+Home
    xdotool type --window "$window" --delay 20 "Lesson of the day. "
    xdotool key --window "$window" ctrl+s
    i=0
    until grep -q "Lesson of the day" "$notes"; do
        i=$((i + 1))
        [ $i -lt 50 ] || fail "Ctrl+S did not save the edit into the notes file"
        sleep 0.2
    done
    grep -q "Kinetra Lesson Notes" "$notes" || fail "the saved notes lost their text"
    kill $notara
    exit 0
' sh "$1"
