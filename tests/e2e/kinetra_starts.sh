#!/bin/sh
# Starts the real Kinetra from its program folder on a virtual display and
# waits for the main window "Motionix"; an "Error" box or a timeout fails.
# The display is a real X server, whatever platform the tests run on.
# Usage: kinetra_starts.sh <program folder>
set -u
appdir=$1
exec xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
    QT_QPA_PLATFORM=xcb "$1/Kinetra" &
    pid=$!
    status=1
    i=0
    while [ $i -lt 300 ]; do
        if xdotool search --name "^Motionix\$" >/dev/null 2>&1; then
            status=0
            break
        fi
        if xdotool search --name "^Error\$" >/dev/null 2>&1; then
            echo "Kinetra showed an error box while starting" >&2
            break
        fi
        if ! kill -0 $pid 2>/dev/null; then
            echo "Kinetra ended before its main window appeared" >&2
            break
        fi
        sleep 0.2
        i=$((i + 1))
    done
    [ $i -lt 300 ] || echo "no window \"Motionix\" within 60 seconds" >&2
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
    exit $status
' sh "$appdir"
