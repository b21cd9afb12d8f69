#!/usr/bin/env bash
# The linked chart's time from the motor window's Options > Prop - Motor to its curves on screen,
# under a virtual X server with a window manager: runs tools/linked-chart-time for the momentum
# model and the classic one and prints every run and the medians.
#
#   scripts/linked-chart-time.sh [-n RUNS] [-d DISPLAY] [-b BUILD_DIR]
#
# Needs Xvfb and openbox; a display number of its own (default :25).
set -euo pipefail
source "$(dirname "$0")/virtual-display.sh"

runs=11
display=:25
build=build
measuring_options "$@"
tool=$build/tools/linked-chart-time
[[ -x $tool ]] || { echo "$0: $tool is not built" >&2; exit 1; }

measuring_session "$display"

for model in momentum classic; do
    "$tool" "$runs" "$model"
done
