// Helpmate search: the depth-first enumeration of all lines of a given
// length, the solve command over a range of depths, and their reports.
#pragma once

#include <functional>

#include "position.h"

namespace marvelon {

// One move of a solution as the search made it.
struct SolutionMove {
    int piece;     // the man that moved (the pawn for a promotion)
    int from;
    int to_byte;   // the move list's to-byte: target square or promotion code
    int target;    // the square it went to
    int captured;  // what stood there before (EMPTY for an en passant capture)
    bool gives_check;
};

// A solution: its moves from ply 0 on.
struct Solution {
    int length;
    SolutionMove moves[MAX_DEPTH];
};

// Takes each solution in the order the search finds them; returns false to
// end the search there.
using SolutionSink = std::function<bool(const Solution&)>;

// Where the search reports. The dialogue prints each solution in pages of
// ten and a progress line per root move until the first solution; a front
// end can take the solutions itself and do without progress lines.
struct SearchReporting {
    SolutionSink take_solution;  // empty: the dialogue's pages
    bool progress_lines = true;
};
extern SearchReporting search_reporting;

// Solutions found in the current solve, over all its depths.
extern int solutions_found;
// Solutions printed on the current page (a page holds ten).
extern int solutions_on_page;
// True: the search leaves out what provably holds no solution (the start-up
// choice); false: the plain enumeration of every line, for checking.
extern bool pruning_enabled;
// Hundredths of a second the current search waited at page breaks.
extern long waiting_hundredths;

// Finds every line of exactly `depth` plies (1 to MAX_DEPTH) from the
// position at ply 0 that plays by play_rules, reaches their goal and meets
// the problem conditions, and reports each one (search_reporting). Leaves
// the position as it found it.
void run_search(int depth);

// The dialogue's search: run_search, then the number of moves searched and
// the speed.
void search(int depth);

// The "Solve helpmate" command: searches the depths from the first to the
// last by the step, stopping after the first depth that has solutions.
void solve();

// Makes and takes back every line of `depth` plies from ply 0 with no
// problem conditions (a rejected move is not followed further).
void enumerate_lines(int depth);

// Prints the moves searched, the seconds since `start` (hundredths) less the
// `waited` hundredths spent waiting for the reader, and the moves per second.
void print_search_speed(long start, long waited);

}  // namespace marvelon
