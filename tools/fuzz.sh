#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (in build-fuzz/, apart
# from the gcc builds) and runs each target for SECONDS (default 60), JOBS
# (default 2) at a time.  Each run starts from the seeds kept in
# fuzz/corpus/TARGET and adds what it finds to build-fuzz/corpus/TARGET;
# a crash or sanitizer report leaves its input in build-fuzz/artifacts/ and
# fails the run.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
jobs=${JOBS:-2}
cxx=${FUZZ_CXX:-clang++}
build=build-fuzz

if ! command -v "$cxx" >/dev/null; then
    echo "fuzz: $cxx not found"
    exit 1
fi
mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKORVANE_FUZZ=ON -DKORVANE_BENCH=OFF >"$build/configure.log" 2>&1 || {
    cat "$build/configure.log"
    exit 1
}
cmake --build "$build" -j"$jobs" --target fuzz_targets || exit 1

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

# One target's run; its exit status goes to build-fuzz/logs/TARGET.status.
run_target() {
    local target=$1
    local work="$build/corpus/$target"
    mkdir -p "$work" "fuzz/corpus/$target"
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" "$work" "fuzz/corpus/$target" >"$build/logs/$target.log" 2>&1
    echo $? >"$build/logs/$target.status"
}

# Runs the targets JOBS at a time (each is one process on one core), so
# the whole takes SECONDS times the targets divided by JOBS.
mkdir -p "$build/artifacts" "$build/logs"
running=0
for target in "${targets[@]}"; do
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

passed=0
failed=0
for target in "${targets[@]}"; do
    log="$build/logs/$target.log"
    status=$(cat "$build/logs/$target.status" 2>/dev/null || echo 1)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    if [ "$status" -eq 0 ]; then
        echo "fuzz: $target: ${runs:-?} inputs in ${seconds} s (${speed:-?}/s), no finding"
        passed=$((passed + 1))
    else
        echo "fuzz: $target FAILED (status $status); the end of $log:"
        tail -n 40 "$log"
        failed=$((failed + 1))
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
