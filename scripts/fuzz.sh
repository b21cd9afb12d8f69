#!/usr/bin/env bash
# A fuzzing session: builds the libFuzzer targets with clang and the address and undefined-
# behaviour sanitizers into build-fuzz/, then runs one target on its seed corpus.
#   scripts/fuzz.sh TARGET [libFuzzer options]      TARGET: files number_text motor solve
#                                                     geometry measured
#   scripts/fuzz.sh solve -max_total_time=600       ten minutes
#   scripts/fuzz.sh number_text -runs=1000000       a million inputs
#   SKYVANE_FUZZ_QUICK=1 scripts/fuzz.sh solve ...  skips searches that may climb for seconds
# New inputs collect in build-fuzz/corpus/TARGET; a crash, leak or hang is saved as
# build-fuzz/artifacts/TARGET-crash-* (or -timeout-*), which fuzz_replay_TARGET replays.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?"usage: scripts/fuzz.sh TARGET [libFuzzer options]"}
shift
scripts/install-deps.sh clang libclang-rt-14-dev
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DSKYVANE_FUZZ=ON -DSKYVANE_GUI=OFF -DSKYVANE_BENCH=OFF >/dev/null
cmake --build build-fuzz --parallel 2 --target "fuzz_$target"
mkdir -p "build-fuzz/corpus/$target" build-fuzz/artifacts
exec "build-fuzz/fuzz/fuzz_$target" -artifact_prefix="build-fuzz/artifacts/$target-" \
     "$@" "build-fuzz/corpus/$target" "fuzz/corpus/$target"
