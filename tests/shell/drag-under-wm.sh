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
position() { xdotool getwindowgeometry --shell "$win" | awk -F= '/^[XY]=/ {printf "%s ", $2}'; }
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
wait_for sh -c "xdotool getwindowgeometry --shell $win | grep -qv '^X=$x0\$' && echo moved" >/dev/null
read -r x1 y1 <<<"$(position)"
# The mouse goes on without the button: the window must stay.
for step in 1 2 3 4 5; do
    xdotool mousemove $((x0 + 140 + 20 * step)) $((y0 + 240 + 20 * step))
done
read -r x2 y2 <<<"$(position)"
echo "start $x0,$y0  after the drag $x1,$y1  after moving on $x2,$y2"
[ $((x1 - x0)) -ge 40 ] && [ $((x1 - x0)) -le 60 ] && [ $((y1 - y0)) -ge 25 ] && [ $((y1 - y0)) -le 40 ] \
    || { echo "FAIL: the drag did not move the window by about (60, 40)"; exit 1; }
[ "$x2" -eq "$x1" ] && [ "$y2" -eq "$y1" ] || { echo "FAIL: the window followed the mouse after the release"; exit 1; }
echo "PASS"
