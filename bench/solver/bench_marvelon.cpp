// The helpmate search on every built-in problem at its full depth, pruned
// (as the program starts) and plain (--exhaustive), and the three-ply
// enumeration of the speed test from the start position. Problem 9 is
// solved with the nightrider, as meant. Problem 7 (an H#6, twelve plies)
// runs pruned only: the plain enumeration of twelve plies does not finish.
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

// The depth a problem is solved at: its own, the H#6 at twelve plies, the
// start position at the start-up depth of three.
int full_depth(char key) {
    if (key == '7') return 12;
    const int depth = find_built_in_problem(key)->depth;
    return depth != 0 ? depth : 3;
}

void set_up_problem(char key, bool pruned) {
    output_to(null_output());
    reset_solver_state();
    load_built_in_problem(*find_built_in_problem(key));
    if (key == '9') switch_knight_and_nightrider();
    search_options.mode = pruned ? SearchMode::PRUNED : SearchMode::EXHAUSTIVE;
    search_options.threads = 1;
}

void report_speed(benchmark::State& state, std::uint64_t total_moves) {
    state.counters["moves"] = static_cast<double>(problem_state.moves_searched);
    state.counters["solutions"] = static_cast<double>(solutions_found);
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(total_moves), benchmark::Counter::kIsRate);
}

// Arguments: the problem's key, 1 for pruned or 0 for plain.
void BM_built_in_problem(benchmark::State& state) {
    const char key = static_cast<char>(state.range(0));
    set_up_problem(key, state.range(1) != 0);
    const int depth = full_depth(key);
    std::uint64_t total_moves = 0;
    int solutions = 0;
    for (auto _ : state) {
        solutions_found = 0;
        search(depth);
        total_moves += problem_state.moves_searched;
        solutions = solutions_found;
    }
    solutions_found = solutions;
    report_speed(state, total_moves);
}
BENCHMARK(BM_built_in_problem)
    ->ArgNames({"problem", "pruned"})
    ->ArgsProduct({{'2', '3', '4', '5', '6', '8', '9'}, {1, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_built_in_problem)
    ->ArgNames({"problem", "pruned"})
    ->Args({'7', 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_three_plies_from_start_position(benchmark::State& state) {
    output_to(null_output());
    reset_solver_state();
    std::uint64_t total_moves = 0;
    for (auto _ : state) {
        problem_state.moves_searched = 0;
        enumerate_lines(3);
        total_moves += problem_state.moves_searched;
    }
    report_speed(state, total_moves);
}
BENCHMARK(BM_three_plies_from_start_position)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
