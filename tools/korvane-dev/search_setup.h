// Set-up shared by the search and bench commands of korvane-dev.
#pragma once

namespace korvane_dev {

// Engine tables as at start-up, quietly, with the transposition table
// reserved and cleared; `measure_speed` runs the machine speed test (needed
// for time levels).
void set_up_search_tables(bool measure_speed);
// Loads a position string with every castling right the variant grants;
// the engine plays the side to move.
void load_search_position(const char* text);
// Whether the root list generation found the enemy king capturable.
bool king_capture_flag_at_root();
// "MOVE VALUE NODES": the chosen move in coordinates (or "none"), the root
// value from white's point of view and the node count.
void print_result_line();

}  // namespace korvane_dev
