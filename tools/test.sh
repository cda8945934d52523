#!/usr/bin/env bash
# Builds everything and runs every test twice: once in the optimised build
# and once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKORVANE_REQUIRE_TEST_LIBRARIES=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE=ON -DKORVANE_BENCH=OFF -DKORVANE_REQUIRE_TEST_LIBRARIES=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

# Every fuzz target for a short while, where clang is at hand.
if command -v clang++ >/dev/null; then
  tools/fuzz.sh "${FUZZ_SECONDS:-20}"
else
  echo "clang++ not found: fuzzing skipped"
fi
