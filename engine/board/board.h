// Position model: the board, piece lists, king squares, material, the per-ply
// state records, position keys and the history of the game played so far.
//
// Squares are indices of a 10 x 12 mailbox: a1 = 21, h1 = 28, a8 = 91, h8 = 98;
// +10 is one rank towards black, +1 one file towards h.
#pragma once

#include <array>
#include <cstdint>
#include "engine/board/lines.h"

namespace korvane {

// Cell contents.
constexpr int8_t EDGE = 1;    // off the board
constexpr int8_t EMPTY = -1;  // empty board square
constexpr int8_t PAWN = 2;
constexpr int8_t KNIGHT = 3;  // knight slot: nightrider, mann, knight-as leapers
constexpr int8_t BISHOP = 4;  // bishop slot: alfil in shatranj
constexpr int8_t ROOK = 5;
constexpr int8_t QUEEN = 6;   // queen slot: chancellor, archbishop, ferz
constexpr int8_t KING = 7;    // the royal piece

constexpr int WHITE = 1;
constexpr int BLACK = -1;

// Ends every square list and move list.
constexpr int LIST_END = 111;

constexpr int SQUARE_A1 = 21, SQUARE_B1 = 22, SQUARE_C1 = 23, SQUARE_D1 = 24, SQUARE_E1 = 25,
              SQUARE_F1 = 26, SQUARE_G1 = 27, SQUARE_H1 = 28;
constexpr int SQUARE_A8 = 91, SQUARE_B8 = 92, SQUARE_C8 = 93, SQUARE_D8 = 94, SQUARE_E8 = 95,
              SQUARE_F8 = 96, SQUARE_G8 = 97, SQUARE_H8 = 98;

constexpr int square_of(int file, int rank) { return 10 * (rank + 1) + file; }
constexpr bool is_board_square(int index) {
    return index >= 21 && index <= 98 && index % 10 != 0 && index % 10 != 9;
}
// A man's code: 2..7 for white, -2..-7 for black (not empty, edge or junk).
constexpr bool is_man_code(int code) { return code >= PAWN ? code <= KING : code <= -PAWN && code >= -KING; }

// The 120 cells of the board sit inside a larger block whose margins hold
// EDGE too, so that a leap of up to 24 cells from any board square (the
// alfil's +-22 from a corner, a pawn's double step from a last rank) reads an
// off-board cell instead of leaving the table.
constexpr int BOARD_MARGIN = 24;
constexpr int MAILBOX_SIZE = BOARD_MARGIN + 120 + BOARD_MARGIN;
using Mailbox = std::array<int8_t, MAILBOX_SIZE>;

// An empty board: EDGE everywhere but on the 64 squares.
constexpr Mailbox empty_mailbox() {
    Mailbox cells{};
    for (int i = 0; i < MAILBOX_SIZE; ++i) cells[i] = is_board_square(i - BOARD_MARGIN) ? EMPTY : EDGE;
    return cells;
}

// Piece lists, in this order: white queen, rook, bishop, knight, pawn, then the
// same for black.  A list is meant to hold at most 11 men (the loader refuses
// more); the rows have room for the pawns of a side promoting on top of that,
// so the slots after the last man are always 0 and a 0 always ends a list.
constexpr int PIECE_LIST_LIMIT = 11;
constexpr int PIECE_LIST_ROOM = 24;
struct PieceList {
    int8_t squares[PIECE_LIST_ROOM];
    int8_t count;
    int8_t code;
};
enum PieceListIndex {
    WHITE_QUEENS, WHITE_ROOKS, WHITE_BISHOPS, WHITE_KNIGHTS, WHITE_PAWNS,
    BLACK_QUEENS, BLACK_ROOKS, BLACK_BISHOPS, BLACK_KNIGHTS, BLACK_PAWNS,
    PIECE_LIST_COUNT
};

// List of the men with `code` (2..6 white, -2..-6 black); nullptr for kings
// and non-pieces.
PieceList* list_for_code(int code);

// Plies of the search stack (0 = the game position).  The search goes at most
// 48 plies deep; move lists exist for plies 0..51; the records keep a margin.
constexpr int PLY_ROOM = 56;

// Per-ply state record; ply 0 describes the game position.
struct PlyState {
    int8_t castle_white_short;
    int8_t castle_black_short;
    int8_t castle_white_long;
    int8_t castle_black_long;
    int8_t ep_square;         // square passed over by a double step, 0 when none
    int8_t fifty_move_clock;  // half-moves since the last capture or pawn move
    uint32_t key_b;
    uint32_t key_a;
    int8_t null_move;         // 1 when the null-move reduction was taken here
};

// The word last read by the command loop and the position string to load.
constexpr int POSITION_TEXT_SIZE = 352;

// The position: the board and its piece lists, kings and material, the side
// to move, and the per-ply records that make and unmake keep while the search
// walks the tree from the game position (ply 0).  The member initialisers are
// the program-start values: an empty board, empty lists, White to move, the
// walk at ply 0; a reset assigns a fresh object.  The men as bitboards
// (men_sets) are kept beside it by make and unmake.
struct Position {
    // The mailbox; `board` below addresses its 120 cells.
    Mailbox mailbox = empty_mailbox();
    PieceList piece_list[PIECE_LIST_COUNT] = {
        {{}, 0, QUEEN},  {{}, 0, ROOK},  {{}, 0, BISHOP},  {{}, 0, KNIGHT},  {{}, 0, PAWN},
        {{}, 0, -QUEEN}, {{}, 0, -ROOK}, {{}, 0, -BISHOP}, {{}, 0, -KNIGHT}, {{}, 0, -PAWN}};
    int8_t white_king_square = 0;
    int8_t black_king_square = 0;
    // Material of each colour, royal piece included, one entry per ply.
    int32_t white_material[PLY_ROOM] = {};
    int32_t black_material[PLY_ROOM] = {};
    int8_t side_to_move = WHITE;  // 1 white, -1 black
    // The ply the walk stands at, and the one it came from (-1 at the root
    // before any move is made).
    int8_t current_ply = 0;
    int8_t parent_ply = -1;
    PlyState ply_state[PLY_ROOM] = {};
    // Undo bytes of make/unmake, indexed by the ply the move was chosen at:
    // the code on the from-square and on the destination before the move.
    int8_t moved_piece[PLY_ROOM] = {};
    int8_t captured_piece[PLY_ROOM] = {};
    // Keys of the position at the current ply while a node is entered.
    uint32_t current_key_a = 0;
    uint32_t current_key_b = 0;
    // The position string to load (and the word last read by the command
    // loop); last_position_text is an unchanged copy of the last string
    // loaded.
    char position_text[POSITION_TEXT_SIZE] = {};
    char last_position_text[POSITION_TEXT_SIZE] = {};
};
extern Position position;

// The board's 120 cells, indexed by square (a fixed address inside the
// position object).
inline constexpr int8_t* board = &position.mailbox[BOARD_MARGIN];

// Both sides' material without kings at the start with the default piece
// values (Game::start_material).
constexpr int32_t START_MATERIAL = 8120;

// Counts Black's back-rank men at home, whichever side is to move.  In the
// variants with a shuffled or castle-free back rank (fischerandom, nocastle,
// wildcastle) every black rook, knight, bishop or queen on the eighth rank
// counts; otherwise each black piece on its own start square (a8 rook, b8
// knight, ..., e8 king) counts one.
int32_t count_home_pieces();

// The game being played, beside the position it stands at: the keys of the
// positions played (for repetitions), the moves and the time used, and what
// the loaded position says about itself.  The member initialisers are the
// program-start values.
constexpr int HISTORY_SIZE = 103;
struct Game {
    // Keys of the loaded position (entry 0) and of each position after a
    // committed move; the newest at history_last (at most 102).
    uint32_t history_key_a[HISTORY_SIZE] = {};
    uint32_t history_key_b[HISTORY_SIZE] = {};
    int32_t history_last = 0;
    int32_t halfmoves_played = 0;
    // The time each side has used in the current game (seconds), and when
    // the side to move began to think (hundredths of a second); a loaded
    // position starts the clock anew, and every committed move reseeds the
    // random generator from them.
    double white_time_used = 0;
    double black_time_used = 0;
    double move_start = 0;
    // Both sides' material without kings at the start with the default
    // piece values: the material level of move ordering, the phase of the
    // evaluation and the time budget divide by a tenth of it.  A new game
    // sets it.
    int32_t start_material = START_MATERIAL;
    // Black's men still at home, counted by the move computation when it
    // prepares its time budget; the opening term and the random root term
    // read it.
    int32_t home_piece_count = 0;
    // Solution move of a test position (squares, 0 when none) and its mark.
    int8_t solution_from = 0;
    int8_t solution_to = 0;
    char solution_mark = '!';
    // The side the engine plays (1 white, -1 black).
    int8_t engine_side = WHITE;
};
extern Game game;

// Start positions.
extern const char* const ORTHODOX_START;
extern const char* const SHATRANJ_START;
extern const char* const KNIGHTMATE_START;
extern const char* const NIGHTRIDER_START;
// The position string a new game of the configured variant starts from.
const char* start_position_of_variant();

// Sets `position_text` to `text` (truncated to fit).
void set_position_text(const char* text);
// Reads position_text and sets up the whole position model.  Never refuses.
void load_position();
// Keys of the board, side to move and the current ply's ep_square.
void compute_keys(uint32_t& key_a, uint32_t& key_b);
// Start of a move computation: ply 0 and its keys taken afresh.
void reset_root();
// Makes the position at ply 1 the new game position.
void commit_move();
// Appends the ply-0 keys to the game history, dropping the oldest when full.
void append_history();

// Piece-list operations used by the loader and make/unmake.
void list_add(PieceList& list, int square);
void list_remove(PieceList& list, int square);
void list_replace(PieceList& list, int from, int to);

// Board display (nothing in xboard mode).
void print_board();

// Resets every table of the position model, and the game, to the
// program-start state.
void reset_board_state();

}  // namespace korvane
