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
// Experiments switched by the magic_number and bishop_pair settings.

enum MagicNumber : int32_t {
    MAGIC_STATISTICS = 1,          // table statistics and evaluation terms in the reports
    MAGIC_MATERIAL_ONLY = 2,       // stand-pat subtrees are evaluated by material
    MAGIC_NO_CUT_ITERATION_1 = 3,  // no root cut-offs in iteration 1
    MAGIC_NO_NULL_MOVE = 7,        // the null move is never tried
    MAGIC_KEEP_SELECTIVE = 8,      // a time level keeps the configured selective depth
    MAGIC_NO_HASH_ORDER = 10,      // the table move gets no top prevalue
    MAGIC_NO_PREVALUE_FILTER = 11, // stand-pat nodes keep their poor moves
    MAGIC_NO_RULER = 13,           // analysis lines without the ruler
    MAGIC_ROOT_REVALUE = 21,       // root moves without a horizon stand-pat are re-valued
    MAGIC_CLEAR_TABLE = 22,        // the table is cleared before each computation
    MAGIC_CUT_VALUE = 23,          // a stand-pat value replaces the node value at a cut
    MAGIC_CUT_SUBSTITUTE = 25,     // known values take the stand-pat substitute
    MAGIC_PAWN_DRAWS_OFF = 26,     // the king-in-front-of-pawn draws are not scored
    MAGIC_COMPLETION_MARK = 32,    // finished nodes mark their table entry final
    MAGIC_RECAPTURE_VALUE = 33,    // a side behind in material may stand pat
    MAGIC_KEEP_BEST = 34,          // stand-pat does not set the node's best value
    MAGIC_EXCHANGE_DUMP = 44,      // the suite runner dumps every man's static exchange
};

enum BishopPairSwitch : int32_t {
    BISHOP_PAIR_NO_LINE = 38,       // no expected line after a move
    BISHOP_PAIR_NO_HASH_HIT = 39,   // table hits never end a node
    BISHOP_PAIR_ZERO_ORDER = 41,    // every prevalue is 0
    BISHOP_PAIR_NO_NULL_MOVE = 42,  // the null move is never tried
};

// ---------------------------------------------------------------------------
// Per-ply arrays of the walk (index = ply).

extern int32_t ply_value[PLY_ROOM];          // working value of the node (white's view)
extern int32_t ply_best[PLY_ROOM];           // best value of the node's children; stored at a cut-off
extern int32_t ply_cut_value[PLY_ROOM];      // NO_CUT_VALUE, or a stand-pat value that replaces ply_value at a cut
extern int32_t mated_value[PLY_ROOM];        // the value of the side to move being mated here
extern int16_t move_index[PLY_ROOM];         // slot of the current move, or LIST_ABANDONED
extern int16_t move_count[PLY_ROOM];         // size of the node's move list (0 = never expanded)
extern int16_t legal_count[PLY_ROOM];        // moves not yet found illegal, or a LEGAL_ marker
extern int8_t in_check[PLY_ROOM];            // 1 when the side to move is in check
extern int8_t null_move_request[PLY_ROOM];   // NO_NULL_MOVE, or below it while the null move is tried
extern int8_t stand_pat_node[PLY_ROOM];      // 1 when the node stood pat on its static value
extern int32_t extension_counter[PLY_ROOM];  // forcing-ness of the path; extends when above dynamic_limit
extern int32_t horizon_mark[PLY_ROOM];       // HORIZON_STAND_PAT when the best line stood pat at the horizon
extern int8_t ply_depth_limit[PLY_ROOM];     // depth_limit in force when the node was entered
extern int8_t ply_horizon[PLY_ROOM];         // horizon in force when the node was entered
extern int32_t null_move_done[PLY_ROOM];     // 1 below a null move
extern int8_t best_from[PLY_ROOM];           // best move found at the ply (at ply 0: the best root move)
extern int8_t best_to[PLY_ROOM];
extern double node_budget[PLY_ROOM];         // mate search: nodes this ply may still spend
extern int8_t shown_from[PLY_ROOM];          // the move last printed at the ply in a current line
extern int8_t shown_to[PLY_ROOM];

// Killers: the two quiet moves that refuted most often at the ply.
struct Killer {
    int8_t from;
    int8_t to;
    int32_t count;
};
extern Killer killer_1[PLY_ROOM];
extern Killer killer_2[PLY_ROOM];

// Prevalue of each move slot (white's view), beside the move list of the ply.
extern int32_t ply_prevalue[MOVE_LIST_PLIES][MOVE_ROW_ROOM];

}  // namespace korvane
