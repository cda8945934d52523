// The helpmate search, timed:
// - every built-in problem at its full depth (the H#6 of problem 7 at
//   twelve plies), pruned as before the goal-directed bounds and
//   goal-directed, on one thread and on all cores;
// - the proofs that problem 7's position has no helpmate in 4 and in 5;
// - a seeded set of random orthodox helpmates of 3 to 6 moves (bench/solver/
//   random_helpmates.txt), each checked against its answer key;
// - the stipulations beyond the plain helpmate (H#n.5, Ser-H#n, H=n and set
//   play), each solved from the command line's entry point;
// - the three-ply enumeration of the speed test from the start position.
// Problem 9 is solved with the nightrider, as meant. Arguments name the
// mode (0 plain, 1 pruned, 2 goal-directed) and the threads (0: all cores).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "front_end.h"
#include "menus.h"
#include "moves.h"
#include "output.h"
#include "position.h"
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

// Counts the solutions and writes them as the console does.
class LineSink : public SolutionSink {
public:
    void solution(const LineMove* moves, int count) override {
        static const char letters[] = "P  NBRQK";
        for (int ply = 0; ply < count; ++ply) {
            const LineMove& move = moves[ply];
            text_ += letters[move.piece < 0 ? -move.piece : move.piece];
            text_ += square(move.from);
            text_ += move.captured != EMPTY ? 'x' : '-';
            text_ += square(move.target);
            text_ += is_promotion_code(move.to_byte) ? letters[promotion_piece(move.to_byte)] : ' ';
            text_ += ' ';
        }
        text_ += "#\n";
        ++count_;
    }
    const std::string& text() const { return text_; }
    int count() const { return count_; }
    void clear() {
        text_.clear();
        count_ = 0;
    }

private:
    static std::string square(int index) {
        return {static_cast<char>('a' + file_of(index) - 1), static_cast<char>('0' + rank_of(index))};
    }
    std::string text_;
    int count_ = 0;
};

void report(benchmark::State& state, const SearchReport& last, std::uint64_t total_moves) {
    state.counters["moves"] = static_cast<double>(last.moves_searched);
    state.counters["solutions"] = static_cast<double>(last.solutions);
    state.counters["threads"] = static_cast<double>(last.threads);
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(total_moves), benchmark::Counter::kIsRate);
}

SearchReport solve_repeatedly(benchmark::State& state, Problem& problem) {
    SearchReport last;
    std::uint64_t total_moves = 0;
    LineSink sink;
    for (auto _ : state) {
        sink.clear();
        last = solve_problem(problem, sink);
        total_moves += last.moves_searched;
    }
    report(state, last, total_moves);
    return last;
}

Problem problem_of(int plies, int mode, int threads) {
    Problem problem;
    problem.position = &problem_state;
    problem.plies = plies;
    problem.mode = static_cast<SearchMode>(mode);
    problem.threads = threads;
    return problem;
}

void set_up_built_in(char key) {
    output_to(null_output());
    reset_solver_state();
    load_built_in_problem(*find_built_in_problem(key));
    if (key == '9') switch_knight_and_nightrider();
}

// Arguments: the problem's key, the mode, the threads.
void BM_built_in_problem(benchmark::State& state) {
    const char key = static_cast<char>(state.range(0));
    set_up_built_in(key);
    Problem problem = problem_of(full_depth(key), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    solve_repeatedly(state, problem);
}
BENCHMARK(BM_built_in_problem)
    ->ArgNames({"problem", "mode", "threads"})
    ->ArgsProduct({{'2', '3', '4', '5', '6', '8', '9'}, {1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_built_in_problem)
    ->ArgNames({"problem", "mode", "threads"})
    ->ArgsProduct({{'2', '3', '4', '5', '6', '8', '9'}, {0}, {1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_built_in_problem)
    ->ArgNames({"problem", "mode", "threads"})
    ->ArgsProduct({{'7'}, {2}, {1, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_built_in_problem)
    ->ArgNames({"problem", "mode", "threads"})
    ->Args({'7', 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Problem 7's position has no helpmate in 4 or 5 (8 or 10 plies).
void BM_built_in_seven_without_solution(benchmark::State& state) {
    set_up_built_in('7');
    Problem problem = problem_of(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                 static_cast<int>(state.range(2)));
    solve_repeatedly(state, problem);
}
BENCHMARK(BM_built_in_seven_without_solution)
    ->ArgNames({"plies", "mode", "threads"})
    ->ArgsProduct({{8, 10}, {1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// ---- the random set ----

struct KeyedProblem {
    std::string position;
    int moves;
    std::string solutions;  // the answer key: every solution line, in order
};

// The set file: "problem POSITION MOVES", then a "solution LINE" for each
// solution of the answer key, then "end". Lines starting with '#' are notes.
std::vector<KeyedProblem> read_random_set() {
    std::vector<KeyedProblem> problems;
    std::ifstream file(MARVELON_RANDOM_SET);
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("problem ", 0) == 0) {
            std::istringstream words(line.substr(8));
            KeyedProblem problem;
            words >> problem.position >> problem.moves;
            problems.push_back(problem);
        } else if (line.rfind("solution ", 0) == 0 && !problems.empty()) {
            problems.back().solutions += line.substr(9) + "\n";
        }
    }
    return problems;
}

void BM_random_helpmate(benchmark::State& state, const KeyedProblem& keyed, int mode, int threads) {
    output_to(null_output());
    reset_solver_state();
    if (read_position(problem_state, keyed.position.c_str()) != PositionError::NONE) {
        state.SkipWithError("position refused");
        return;
    }
    Problem problem = problem_of(2 * keyed.moves, mode, threads);
    LineSink sink;
    SearchReport last;
    std::uint64_t total_moves = 0;
    for (auto _ : state) {
        sink.clear();
        last = solve_problem(problem, sink);
        total_moves += last.moves_searched;
    }
    report(state, last, total_moves);
    if (sink.text() != keyed.solutions) state.SkipWithError("solutions differ from the answer key");
}

// One benchmark per problem of the set, goal-directed on one thread and on
// all cores.
void register_random_set() {
    static const std::vector<KeyedProblem> problems = read_random_set();
    for (std::size_t i = 0; i < problems.size(); ++i) {
        for (const int threads : {1, 0}) {
            const std::string name = "BM_random_helpmate/" + std::to_string(i) + "/h#" + std::to_string(problems[i].moves) +
                                     "/threads:" + std::to_string(threads) + "/" + problems[i].position;
            benchmark::RegisterBenchmark(name.c_str(), BM_random_helpmate, problems[i], 2, threads)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
        }
    }
}

// ---- the other stipulations ----

struct StipulatedProblem {
    const char* position;  // the board alone: the stipulation says who begins
    const char* stipulation;
    bool set_play;
};

// White begins with a promotion to come; Black makes seven moves in a row;
// a helpstalemate without the mating side's riders to prune by; the set
// play of a helpmate in three (White begins, one half-move shorter) before
// its own play.
constexpr StipulatedProblem STIPULATED_PROBLEMS[] = {
    {"8/4P3/8/p3k3/8/5P2/1K6/8", "h#3.5", false},
    {"8/2pN3p/p7/kP5R/8/1K6/8/8", "ser-h#7", false},
    {"8/4P3/8/p3k3/8/5P2/1K6/8", "h=3", false},
    {"8/8/8/8/8/1B2KN1k/8/8", "h#3", true},
};

// Arguments: the problem's index in the table, the threads (0: all cores).
void BM_other_stipulation(benchmark::State& state) {
    const StipulatedProblem& problem = STIPULATED_PROBLEMS[state.range(0)];
    output_to(null_output());
    reset_solver_state();
    FrontEndOptions options;
    options.set_play = problem.set_play;
    options.search.threads = static_cast<int>(state.range(1));
    int status = BAD_INPUT;
    for (auto _ : state) status = solve_given_problem(problem.position, problem.stipulation, options);
    if (status == BAD_INPUT) state.SkipWithError("problem refused");
    state.SetLabel(std::string(problem.stipulation) + (problem.set_play ? " with set play" : ""));
}
BENCHMARK(BM_other_stipulation)
    ->ArgNames({"problem", "threads"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}})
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
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(total_moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_three_plies_from_start_position)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    register_random_set();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
