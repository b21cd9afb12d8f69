#!/usr/bin/env bash
# Start-up time under a virtual X server with a window manager: starts the program N times and
# polls with xdotool until its main window is visible, does the same for an empty Qt main window
# (tools/bare-window), alternating the two, and prints both medians and their ratio.
#
#   scripts/startup-time.sh [-n RUNS] [-d DISPLAY] [-b BUILD_DIR]
#
# Needs Xvfb, openbox and xdotool; a display number of its own (default :24).
set -euo pipefail
source "$(dirname "$0")/virtual-display.sh"

runs=15
display=:24
build=build
measuring_options "$@"
program=$build/src/skyvane
bare=$build/tools/bare-window
for exe in "$program" "$bare"; do
    [[ -x $exe ]] || { echo "$0: $exe is not built" >&2; exit 1; }
done

measuring_session "$display"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Milliseconds from launching $1 until a visible window named $2 exists.
time_one() {
    local exe=$1 name=$2 start end pid
    start=$(now_ms)
    "$exe" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "$0: $exe ended early" >&2; return 1; }
    done
    end=$(now_ms)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    # Let the window manager forget the window before the next run.
    while xdotool search --name "$name" >/dev/null 2>&1; do sleep 0.02; done
    echo $((end - start))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One warm-up run of each, not counted: the first start reads the libraries from disk.
time_one "$bare" '^Bare Window$' >/dev/null
time_one "$program" '^Skyvane$' >/dev/null
skyvane_ms=()
bare_ms=()
for _ in $(seq "$runs"); do
    bare_ms+=("$(time_one "$bare" '^Bare Window$')")
    skyvane_ms+=("$(time_one "$program" '^Skyvane$')")
done
echo "bare Qt main window (ms): ${bare_ms[*]}"
echo "skyvane main window (ms): ${skyvane_ms[*]}"
bare_median=$(printf '%s\n' "${bare_ms[@]}" | median)
skyvane_median=$(printf '%s\n' "${skyvane_ms[@]}" | median)
echo "median: bare $bare_median ms, skyvane $skyvane_median ms, ratio $(awk -v s="$skyvane_median" -v b="$bare_median" 'BEGIN { printf "%.2f", s / b }')"
