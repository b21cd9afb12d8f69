#!/usr/bin/env bash
# Starts the program many times under a virtual X server with a real window manager (Xvfb and
# openbox) and checks where the frames of the main window and the motor window land: the whole
# frame, title bar included, must be at its place every time. A window manager frames a window a
# moment after the program shows it, so a placement that depends on the timing goes wrong only
# now and then; hence the many launches.
#
#   scripts/check-placement.sh [-n LAUNCHES] [-d :DISPLAY] [-p PROGRAM]
#
# Defaults: 50 launches, the first free display from :90, build/src/skyvane (built first when
# missing). With -d naming a display where an X server already runs, that server and its window
# manager are used as they are. Installs what is missing (Xvfb, openbox, xdotool, x11-utils) the
# way scripts/install-deps.sh does. Prints each launch's frames and a verdict; the exit status is
# 0 only when every frame was at its place.
set -euo pipefail
cd "$(dirname "$0")/.."

launches=50
display=""
program=build/src/skyvane
while getopts "n:d:p:h" option; do
    case "$option" in
    n) launches="$OPTARG" ;;
    d) display="$OPTARG" ;;
    p) program="$OPTARG" ;;
    *)
        awk 'NR > 1 && /^#/ {sub(/^# ?/, ""); print; next} NR > 1 {exit}' "$0"
        exit 2
        ;;
    esac
done
scripts/install-deps.sh openbox xdotool x11-utils
[[ -x "$program" || "$program" != build/src/skyvane ]] || scripts/build.sh
[[ -x "$program" ]] || { echo "check-placement: no program at $program" >&2; exit 2; }

if [[ -z "$display" ]]; then
    for n in $(seq 90 140); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { display=":$n"; break; }
    done
fi
export DISPLAY="$display"

# The frames' places, as the windows ask for them: left and top of the outer frame.
main_place="2 6"
motor_place="2 340"

xvfb_pid="" openbox_pid="" program_pid=""
stop() {
    for pid in $program_pid $openbox_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap stop EXIT

if ! xdpyinfo >/dev/null 2>&1; then
    source scripts/virtual-display.sh
    start_virtual_display "$DISPLAY" || { echo "$0: no X server on $DISPLAY" >&2; exit 1; }
    xvfb_pid=$VD_XVFB openbox_pid=$VD_WM
fi

# The shown window of a title (a hidden one of the same title may exist too), waited for.
window_of() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [[ -n "$id" ]] && break
        sleep 0.05
    done
    echo "$id"
}

# "left top" of a window's outer frame: its client's absolute place less its place in the frame.
frame_of() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X/ {ax = $NF} /Absolute upper-left Y/ {ay = $NF}
        /Relative upper-left X/ {rx = $NF} /Relative upper-left Y/ {ry = $NF}
        END {print ax - rx, ay - ry}'
}

# The frame once it has stopped moving (at least a second after showing).
settled_frame_of() {
    local last now
    sleep 1
    last=$(frame_of "$1")
    for _ in $(seq 20); do
        sleep 0.25
        now=$(frame_of "$1")
        [[ "$now" == "$last" ]] && break
        last="$now"
    done
    echo "$last"
}

bad=0
for launch in $(seq "$launches"); do
    "$program" >/dev/null 2>&1 &
    program_pid=$!
    main=$(window_of '^Skyvane$')
    main_frame=$(settled_frame_of "$main")
    # Options > Electrics: the menu bar's second title, its second item.
    xdotool mousemove --window "$main" 68 8 click 1
    sleep 0.3
    xdotool key Down Down Return
    motor=$(window_of '^Electric Motor$')
    motor_frame="none none"
    [[ -n "$motor" ]] && motor_frame=$(settled_frame_of "$motor")
    verdict=ok
    if [[ "$main_frame" != "$main_place" || "$motor_frame" != "$motor_place" ]]; then
        verdict=MISPLACED
        bad=$((bad + 1))
    fi
    read -r main_left main_top <<<"$main_frame"
    read -r motor_left motor_top <<<"$motor_frame"
    printf 'launch %2d: main frame left %s top %s, motor frame left %s top %s  %s\n' "$launch" \
        "$main_left" "$main_top" "$motor_left" "$motor_top" "$verdict"
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
done

if ((bad == 0)); then
    echo "verdict: all $launches launches put both frames at their places (main $main_place, motor $motor_place)"
else
    echo "verdict: $bad of $launches launches misplaced a frame (main belongs at $main_place, motor at $motor_place)"
    exit 1
fi
