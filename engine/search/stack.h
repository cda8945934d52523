// The search stack: one row per ply of every per-ply array of the tree walk,
// and the named marker values the walk keeps in them.
//
// Ply 0 is the game position; the walk goes at most MAX_SEARCH_PLY plies deep.
// Every value is held from white's point of view: white maximises, black
// minimises, and a side mated at ply p is worth p - 30000 for white.
#pragma once

#include <cstdint>

#include "engine/board/board.h"
#include "engine/rules/movegen.h"

namespace korvane {

// ---------------------------------------------------------------------------
// Ply bounds.

// The deepest ply the walk may enter: no extension, null move or mate search
// moves a limit past it, and node entry refuses a move that would.
constexpr int MAX_SEARCH_PLY = 48;
// Rows of the per-ply arrays below (one more than the deepest ply, so that
// the mated values, killers and budgets of ply MAX_SEARCH_PLY exist).
constexpr int STACK_PLIES = MAX_SEARCH_PLY + 1;

static_assert(STACK_PLIES <= PLY_ROOM, "the state records and material rows cover every searched ply");
static_assert(STACK_PLIES <= MOVE_LIST_PLIES, "every searched ply has a move-list row");
static_assert(MOVE_ROW_ROOM <= 256, "a move index of a full row fits below the list markers");

// ---------------------------------------------------------------------------
// Values and value markers.

constexpr int32_t MATE_VALUE = 30000;          // a side mated at ply 0
constexpr int32_t MATE_RANGE = 29900;          // beyond +-29900 a value is a mate
constexpr int32_t EXTINCTION_WIN = 30002;      // an extinction win, less the ply
constexpr int32_t NO_CUT_VALUE = 30111;        // ply_cut_value: no substitute value
constexpr int32_t NO_ROOT_VALUE = 22222;       // previous_root_value: none known
constexpr int32_t NO_MATE_SOLUTION = 30888;    // mate-in solution value: none
constexpr int32_t HORIZON_STAND_PAT = 23456;   // horizon_mark: a stand-pat at the horizon
constexpr int32_t STALEMATE_BONUS = 7;         // draw_score + 7: no legal move after a full list

// A value from white's view is a mate for `side` (1 white, -1 black).
constexpr bool is_mate_for(int side, int32_t value) {
    return side > 0 ? value > MATE_RANGE : value < -MATE_RANGE;
}

// ---------------------------------------------------------------------------
// Move-index and legal-count markers.  A row holds up to 255 moves, so every
// marker lies above any index or count a real list can have.

constexpr int16_t LEGAL_UNCOUNTED = 1111;   // legal_count on entry, before generation
constexpr int16_t LEGAL_NOT_JUDGED = 1123;  // never judge the node mate or stalemate for want of moves
constexpr int16_t LIST_ABANDONED = 1125;    // move_index: the rest of the list is dropped

static_assert(LEGAL_UNCOUNTED > MOVE_ROW_ROOM && LEGAL_NOT_JUDGED > MOVE_ROW_ROOM &&
                  LIST_ABANDONED > MOVE_ROW_ROOM,
              "list markers lie outside the index range of a move row");

// null_move_request: NO_NULL_MOVE normally; NULL_MOVE_REQUESTED while the
// node's null move is tried first (any value below NO_NULL_MOVE requests it).
constexpr int8_t NO_NULL_MOVE = 99;
constexpr int8_t NULL_MOVE_REQUESTED = -1;
// The null move is entered as this square moving to itself.
constexpr int NULL_MOVE_SQUARE = 21;

// Killer slots at the start of a move computation.
constexpr int8_t KILLER_EMPTY_FROM = 0;
constexpr int8_t KILLER_EMPTY_TO = 99;

// ep_square of ply_state written before the search: node entry overwrites it,
// so the first ply still holding it is one below the deepest ply reached.
constexpr int8_t EP_UNREACHED = 107;

// ---------------------------------------------------------------------------
// Result codes of enter_node, left in result_code.

enum NodeResult : int32_t {
    RESULT_CONTINUE = 0,     // search the node's moves (or evaluate it as a leaf)
    RESULT_VALUE_KNOWN = 2,  // the node's value is known (a table or stand-pat cut)
    RESULT_TERMINAL = 3,     // terminal: draw, repetition, variant win, table hit
};

// ---------------------------------------------------------------------------
// One ply of the search stack.

// Killers: the two quiet moves that refuted most often at the ply.
struct Killer {
    int8_t from = KILLER_EMPTY_FROM;
    int8_t to = KILLER_EMPTY_TO;
    int32_t count = 0;
};

// Rows of the prevalue and expected-loss tables: one slot per move of the
// ply's list.
constexpr int MOVE_SLOTS = MOVE_ROW_ROOM;

// Everything the walk keeps about the node at one ply (its move list is the
// generator's row of the same ply; its position records are the board's).
struct Ply {
    int32_t value = 0;           // working value of the node (white's view)
    int32_t best = 0;            // best value of the node's children; stored at a cut-off
    int32_t cut_value = NO_CUT_VALUE;  // or a stand-pat value that replaces `value` at a cut
    int32_t mated_value = 0;     // the value of the side to move being mated here
    int16_t move_index = 0;      // slot of the current move, or LIST_ABANDONED
    int16_t move_count = 0;      // size of the node's move list (0 = never expanded)
    int16_t legal_count = 0;     // moves not yet found illegal, or a LEGAL_ marker
    int8_t in_check = 0;         // 1 when the side to move is in check
    int8_t null_move_request = NO_NULL_MOVE;  // or below it while the null move is tried
    int8_t stand_pat_node = 0;   // 1 when the node stood pat on its static value
    int8_t entry_depth_limit = 0;  // the depth limit in force when the node was entered
    int8_t entry_horizon = 0;      // the horizon in force when the node was entered
    int8_t best_from = 0;        // best move found at the ply (at ply 0: the best root move)
    int8_t best_to = 0;
    int8_t shown_from = 0;       // the move last printed at the ply in a current line
    int8_t shown_to = 0;
    // 1 when the ply lies below a stand-pat node that was marked for
    // material-only evaluation (magic number 2); a node copies its parent's
    // mark on entry.
    int8_t material_only_mark = 0;
    int32_t extension_counter = 0;  // forcing-ness of the path; extends when above the dynamic limit
    int32_t horizon_mark = 0;    // HORIZON_STAND_PAT when the best line stood pat at the horizon
    int32_t null_move_done = 0;  // 1 below a null move
    double node_budget = 0;      // mate search: nodes this ply may still spend
    Killer killer_1;
    Killer killer_2;
    // Prevalue of each move slot (white's view), beside the move list.
    int32_t prevalue[MOVE_SLOTS] = {};
    // What move slot i risks on its destination (0 or negative, white's
    // view), written by the move scorer of the ply just above the depth
    // limit; the leaf evaluation adds the entry of the move that led to it.
    int32_t expected_loss[MOVE_SLOTS] = {};
};

}  // namespace korvane
