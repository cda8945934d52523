// Move ordering: prevalues of a freshly generated list (table move,
// centralisation, threats, recaptures, danger to the mover, captures,
// killers), the choice of the next move by prevalue, killer learning and
// the static exchange evaluation.
#pragma once

#include <cstdint>

namespace korvane {

// Scores the moves of the list at current_ply for `side` into ply_prevalue
// (called for a new list inside the ordered part of the tree).
void score_prevalues(int side);
// Brings the remaining move of `ply` with the best prevalue for the side to
// move into the slot move_index of the ply.
void select_next_move(int ply);
// Learns the current move of `ply` as a killer after it refuted the parent.
void update_killers(int ply);
// Static exchange of the man on `square`: what the side to move against it
// wins by the best capture sequence (0 or more).
int32_t static_exchange(int square);
// Prints the static exchange of every man on the board (the suite runner's
// dump under the diagnostic magic number).
void dump_static_exchange();

}  // namespace korvane
