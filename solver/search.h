// Helpmate search: the depth-first enumeration of all lines of a given
// length, the solve command over a range of depths, and their reports.
#pragma once

namespace marvelon {

// Solutions found in the current solve, over all its depths.
extern int solutions_found;
// Solutions printed on the current page (a page holds ten).
extern int solutions_on_page;
// True: the search leaves out what provably holds no solution (the start-up
// choice); false: the plain enumeration of every line, for checking.
extern bool pruning_enabled;
// Hundredths of a second the current search waited at page breaks.
extern long waiting_hundredths;

// Prints every helpmate of exactly `depth` plies (1 to MAX_DEPTH) from the
// position at ply 0 that meets the problem conditions, then the number of
// moves searched and the speed. Leaves the position as it found it.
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
