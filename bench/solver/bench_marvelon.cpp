// Moves searched per second by the helpmate enumeration on the built-in
// problems at their own depths (problem 9 with the nightrider), and by the
// three-ply enumeration of the speed test from the start position.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "menus.h"
#include "moves.h"
#include "output.h"
#include "search.h"
#include "startup.h"

namespace {

using namespace marvelon;

std::FILE* null_output() {
    static std::FILE* sink = std::fopen("/dev/null", "w");
    return sink;
}

void set_up_problem(char key) {
    output_to(null_output());
    reset_solver_state();
    const BuiltInProblem* problem = find_built_in_problem(key);
    load_built_in_problem(*problem);
    if (key == '9') switch_knight_and_nightrider();
}

void report_speed(benchmark::State& state, std::uint64_t total_moves) {
    state.counters["moves"] = static_cast<double>(moves_searched);
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(total_moves), benchmark::Counter::kIsRate);
}

void BM_built_in_problem(benchmark::State& state) {
    const char key = static_cast<char>(state.range(0));
    set_up_problem(key);
    const int depth = find_built_in_problem(key)->depth;
    std::uint64_t total_moves = 0;
    for (auto _ : state) {
        search(depth);
        total_moves += moves_searched;
        solutions_found = 0;
    }
    report_speed(state, total_moves);
}
BENCHMARK(BM_built_in_problem)->Arg('3')->Arg('4')->Arg('5')->Arg('6')->Arg('8')->Arg('9')
    ->Unit(benchmark::kMillisecond);

void BM_three_plies_from_start_position(benchmark::State& state) {
    output_to(null_output());
    reset_solver_state();
    std::uint64_t total_moves = 0;
    for (auto _ : state) {
        moves_searched = 0;
        enumerate_lines(3);
        total_moves += moves_searched;
    }
    report_speed(state, total_moves);
}
BENCHMARK(BM_three_plies_from_start_position)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
