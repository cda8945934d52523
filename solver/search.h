// Helpmate search: the walk over all lines of a given length (plain,
// pruned or goal-directed, on one thread or several), its entry point for
// one problem with a sink that receives the solutions in order, and the
// menu commands built on it (the solve over a range of depths and its
// reports).
#pragma once

#include <cstdint>

#include "conditions.h"
#include "memory.h"
#include "position.h"

namespace marvelon {

// How the lines are walked.
enum class SearchMode {
    EXHAUSTIVE,     // every line of the length, for checking (always one thread)
    PRUNED,         // leaves out what the last plies' filters and the memory show to hold no solution
    GOAL_DIRECTED,  // also leaves out positions from which no mating picture can be reached in time
};

// The choices of the command line, kept for the whole run.
struct SearchOptions {
    SearchMode mode = SearchMode::GOAL_DIRECTED;
    int threads = 0;  // 0: one per processor core
    int memory_megabytes = DEFAULT_MEMORY_MEGABYTES;
};
extern SearchOptions search_options;

// The number of threads `threads` stands for (0: one per core).
int threads_to_use(int threads);

// One problem to solve: the position (ply 0 set up, with its knight switch),
// how many plies, how they are played (the goal-directed bounds know only
// mates), the conditions, and how to search.
struct Problem {
    const SearchState* position = nullptr;
    int plies = 0;
    PlayRules rules;
    MateConditions conditions;
    Tracker mating_tracker{NO_SQUARE, 99};
    Tracker mated_tracker{NO_SQUARE, 99};
    SearchMode mode = SearchMode::GOAL_DIRECTED;
    int threads = 1;
    int memory_megabytes = DEFAULT_MEMORY_MEGABYTES;
    // The search ends after this many solutions (the first ones in the
    // plain order); 0: it finds them all.
    int solution_limit = 0;
};

// One move of a line as it is printed: the piece that moved (the pawn for
// a promotion), its square, the to-byte of the move list (a promotion code
// for a promotion), the square it went to, what stood there (0 for an
// en-passant capture) and whether it checked (known once it is made).
struct LineMove {
    int piece;
    int from;
    int to_byte;
    int target;
    int captured;
    bool gives_check;
};

// Receives what a search finds, in the order of the plain enumeration.
class SolutionSink {
public:
    virtual ~SolutionSink() = default;
    // A move of the problem position is about to be tried (number 1..count,
    // in list order) and no solution has been found yet; moves_so_far:
    // the moves made until now (on several threads, a figure of the moment).
    virtual void root_move(const LineMove& move, int number, int count, std::uint64_t moves_so_far);
    // A solution: its moves from the problem position to the mate.
    virtual void solution(const LineMove* moves, int count) = 0;
    // A remark on how the problem is searched (one line).
    virtual void note(const char* text);
};

// What a search reports at its end.
struct SearchReport {
    int solutions = 0;
    std::uint64_t moves_searched = 0;  // every move made, on all threads
    int largest_move_count = 0;        // the longest move list met
    bool goal_directed = false;        // the goal-directed bounds were used
    int threads = 1;                   // threads that walked the tree
};

// Solves the problem and hands every solution to the sink in the order of
// the plain enumeration (with any number of threads). Leaves the problem's
// position untouched.
SearchReport solve_problem(const Problem& problem, SolutionSink& sink);

// ---- the menu commands ----

// Solutions found in the current solve, over all its depths.
extern int solutions_found;
// Solutions printed on the current page (a page holds ten).
extern int solutions_on_page;
// Hundredths of a second the current search waited at page breaks.
extern long waiting_hundredths;

// Prints every helpmate of exactly `depth` plies (1 to MAX_DEPTH) from the
// dialogue's position that meets the problem conditions, then the number of
// moves searched and the speed. Leaves the position as it found it.
void search(int depth);

// The "Solve helpmate" command: searches the depths from the first to the
// last by the step, stopping after the first depth that has solutions.
void solve();

// Makes and takes back every line of `depth` plies from ply 0 of the
// dialogue's position with no problem conditions (a rejected move is not
// followed further); counts them in its moves searched.
void enumerate_lines(int depth);

// Prints the moves searched, the seconds since `start` (hundredths) less the
// `waited` hundredths spent waiting for the reader, and the moves per second.
void print_search_speed(std::uint64_t moves, long start, long waited);

}  // namespace marvelon
