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

// Levels.
void clear_level();
extern int32_t seconds_per_move;
extern int32_t game_in_minutes;
extern int32_t fischer_base;
extern int32_t fischer_increment;
extern int32_t moves_in_moves;
extern int32_t moves_in_minutes;
extern int32_t mate_in_moves;
extern int32_t time_budget;

// Thinking output.
extern int8_t analysis_line;
extern int32_t line_style;
void print_ruler();

}  // namespace korvane
