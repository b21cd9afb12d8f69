#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest but the monkey's long run
# (label monkey-long, run on purpose: ctest -L monkey-long).
#   scripts/test.sh         the everyday run
#   scripts/test.sh --ci    what CI runs: warnings are errors, and the calculation and the command
#                           line are built a second time with clang into build-clang/, where their
#                           tests run too and every figure of the command line must equal the GCC
#                           build's bit for bit (test program.same-bits)
set -euo pipefail
cd "$(dirname "$0")/.."
ci=false
case "${1:-}" in
  "") ;;
  --ci) ci=true ;;
  *) echo "usage: scripts/test.sh [--ci]" >&2; exit 2 ;;
esac
if ! $ci; then
  scripts/install-deps.sh
  scripts/build.sh
  cd build
  exec ctest --output-on-failure --parallel "$(nproc)" --label-exclude monkey-long
fi

scripts/install-deps.sh clang
scripts/build.sh -DSKYVANE_WERROR=ON
(cd build && ctest --output-on-failure --parallel "$(nproc)" --label-exclude monkey-long)
cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DSKYVANE_GUI=OFF -DSKYVANE_BENCH=OFF -DSKYVANE_WERROR=ON \
      -DSKYVANE_COMPARE_CLI="$PWD/build/src/skyvane-cli" >/dev/null
cmake --build build-clang --parallel "$(nproc)"
cd build-clang
exec ctest --output-on-failure --parallel "$(nproc)"
