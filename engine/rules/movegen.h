// Move generator: one pass over one side's men, either to build that side's
// attack map and check state (scan mode) or to list its moves for the
// current ply (generation mode), with king safety, check evasion and the
// selective filter built in.
#pragma once

#include <cstdint>

#include "engine/board/notation.h"

namespace korvane {

// Move list: one row per ply 0..51 of from-squares and to-codes.  A to-code
// is a square 21..98 or a promotion code (111..114 capture towards +9, 116..119
// straight, 121..124 capture towards +11, times the mover's colour; queen,
// rook, bishop, knight in that order).  A from-square of 111 ends a list.
//
// A legal position can have well over 90 pseudo-legal moves (218 legal moves
// is the known record), so a row has room for 255 entries and the end
// marker.  The generator never writes past that: in an artificial position
// with still more moves the rest of the moves is left out.
constexpr int MOVE_LIST_PLIES = 52;
constexpr int MOVE_ROW_ROOM = 256;
extern int8_t move_from[MOVE_LIST_PLIES][MOVE_ROW_ROOM];
extern int8_t move_to[MOVE_LIST_PLIES][MOVE_ROW_ROOM];

// Entries made by the last generation.
extern int16_t generated_count;
// Moves refused by the selective filter; the node search clears and reads it.
extern int32_t rejected_count;

// Mode of the next generation.
constexpr int8_t SCAN_MODE = 1;
constexpr int8_t GENERATION_MODE = 2;
extern int8_t generation_mode;

// Rook and bishop promotions are listed only under the under-promotion
// condition; developer tools may force it either way.
enum UnderpromotionRule : int8_t {
    UNDERPROMOTION_BY_CONDITION = 0,
    UNDERPROMOTION_ALWAYS = 1,
    UNDERPROMOTION_NEVER = 2,
};
extern int8_t underpromotion_rule;
// Whether this generation lists rook and bishop promotions: by the rule
// above, and under the condition by asking the search (the stalemate
// counter is above 0, or the engine stands worse than a draw).  The search
// fills in underpromotions_wanted; while it is empty the condition is false.
bool underpromotion_condition();
extern bool (*underpromotions_wanted)();

// The selective filter: while `on` (the search's selective flag) a
// generation lists only forcing moves.  Which captures count as forcing
// depends on the iteration (0 = the mate search, whose root keeps every
// check) and on how far past the horizon the node lies; the search copies
// both in before it generates with the filter on.
struct SelectiveFilter {
    int8_t on = 0;
    int32_t iteration_depth = 0;
    int32_t horizon = 0;
};
extern SelectiveFilter selective_filter;

// One pass for side_to_move in generation_mode (the core of the wrappers).
void generate_moves();
// A generation of side_to_move (its list at current_ply, generation_mode
// set) that leaves the side's map as it stands, for a caller who knows that
// map to be the very one the generation would write: a scan of the same side
// found no check, and since then no man has moved, no map has been written
// and the check state has no second check direction and no king-capture
// flag.  The generation then walks every man and cannot find the enemy king
// capturable (no man reaches it), so its marks would repeat the scan's.  It
// writes no map, so map_writes does not count it and a snapshot read from
// the map stays good.  A checked build makes the generation again with its
// marks and stops on any difference.
void generate_moves_over_current_map();
// Clears the check state, scans side_to_move and marks the check line.
void scan_for_opponent();
// Scans the side that has just moved (the opponent of side_to_move), as a
// node does first: that side's map, the check state and the check line.
void scan_side_that_moved();
// The same scans for the search: where the sets can stand in for the walk
// (scan_into_sets) the side's map is held as sets and its cells are written
// only when a reader asks (ensure_attack_maps); otherwise the walk scans.
// The check state, the pass count and every map read through the sets,
// attacked_by or map_entry are those the walk leaves.
void scan_for_opponent_into_sets();
void scan_side_that_moved_into_sets();
// The two passes of a search node: the side that has just moved is scanned,
// then side_to_move is generated in generation mode (its map, and its list at
// current_ply) and the check line cleared.  king_capture_flag tells whether
// the side to move could take the enemy king.
void build_node_maps();
// The selective filter's decision for the move from -> to (before it is made).
bool selective_filter_accepts(int from, int to);

// Program-start state of the move lists and counters (tests).
void reset_movegen_state();

}  // namespace korvane
