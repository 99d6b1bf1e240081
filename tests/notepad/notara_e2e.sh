#!/bin/sh
# Notara under a real X server: the notes file path arrives on the real clipboard,
# the file opens in the first document, a typed edit is saved with Ctrl+S, and Exit
# asks the close question.
# Usage: notara_e2e.sh <program folder> <clipboard owner program>
set -u
exec xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
    appdir=$1
    owner=$2
    work=$(mktemp -d)
    trap "rm -rf \"$work\"" EXIT
    notes="$work/Kinetra.rtf"
    printf "{\\\\rtf1\\\\ansi{\\\\fonttbl{\\\\f0 DejaVu Sans;}}\\\\f0\\\\fs24 Swing notes\\\\par}" > "$notes"
    export QT_QPA_PLATFORM=xcb
    "$owner" "$notes" &
    owner_pid=$!
    sleep 1
    "$appdir/Notara" &
    pid=$!
    fail() { echo "$1" >&2; kill $pid $owner_pid 2>/dev/null; exit 1; }
    wait_for() {
        i=0
        while ! xdotool search --name "$1" >/dev/null 2>&1; do
            i=$((i + 1))
            [ $i -lt 150 ] || return 1
            kill -0 $pid 2>/dev/null || return 1
            sleep 0.2
        done
    }
    wait_for "^Kinetra Notepad - \\[$notes\\]\$" || fail "the notes file did not open from the clipboard"
    window=$(xdotool search --name "^Kinetra Notepad" | head -1)
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    sleep 0.5
    xdotool key --window "$window" ctrl+Home
    xdotool type --window "$window" --delay 20 "Tempo 3 to 1. "
    xdotool key --window "$window" ctrl+s
    i=0
    until grep -q "Tempo 3 to 1" "$notes"; do
        i=$((i + 1))
        [ $i -lt 50 ] || fail "Ctrl+S did not save the edit into the notes file"
        sleep 0.2
    done
    grep -q "Swing notes" "$notes" || fail "the saved file lost the text that was there"
    xdotool key --window "$window" F4
    wait_for "^Notara\$" || fail "Exit did not ask to save the document"
    box=$(xdotool search --name "^Notara\$" | head -1)
    xdotool windowfocus --sync "$box" 2>/dev/null
    sleep 0.3
    xdotool key alt+n
    i=0
    while kill -0 $pid 2>/dev/null; do
        i=$((i + 1))
        [ $i -lt 50 ] || fail "Notara did not end after the close question"
        sleep 0.2
    done
    kill $owner_pid 2>/dev/null
    exit 0
' sh "$1" "$2"
