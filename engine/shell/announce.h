// The engine's move as it is announced, the lookup of a move in the root
// list, and the moves of a printed line.
#pragma once

#include "engine/search/search.h"

namespace korvane {

// Index of (from, to-code) in the root move list (ply 0), searched up to its
// end marker; -1 after printing "\nLooooooooooop! find-move-index\n\n" and
// marking the happens line when it is not there.
int find_move(int from, int to);

// Announces the first move of the principal variation (search.ply[0].best_from,
// search.ply[0].best_to).  Kind 1 is the engine's move at the end of a computation:
// resignation and draw rules, the "move" prefix and the game record; kind 0
// prints the move alone.
void announce_move(int kind);
// Plays a move of a printed line on the search stack (make only) and, with
// print_flag 1, prints it.
void play_line_move(int from, int to, int print_flag);

}  // namespace korvane
