// Selective search: extensions, the null move, stand-pat with its quietness
// test, the move filter of selective nodes and the mate search's node budgets.
#pragma once

#include <cstdint>

namespace korvane {

// Breadth of a mate-search node budget: how many of the engine's moves a node
// with budget x may try (BREADTH_UNLIMITED at the root and for huge budgets).
constexpr int BREADTH_UNLIMITED = 1125;
int breadth_of(double budget, int ply);

// The decisions of node entry before the list is generated: horizon
// extension, null move, quiet-depth mark, depth extension, stand-pat and the
// recapture value.  True when the node stood pat and is cut (result 2).
bool take_selective_decisions(int ply);
// Mate search: the node budget of `ply` after its list was generated.
void set_node_budget(int ply);
// The quietness test for the side to move: no man of value hangs.
bool quiet_test();
// Advances the list of `ply` past its current move, skipping the moves a
// selective node leaves out; may abandon or finalise the list.
void advance_to_next_move(int ply);

}  // namespace korvane
