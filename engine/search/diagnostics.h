// Diagnostic settings of the console menus and the test-suite runner that
// the search reads: the trace file and its depth, the screen trace, and the
// solution of a test position.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/io/records.h"

namespace korvane {

extern int32_t screen_trace_depth;   // plies of current lines shown on the console
extern int32_t screen_info;          // 1: root moves and progress on the console
extern int32_t print_prevalues;      // "Print prevalue of moves"
extern int32_t print_hash_io;        // "Print read and write hash"
extern int32_t solution_found;       // a test position's solution was chosen
extern char reference_text[256];     // the test position's reference text (analysis lines)

// A suite run's wish: 1 = a position ends once its solution is the best move.
extern int32_t exit_on_right;

// Program-start values of the settings above.
void reset_diagnostics();

}  // namespace korvane
