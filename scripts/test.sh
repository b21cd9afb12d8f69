#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest but the monkey's long run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
# The monkey's long run (label monkey-long) is run on purpose: ctest -L monkey-long
ctest --output-on-failure --parallel "$(nproc)" --label-exclude monkey-long
