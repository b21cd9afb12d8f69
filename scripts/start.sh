#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program (the desktop windows).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/src/skyvane "$@" # without a display it says how to run it under Xvfb
