// The end-of-move report: time statistics, search statistics, the announced
// move, the closing lines with the expected line, the diagnostic block.
#pragma once

namespace korvane {

// Called once by compute_move after the last iteration, at ply 0.
void end_of_move_report();
// The expected line: the chosen move and the table moves that follow it,
// played on the search stack (printed when print_flag is 1) and taken back.
void print_expected_line(int print_flag);

}  // namespace korvane
