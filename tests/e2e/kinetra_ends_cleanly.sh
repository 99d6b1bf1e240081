#!/bin/sh
# Kinetra ends without a sanitizer report however it is ended. With the three
# views, the help viewer and the About box open, it is ended once by File >
# Exit and once by closing the main window as a window manager would; each run
# must end with status 0 and nothing from AddressSanitizer or UBSan on stderr.
# Usage: kinetra_ends_cleanly.sh <program folder> <close_window program>
set -u
if [ -z "${KINETRA_E2E_XVFB:-}" ]; then
    KINETRA_E2E_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
appdir=$1
closer=$2
. "$(dirname "$0")/session.sh"
# Alt then Down opens File at its first entry; Right moves on to the next menu.
open_everything() {
    menu_key Down Return
    menu_key Down Down Return
    menu_key Down Down Down Return
    menu_key Right Right Down Return
    wait_for "Kinetra Help" >/dev/null || fail "Help > Motionix help showed no help viewer"
    menu_key Right Right Down Down Down Return
    wait_for "^About Motionix\$" >/dev/null || fail "Help > About showed no About box"
}

for way in exit close; do
    start_kinetra
    open_everything
    kill -0 "$pid" 2>/dev/null || fail "Kinetra ended while its windows were opened"
    case $way in
    exit) menu_key Down Down Down Down Down Return ;;
    close) "$closer" "$main" || fail "the close request could not be sent" ;;
    esac
    i=0
    while kill -0 "$pid" 2>/dev/null; do
        i=$((i + 1))
        [ $i -lt 150 ] || fail "Kinetra did not end after $way"
        sleep 0.2
    done
    wait "$pid"
    status=$?
    pid=
    if grep -q "ERROR: AddressSanitizer\|runtime error" "$work/stderr"; then
        fail "Kinetra ended by $way with a sanitizer report"
    fi
    [ $status -eq 0 ] || fail "Kinetra ended by $way with status $status"
    echo "ended by $way: clean"
done
exit 0
