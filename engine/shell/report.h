// The end-of-move report: time statistics, search statistics, the announced
// move, the closing lines with the expected line, the diagnostic block.
#pragma once

#include <cstdint>

namespace korvane {

// Called once by compute_move after the last iteration, at ply 0.
void end_of_move_report();
// The expected line: the chosen move and the table moves that follow it,
// played on the search stack (printed when print_flag is 1) and taken back.
void print_expected_line(int print_flag);
// The same line collected while a search may go on: the best root move
// (when it is legal) and the stored moves after it, at most `room` moves,
// into from/to.  Called at ply 0; leaves the search stack, the root list,
// the random generator, the counters and the attack maps exactly as they
// were, so that the search goes on as if it had not been asked.
int expected_line_moves(int8_t* from, int8_t* to, int room);

}  // namespace korvane
