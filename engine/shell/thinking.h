// Thinking output: the score text, the line printed at every new best root
// move, the current line of the console trace and the column ruler.
#pragma once

#include <cstdint>

namespace korvane {

extern int32_t line_style;     // 1: current lines start with the node count and are numbered
extern int8_t analysis_line;   // 1: a current line is followed by the ruler and the reference text
extern int8_t line_counter;    // style 1: lines printed, 1..10 (every tenth line in full)

// " mate in N" for values beyond the mate range (either sign), else " score: v".
void print_score(int32_t value);
// The trace lines and the thinking line of a new best root move.
void report_new_best();
// The moves from the root to current_ply and the value of the current ply.
void print_search_line();
// "\n" and a column ruler of 50 digits.
void print_ruler();

// Program-start state of the thinking output.
void reset_thinking_state();

}  // namespace korvane
