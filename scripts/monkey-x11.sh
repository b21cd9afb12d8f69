#!/usr/bin/env bash
# The monkey on the real program: skyvane under Xvfb and openbox, driven by xdotool with seeded
# random clicks, double-clicks, menu clicks, typing (digits, letters, '-', '.', 'e') and keys
# (Tab, Return, Space, arrows, Escape, F1, ...) over whatever windows it shows, the desktop's own
# file, print and message dialogs included. It fails on a crash or a sanitizer's report (the
# program gone), and on a hang (its main thread not back in its event loop within --hang
# seconds); it prints the seed and the last events, the program's own output and a screenshot.
#
#   scripts/monkey-x11.sh [--seed N] [--events N] [--display :N] [--hang SECONDS]
#                         [--program PATH]
#   scripts/monkey-x11.sh --seed 7 --events 3000 --program build-asan/src/skyvane
#
# Everything the program writes stays in a folder of its own under /tmp (its home, settings and
# files). Started as root, the script runs the program as the user nobody, so that no click in a
# file dialog can write anywhere else; started as another user, run it in a throwaway account.
set -uo pipefail
cd "$(dirname "$0")/.."

seed=1
events=2000
display=:57
hang=5
program=build/src/skyvane
while [ $# -gt 0 ]; do
    case "$1" in
    --seed) seed=$2; shift 2 ;;
    --events) events=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --hang) hang=$2; shift 2 ;;
    --program) program=$2; shift 2 ;;
    *) echo "usage: $0 [--seed N] [--events N] [--display :N] [--hang SECONDS] [--program PATH]" >&2
       exit 2 ;;
    esac
done
for tool in Xvfb openbox xdotool xwininfo xprop import; do
    command -v "$tool" > /dev/null || { echo "monkey-x11: $tool is missing" >&2; exit 2; }
done
[ -x "$program" ] || { echo "monkey-x11: no program at $program (build it first)" >&2; exit 2; }
program=$(realpath "$program")

work=$(mktemp -d /tmp/skyvane-monkey-x11.XXXXXX)
mkdir -p "$work/home" "$work/files/folder" "$work/run"
cp fuzz/corpus/files/startup.pd fuzz/corpus/files/startup.md fuzz/corpus/files/startup.bd \
    "$work/files/"
head -c 54 /dev/zero > "$work/files/zeros.md"
mkfifo "$work/files/pipe.md"
chmod 700 "$work/run"
# A sanitized program reports leaks as it ends; the desktop's D-Bus library keeps a buffer of its
# own to the end, which is none of the program's.
echo "leak:libdbus-1.so" > "$work/leaks.supp"
as_user=()
if [ "$(id -u)" = 0 ]; then
    chown -R nobody: "$work"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
export DISPLAY=$display

pid= wm= xvfb=
finish() {
    for p in $pid $wm $xvfb; do kill "$p" 2> /dev/null; done
}
trap finish EXIT
trap 'exit 130' INT TERM HUP PIPE # ending by a signal runs finish too

source "$(dirname "$0")/virtual-display.sh"
if ! start_virtual_display "$display" "$work"; then
    echo "monkey-x11: no X server on $display (is the display in use? see $work/xvfb.log)" >&2
    exit 2
fi
xvfb=$VD_XVFB wm=$VD_WM

start_program() {
    (cd "$work/files" && exec env -i PATH=/usr/bin:/bin DISPLAY="$display" HOME="$work/home" \
        XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" \
        LSAN_OPTIONS="suppressions=$work/leaks.supp:print_suppressions=0" \
        "${as_user[@]}" "$program" >> "$work/program.log" 2>&1) &
    pid=$!
    for _ in $(seq 100); do
        [ -n "$(xdotool search --onlyvisible --pid "$pid" --name . 2> /dev/null)" ] && return
        sleep 0.1
    done
    fail "the program showed no window within 10 s"
}

# The last events, kept to print with a failure.
declare -a last=()
note() {
    echo "#$n $*" >> "$work/events.log"
    last+=("#$n $*")
    [ ${#last[@]} -gt 24 ] && last=("${last[@]:1}")
}

fail() {
    echo "monkey-x11: FAILED: $*"
    echo "monkey-x11: seed $seed, at event $n"
    echo "monkey-x11: the last events:"
    printf '  %s\n' "${last[@]}"
    echo "monkey-x11: the program's output ($work/program.log), its end:"
    tail -n 40 "$work/program.log" | sed 's/^/  /'
    import -window root "$work/failed.png" 2> /dev/null && echo "monkey-x11: screenshot $work/failed.png"
    echo "monkey-x11: to replay: $0 --seed $seed --events $n --program $program"
    exit 1
}

# Random numbers from the seed; r is set in this shell, never in a subshell, so that the same
# seed gives the same choices.
RANDOM=$seed
roll() { r=$((RANDOM % $1)); }

# The program is waiting for events when its main thread sits in poll (7) or ppoll (271): a
# handler that runs, or a read that waits, keeps it away from there. A person has patience for a
# second, then presses Escape once, which a long command with progress takes as a cancel.
longest=0 longest_at=0 escapes=0
responsive() {
    local waited=0 call
    sleep 0.03
    while :; do
        [ -e "/proc/$pid" ] || return 0 # gone: the caller sees it
        read -r call _ < "/proc/$pid/syscall" 2> /dev/null
        case "$call" in 7 | 271) break ;; esac
        [ $waited -ge $((hang * 20)) ] && return 1
        if [ $waited -eq 20 ]; then
            note "Escape after a second"
            xdotool key Escape
            escapes=$((escapes + 1))
        fi
        sleep 0.05
        waited=$((waited + 1))
    done
    [ $((waited * 50)) -gt $longest ] && longest=$((waited * 50)) longest_at=$n
    return 0
}

# Where the window's inside is on the screen (X, Y, WIDTH, HEIGHT; xdotool's own geometry counts
# the frame twice), and its title; false when it is gone.
look_at() {
    read -r X Y WIDTH HEIGHT < <(xwininfo -id "$1" 2> /dev/null | awk '
        /Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print x + 0, y + 0, w + 0, h + 0}')
    name=$(xdotool getwindowname "$1" 2> /dev/null)
    [ "$WIDTH" -gt 0 ] && [ "$HEIGHT" -gt 0 ]
}

keys=(Tab shift+Tab Return space Up Down Left Right Escape BackSpace Delete Home End F1 ctrl+a)
chars=(0 1 2 3 4 5 6 7 8 9 0 1 2 5 9 - . e E a b x z)
restarts=0
unseen=0
started=$(date +%s)
start_program
for ((n = 1; n <= events; n++)); do
    if ! kill -0 "$pid" 2> /dev/null; then
        wait "$pid"
        status=$?
        [ $status -ne 0 ] && fail "the program ended with status $status (a crash or a report)"
        note "the program was ended from its menu; started again"
        restarts=$((restarts + 1))
        start_program
    fi
    mapfile -t windows < <(xdotool search --onlyvisible --pid "$pid" --name . 2> /dev/null | sort -n)
    if [ ${#windows[@]} -eq 0 ]; then # between two windows, or none left at all
        unseen=$((unseen + 1))
        [ $unseen -ge 100 ] && fail "no window of the program shown for 10 s"
        sleep 0.1
        n=$((n - 1))
        continue
    fi
    unseen=0
    roll ${#windows[@]}
    w=${windows[$r]}
    look_at "$w" || continue
    roll "$WIDTH"; x=$((X + r))
    roll "$HEIGHT"; y=$((Y + r))
    roll 100
    if [ $r -lt 45 ]; then
        note "click at $x,$y in \"$name\""
        xdotool mousemove "$x" "$y" click 1
    elif [ $r -lt 50 ]; then
        note "double-click at $x,$y in \"$name\""
        xdotool mousemove "$x" "$y" click --repeat 2 --delay 60 1
    elif [ $r -lt 52 ]; then
        note "right click at $x,$y in \"$name\""
        xdotool mousemove "$x" "$y" click 3
    elif [ $r -lt 60 ]; then
        # A menu of the window's menu bar, then a place in the menu that drops down; half of
        # them in the main window (the first made), whose menus open the others.
        roll 2
        if [ $r = 0 ] && [ "$w" != "${windows[0]}" ]; then
            w=${windows[0]}
            look_at "$w" || continue
        fi
        roll 150; x=$((X + r)); y=$((Y + 10))
        roll 190; y2=$((y + 18 + r))
        note "menu bar at $x,$y of \"$name\", then the item at $x,$y2"
        xdotool mousemove "$x" "$y" click 1 sleep 0.15 mousemove "$x" "$y2" click 1
    elif [ $r -lt 80 ]; then
        roll 5
        text= previous=
        for ((i = 0; i <= r; i++)); do
            roll ${#chars[@]}
            c=${chars[$r]}
            # Never "..": a name typed into a file dialog stays in the program's own folder.
            [ "$c" = . ] && [ "$previous" = . ] && c=5
            text+=$c previous=$c
        done
        note "type \"$text\" into \"$name\""
        xdotool windowactivate "$w" 2> /dev/null
        xdotool type --delay 40 -- "$text"
    elif [ $r -lt 98 ]; then
        roll ${#keys[@]}
        note "key ${keys[$r]} in \"$name\""
        xdotool windowactivate "$w" 2> /dev/null
        xdotool key -- "${keys[$r]}"
    else
        note "activate \"$name\""
        xdotool windowactivate "$w" 2> /dev/null
    fi
    if ! responsive; then
        command -v gdb > /dev/null &&
            gdb -q -batch -p "$pid" -ex 'bt 30' 2> /dev/null | grep '^#' | sed 's/^/  /' > "$work/stuck.txt"
        [ -s "$work/stuck.txt" ] && { echo "monkey-x11: where the program is stuck:"; cat "$work/stuck.txt"; }
        fail "a hang: the program did not come back to its event loop for $hang s"
    fi
done
import -window root "$work/last.png" 2> /dev/null
echo "monkey-x11: seed $seed, $events events in $(($(date +%s) - started)) s, no failure;" \
    "$restarts restarts after File > Exit; events in $work/events.log, last screen $work/last.png"
echo "monkey-x11: the longest time away from the event loop: about $longest ms, after event" \
    "#$longest_at; Escape pressed $escapes times after a second"
