// The search's own lines on the console: the score text, the current line of
// the screen trace (the moves from the root to the current ply and the
// value there) and the ruler under an analysis line.
#pragma once

#include <cstdint>

namespace korvane {

extern int32_t line_style;     // 1: current lines start with the node count and are numbered
extern int8_t analysis_line;   // 1: a current line is followed by the ruler and the reference text
extern int8_t line_counter;    // style 1: lines printed, 1..10 (every tenth line in full)

// " mate in N" for values beyond the mate range (either sign), else " score: v".
void print_score(int32_t value);
// "\n" and a column ruler of 50 digits.
void print_ruler();

// Program-start state of the line output.
void reset_line_state();

}  // namespace korvane
