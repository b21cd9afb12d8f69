#!/usr/bin/env bash
# The linked chart's time from the motor window's Options > Prop - Motor to its curves on screen,
# under a virtual X server with a window manager: runs tools/linked-chart-time for the momentum
# model and the classic one and prints every run and the medians.
#
#   scripts/linked-chart-time.sh [-n RUNS] [-d DISPLAY] [-b BUILD_DIR]
#
# Needs Xvfb and openbox; a display number of its own (default :25).
set -euo pipefail

runs=11
display=:25
build=build
while getopts "n:d:b:" opt; do
    case $opt in
    n) runs=$OPTARG ;;
    d) display=$OPTARG ;;
    b) build=$OPTARG ;;
    *) echo "usage: $0 [-n RUNS] [-d DISPLAY] [-b BUILD_DIR]" >&2; exit 2 ;;
    esac
done
tool=$build/tools/linked-chart-time
[[ -x $tool ]] || { echo "$0: $tool is not built" >&2; exit 1; }

export DISPLAY=$display
unset QT_QPA_PLATFORM
# A fresh settings store: the model chosen here is not left behind for the program.
home=$(mktemp -d)
export XDG_CONFIG_HOME=$home/config HOME=$home

xvfb= wm=
cleanup() {
    [[ -n $wm ]] && kill "$wm" 2>/dev/null
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT
source "$(dirname "$0")/virtual-display.sh"
start_virtual_display "$display" || { echo "$0: no X server on $display" >&2; exit 1; }
xvfb=$VD_XVFB wm=$VD_WM

for model in momentum classic; do
    "$tool" "$runs" "$model"
done
