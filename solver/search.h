// Helpmate search: the depth-first enumeration of all lines of a given
// length, the solve command over a range of depths, and their reports.
#pragma once

namespace marvelon {

// Solutions found in the current solve, over all its depths.
extern int solutions_found;
// Solutions printed on the current page (a page holds ten).
extern int solutions_on_page;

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

// Prints the moves searched, the seconds since `start` (hundredths) and the
// moves per second.
void print_search_speed(long start);

}  // namespace marvelon
