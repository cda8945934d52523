// Static evaluation: one signed value from white's point of view (a pawn is
// about 100) for the position at the current ply.  It reads the board, the
// piece lists, the material of the ply and the two attack maps that the
// node's scan and generation left behind; it never generates moves.
//
// The value is built as a chain of fourteen terms.  After each term the
// running total is stored in eval_total[], so that the difference of two
// neighbouring totals is one term's contribution (the thinking output prints
// them under the labels of eval_term_label[]).
#pragma once

#include <array>
#include <cstdint>

#include "engine/board/board.h"
#include "engine/rules/pieces.h"

namespace korvane {

// Running totals, in the order the terms are added.
enum EvalTerm {
    TERM_MATERIAL,      // "mat": white material - black material
    TERM_OPENING,       // "opn": opening patterns (and the expected-loss correction)
    TERM_RANDOM,        // "rnd": random term of the root move
    TERM_SHELTER,       // "saf": pawn and piece shelter of the kings
    TERM_BISHOP_PAIR,   // "bhp"
    TERM_NEAR_KING,     // "nearK": pieces close to the enemy king
    TERM_PIN_COVER,     // "pin/cov": pins, x-rays, trapped and hanging pieces
    TERM_MOBILITY,      // "mob"
    TERM_CENTRE,        // "cen"
    TERM_ROOKS,         // "rook": connected, doubled and seventh-rank rooks
    TERM_BALANCE,       // "3paw": pieces against pawns
    TERM_QUEEN_ADVANCE, // "exch": early queen sorties
    TERM_PAWNS,         // "pawn": pawn structure
    TERM_KING,          // "king": king placement and endgame corrections
    EVAL_TERM_COUNT
};
extern int32_t eval_total[EVAL_TERM_COUNT];
extern const char* const eval_term_label[EVAL_TERM_COUNT];

// Material left on the board, 0..10 (10 with all men of the start position).
extern int32_t phase;

// Piece-activity accumulators, filled by the piece walk of every evaluation
// (all white-positive).
extern int32_t pin_score;       // trapped pieces, pins, skewers, x-rays
extern int32_t cover_score;     // hanging and undefended pieces
extern int32_t mobility_score;  // squares reached, with small-reach corrections
extern int32_t safe_squares;    // reached squares that are safe for the piece
extern int32_t centre_score;    // centralisation of knights and bishops

// Safety levels of the squares for one side's pieces, folded from the board
// and the two attack maps before the piece walk (and before a single piece's
// walk, for that piece's side); nothing reads them otherwise.  With L the enemy's
// cheapest attacker code when the own side defends the square, the level is
// 2L (2L + 1 for a knight, which counts as a bishop for flights), 0 when the
// square is attacked and undefended, NOT_ATTACKED_LEVEL when it is not
// attacked.  A piece of code p is safe there when level >= 2p and has a
// flight there when level >= 2p - 1.
constexpr int LEVEL_FIRST_SQUARE = 20;        // squares 20..99 cover a1..h8
constexpr int LEVEL_SQUARES = 80;
constexpr int LEVEL_BLOCK = 16;               // squares folded together
constexpr int8_t NOT_ATTACKED_LEVEL = 16;     // above 2p for every piece
constexpr int8_t OCCUPIED_LEVEL = -1;         // run level of a man or the edge
using RunLevels = std::array<int8_t, BOARD_MARGIN + 120 + BOARD_MARGIN>;
extern int8_t white_square_level[120];        // white pieces, every square 20..99
extern int8_t black_square_level[120];        // black pieces, every square 20..99
extern RunLevels white_run_level_block;       // white level of empty squares, else OCCUPIED_LEVEL (board margins too)
extern RunLevels black_run_level_block;       // the same for black

// Set during an evaluation when a side has too little material to mate.
extern int32_t white_cannot_win;
extern int32_t black_cannot_win;

// Evaluation cache: node count at the last call (-1 before the first), the
// value returned then, and how many calls came twice at the same node.
extern double last_eval_node_count;
extern int32_t last_eval_result;
extern double repeated_evaluations;

// Bound on the absolute pawn term, used to skip that term when it cannot
// change a cut-off (magic number 4).  The move computation sets it from the
// root position, every iteration lowers it, every pawn term raises it.
extern int32_t lazy_margin;

// Pawn-term statistics, kept for the whole run.
extern int32_t pawn_term_maximum;  // largest absolute weighted pawn term
extern double lazy_margin_raises;
extern double pawn_term_calls;

// Square tables (120 entries indexed by square, 0 off the board); the black
// tables are the white ones with the ranks mirrored.
using SquareTable = std::array<int32_t, 120>;
extern const SquareTable knight_centre_white;  // knight centralisation
extern const SquareTable knight_centre_black;
extern const SquareTable pawn_table_white;     // pawn advance and centre
extern const SquareTable pawn_table_black;

// What the evaluation is told about the node it judges; the search fills it
// in (its evaluate(), engine/search/search.h, evaluates the node it stands
// on).
struct LeafFacts {
    // Which node this is (the search's node count): a second evaluation of
    // the same node is counted, and answered from the last result under the
    // cache experiment (magic number 9).
    double node_number = -1;
    // What move ordering expected the move into this node to lose on its
    // destination, added at the depth limit (0 or negative, white's view).
    int32_t expected_loss = 0;
    // The node lies below a stand-pat node marked for material-only
    // evaluation (magic number 2).
    int8_t material_only_mark = 0;
    // The parent's working value, the bound against which the lazy pawn
    // term is skipped (magic number 4); none at the root.
    bool has_parent = false;
    int32_t parent_value = 0;
    // Random term of the current root move.
    int32_t root_random = 0;
};

// The whole evaluation of the position at current_ply.
int32_t evaluate_position(const LeafFacts& leaf);

// Shelter of the white king minus that of the black king (0 in shatranj).
int32_t king_shelter_score();

// Piece activity: both sides' knights, bishops, rooks and queen fill the
// five accumulators, counted by masks over the sets of men and the maps' sets
// (activity_masks.h).  A checked build walks the pieces square by square as
// well and stops at the first difference.
void piece_activity();
// The same walked square by square over the run levels of the maps (the
// levels filled here too).
void piece_activity_by_walk();
// Adds the cover value of the piece on `square` to cover_score.
void piece_cover(int square);
// Centre, mobility, safe squares and trapping of the knight on `square`.
void knight_activity(int square);
// The same for a bishop, rook or queen walking the rays of `table`, with
// pins and x-rays through the first man on a ray.
void slider_activity(const int8_t* table, int square);
// Connected, doubled and seventh-rank rooks.
int32_t rook_placement();
// Start-up values of the four level tables (0, and OCCUPIED_LEVEL throughout
// the run tables).
void reset_activity_levels();

// Weighted pawn-structure term; keeps the statistics and the lazy margin.
// It works out each rule for all pawns of a side at once from the sets of
// the men and the attack maps' snapshot sets.
int32_t pawn_term();
// The same term pawn by pawn, the maps asked through their sets, and the
// same read from the maps square by square; neither keeps anything.  What a
// checked build and the tests compare pawn_term() with.
int32_t pawn_term_pawn_by_pawn();
int32_t pawn_term_by_maps();
// One pawn's contribution (white-positive); uses and lowers the passed-pawn
// allowance of its colour.
int32_t white_pawn_value(int square);
int32_t black_pawn_value(int square);
// Allowance of the next passed pawn (40, then a third of it each time).
extern int32_t passed_pawn_allowance;
// Pawns per file (index 1..8; 0 and 9 stay 0), counted by the pawn-by-pawn
// term and by count_pawns_per_file().
extern int8_t white_pawns_on_file[10];
extern int8_t black_pawns_on_file[10];
// Fills the two per-file counts from the pawn lists.
void count_pawns_per_file();

// Opening patterns, scaled by the home-piece count and open_weight.
int32_t opening_term();
// The unscaled pattern sum (white-positive), read from the men's sets.
int32_t opening_pattern_sum();
// The same sum read square by square from the board: what the tests and the
// checked build compare the one by sets with.
int32_t opening_pattern_sum_by_squares();
// The early queen and rook sorties of both sides (white-positive), read from
// the piece lists: the part of the sum both readings share.
int32_t sortie_balance();

// Program-start values of the evaluation state.
void reset_eval_state();

}  // namespace korvane
