#!/usr/bin/env bash
# Drags the launcher by its background under a real window manager (openbox)
# with xdotool: the window moves with the drag, and stops following the
# mouse once the button is released. Runs inside the private test network
# (the program may open the protocol's sockets) on a virtual display of its
# own, whose number the X server picks (no race with other displays).
# Usage: drag-under-wm.sh PROGRAM    Exit 77 = skipped (a tool is missing).
set -u
PROGRAM=$1
for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
    rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT

# Waits until COMMAND prints something (at most ~20 s), and prints it.
wait_for() {
    local out i
    for i in $(seq 200); do
        out=$("$@" 2>/dev/null) && [ -n "$out" ] && { echo "$out"; return 0; }
        sleep 0.1
    done
    return 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$XDG_RUNTIME_DIR/display" 2>/dev/null &
pids+=($!)
display=$(wait_for cat "$XDG_RUNTIME_DIR/display") || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$display"
# openbox runs the --startup command once it manages the screen.
openbox --sm-disable --startup "touch $XDG_RUNTIME_DIR/wm-ready" >/dev/null 2>&1 & pids+=($!)
wait_for ls "$XDG_RUNTIME_DIR/wm-ready" >/dev/null || { echo "FAIL: openbox did not start"; exit 1; }
"$PROGRAM" & program=$!
pids+=("$program")
win=$(wait_for xdotool search --onlyvisible --name '^KVA-410BRX Setup Wizard$' | head -1)
if [ -z "$win" ]; then
    kill -0 "$program" 2>/dev/null && state="running" || { wait "$program"; state="ended with $?"; }
    echo "FAIL: no launcher window; the program is $state; windows: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
    exit 1
fi
# "X Y" of the window.
position() { xdotool getwindowgeometry --shell "$win" | awk -F= '/^X=/ {x = $2} /^Y=/ {y = $2} END {print x, y}'; }
# Prints something once the window has left `$1`.
moved_from() { [ "$(position)" != "$1" ] && echo moved; }
# Prints the position once it has held still for half a second (~20 s at most).
settled_position() {
    local last now same=0 i
    last=$(position)
    for i in $(seq 200); do
        sleep 0.1
        now=$(position)
        if [ "$now" = "$last" ]; then
            same=$((same + 1))
            [ $same -ge 5 ] && { echo "$now"; return 0; }
        else
            same=0
            last=$now
        fi
    done
    return 1
}
read -r x0 y0 <<<"$(position)"

# Press on the background left of the buttons, drag down and right by
# (60, 40), release. The window manager takes over after the first step, so
# the window moves by a little less than the whole drag.
xdotool mousemove $((x0 + 80)) $((y0 + 200))
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove $((x0 + 80 + 10 * step)) $((y0 + 200 + 20 * step / 3))
done
xdotool mouseup 1
wait_for moved_from "$x0 $y0" >/dev/null || { echo "FAIL: the drag did not move the window from $x0,$y0"; exit 1; }
# The window manager may move it in several steps: where it comes to rest.
after_drag=$(settled_position) || { echo "FAIL: the window did not come to rest after the drag"; exit 1; }
read -r x1 y1 <<<"$after_drag"
echo "start $x0,$y0  after the drag $x1,$y1"
[ $((x1 - x0)) -ge 40 ] && [ $((x1 - x0)) -le 60 ] && [ $((y1 - y0)) -ge 25 ] && [ $((y1 - y0)) -le 40 ] \
    || { echo "FAIL: the drag did not move the window by about (60, 40)"; exit 1; }
# The mouse goes on without the button: the window must stay, also a while
# later (a window that follows late moves after the mouse has stopped).
for step in 1 2 3 4 5; do
    xdotool mousemove $((x0 + 140 + 20 * step)) $((y0 + 240 + 20 * step))
done
for i in $(seq 20); do
    sleep 0.1
    now=$(position)
    [ "$now" = "$x1 $y1" ] || { echo "FAIL: the window followed the mouse after the release: now at ${now/ /,}"; exit 1; }
done
echo "PASS"
