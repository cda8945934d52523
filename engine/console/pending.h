// temporary: replaced when the real one lands.  Declarations of the search,
// level and thinking-output names the console calls, until their owners'
// headers are in the tree.
#pragma once

#include <cstdint>

namespace korvane {

// Move computation (search).
void compute_move();
extern int32_t stop_flag;           // the user asked the search to stop
extern double session_node_total;   // nodes of all move computations of the run
extern double move_time_count;      // move computations of the run
extern double move_time_total;      // their summed times, hundredths
extern double move_time_longest;    // the longest of them, hundredths

// Thinking output.
extern int8_t analysis_line;
extern int32_t line_style;
void print_ruler();

}  // namespace korvane
