# Shared by the e2e scripts that drive Kinetra under Xvfb: sourced after the
# script has set appdir. Sets up a scratch folder, the X platform and the
# sanitizers, and gives fail and wait_for; $pid is the running program, if any.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb
# The help viewer indexes its files in the user's cache.
export XDG_CACHE_HOME="$work/cache"
# Leaks at exit belong to the platform libraries; anything else ends the run.
export ASAN_OPTIONS=detect_leaks=0:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

pid=
fail() {
    echo "$1" >&2
    [ -z "$pid" ] || kill "$pid" 2>/dev/null
    [ ! -s "$work/stderr" ] || cat "$work/stderr" >&2
    exit 1
}
# Prints the first window whose name matches. A search gives up when a window
# goes away while it looks, as the intro's does when the main window comes, so
# it is asked again until it answers.
wait_for() {
    i=0
    while :; do
        found=$(xdotool search --name "$1" 2>/dev/null | head -1)
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
        i=$((i + 1))
        [ $i -lt 300 ] || return 1
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.2
    done
}
# A left click at a point of the screen, and a moment for the program to answer.
click() {
    xdotool mousemove "$1" "$2"
    sleep 0.1
    xdotool click 1
    sleep 0.4
}

# Starts Kinetra from the program folder and waits for its main window: $main, and
# its place in X, Y, WIDTH and HEIGHT.
start_kinetra() {
    "$appdir/Kinetra" 2>"$work/stderr" &
    pid=$!
    main=$(wait_for "^Motionix\$") || fail "Kinetra did not reach its main window"
    eval "$(xdotool getwindowgeometry --shell "$main")"
    sleep 0.5
}

# The menu bar takes Alt only while the main window has the keyboard; a click
# on the middle of the bar, where no menu and no view's buttons are, gives it that.
menu_key() {
    xdotool windowfocus --sync "$main" 2>/dev/null
    xdotool mousemove $((X + WIDTH / 2)) $((Y + 8)) click 1
    sleep 0.3
    xdotool key alt
    sleep 0.3
    xdotool key "$@"
    sleep 1
}
