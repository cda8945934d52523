// Search state shared with the rest of the engine: the explicit search stack
// (one entry per ply, 0 = the game position) and the iteration state that
// the generator, the evaluation and the game loop read.
#pragma once

#include <cstdint>

#include "engine/board/board.h"

namespace korvane {

// Search stack.
extern int32_t ply_value[PLY_ROOM];      // working value of the node, white's view
extern int32_t ply_best[PLY_ROOM];       // best value of the node's children
extern int32_t ply_cut_value[PLY_ROOM];  // 30111 = none
extern int32_t mated_value[PLY_ROOM];    // value of the side to move being mated here
// Move slot and list size per ply.  Lists can be longer than a byte counts.
extern int16_t move_index[PLY_ROOM];
extern int16_t move_count[PLY_ROOM];
extern int16_t legal_count[PLY_ROOM];    // 111 on entry, 123 = never judge mate
extern int8_t in_check[PLY_ROOM];
extern int8_t null_move_request[PLY_ROOM];
extern int8_t stand_pat_node[PLY_ROOM];
extern int32_t extension_counter[PLY_ROOM];
extern int8_t horizon_mark[PLY_ROOM];
extern int8_t ply_depth_limit[PLY_ROOM];
extern int8_t ply_horizon[PLY_ROOM];
extern int32_t null_move_done[PLY_ROOM];
extern int8_t best_from[PLY_ROOM];
extern int8_t best_to[PLY_ROOM];
// Undo bytes of make/unmake, indexed by the ply the move was chosen at.
extern int8_t moved_piece[PLY_ROOM];
extern int8_t captured_piece[PLY_ROOM];

// Iteration state.
extern int32_t iteration_depth;   // 0 = mate search
extern int32_t horizon;
extern int32_t depth_limit;
extern int32_t selective_depth;   // "selektive depth", 6 by default
extern int32_t result_code;       // 0 continue, 2 value known, 3 terminal
extern int32_t root_random;       // random term of the current root move
extern int32_t mate_mark;         // -1 when no mate is known
extern double stalemate_count;    // stalemates met by the current computation
extern int8_t selective_flag;     // 1 = the generator applies the selective filter
extern int32_t dynamic_limit;     // selektiv_search_dynamic, refreshed every iteration

// State read by the evaluation at a leaf.
//   expected_loss[p][i]: what move slot i of ply p risks on its destination
//     (0 or negative, white's view), written by the move scorer of the ply
//     just above the depth limit; the leaf evaluation adds the entry of the
//     move that led to it.
//   material_only_mark[p]: 1 when ply p lies below a stand-pat node that was
//     marked for material-only evaluation (magic number 2); a node copies
//     its parent's mark on entry.
//   node_count: nodes of the current move computation; the evaluation keeps
//     the count of its last call to recognise a second call at one node.
constexpr int MOVE_SLOTS = 256;  // as many as a row of the move list
extern int32_t expected_loss[PLY_ROOM][MOVE_SLOTS];
extern int8_t material_only_mark[PLY_ROOM];
extern double node_count;

// Resets the search state to the program-start values.
void reset_search_state();

}  // namespace korvane
