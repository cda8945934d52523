// Board and position: the 10 x 12 mailbox, the per-ply state of the search,
// and the reader of position strings.
#pragma once

#include <cstdint>

#include "conditions.h"

namespace marvelon {

// Square contents. White pieces are positive, black ones the same codes
// negated; the border around the 8 x 8 board holds EDGE.
constexpr int EMPTY = 0;
constexpr int EDGE = 1;
constexpr int PAWN = 2;
constexpr int KNIGHT = 3;
constexpr int BISHOP = 4;
constexpr int ROOK = 5;
constexpr int QUEEN = 6;
constexpr int KING = 7;

constexpr int WHITE = 1;
constexpr int BLACK = -1;

// Square index = 10 * (rank + 1) + file, files a..h = 1..8, ranks 1..8.
constexpr int BOARD_CELLS = 120;
constexpr int A1 = 21, B1 = 22, C1 = 23, D1 = 24, E1 = 25, F1 = 26, G1 = 27, H1 = 28;
constexpr int A8 = 91, B8 = 92, C8 = 93, D8 = 94, E8 = 95, F8 = 96, G8 = 97, H8 = 98;

// A to-byte above this is a pawn promotion code, not a square.
constexpr int LAST_SQUARE = 98;
// Ends every move list (as from-byte).
constexpr int LIST_END = 111;

// Deepest search: 32 plies. Ply 0 is the problem position and the replies
// to the mating move are tried at ply depth + 1, so 34 plies of state.
constexpr int MAX_DEPTH = 32;
constexpr int PLY_COUNT = MAX_DEPTH + 2;

// A move list holds every pseudo-legal move of any position that fits on the
// board, however many pieces it has. Each move ends on one of 64 squares and
// reaches it along one of 16 lines (8 queen lines, 8 knight lines); only the
// piece nearest to the target on a line can move there, so there are at most
// 64 * 16 moves, plus 3 extra codes for each of the 24 pawn moves onto the
// last rank that promote, plus two castlings: 1098 moves. The generator
// writes the squares of a whole line at once (up to 8) and counts only the
// moves among them, so the list has room past the last move as well.
constexpr int MAX_MOVES_IN_POSITION = 64 * 16 + 24 * 3 + 2;
constexpr int MOVE_LIST_CAPACITY = MAX_MOVES_IN_POSITION + 8;

// Castling rights, in the order of the per-ply array.
constexpr int WHITE_KINGSIDE = 0;
constexpr int WHITE_QUEENSIDE = 1;
constexpr int BLACK_KINGSIDE = 2;
constexpr int BLACK_QUEENSIDE = 3;

// A piece tracker: the square of the piece allowed to move freely (NO_SQUARE
// when none) and how many moves the other pieces of its side may still make.
struct Tracker {
    int square;
    int allowance;
};

// Per-ply state, indexed by ply.
struct PlyState {
    std::uint8_t move_from[MOVE_LIST_CAPACITY];  // from-squares, LIST_END after the last
    std::uint8_t move_to[MOVE_LIST_CAPACITY];    // target square or promotion code
    int move_count;           // moves in the list
    int move_index;           // the move being tried
    int en_passant_square;    // square a pawn may capture onto en passant, 0 for none
    std::int8_t castling[4];  // castling rights still held (1) or lost (0)
    int white_king_square;
    int black_king_square;
    Tracker mating_tracker;   // moves of the mating side
    Tracker mated_tracker;    // moves of the mated side
    bool legal_reply_found;   // a legal move was made from this ply
    // Noted when the move of this ply is made, for taking it back.
    int moved_piece;          // the piece that moved (the pawn for a promotion)
    int captured_content;     // target square before the move (0 for en passant)
    int target_square;        // where the move went (decoded for promotions)
    bool gave_check;          // the move checked the other king
};

// Slide flag of the piece with the knight code: 1 = knight, 7 = nightrider
// (repeats its knight step over empty squares).
constexpr int KNIGHT_LEAPS = 1;
constexpr int KNIGHT_RIDES = 7;

// What the last move of the play must bring about.
enum class Goal { MATE, STALEMATE };

// How the play of a search runs besides its length. The side to move at ply
// 0 begins. Without a series the sides take turns; with series_moves n the
// side to move makes n moves in a row, none of them but the last giving
// check (the other side would have to answer it and has no move), and the
// other side then makes the last move of the play. The last move mates, or
// stalemates: the side to move then has no legal move and is not in check.
struct PlayRules {
    Goal goal = Goal::MATE;
    int series_moves = 0;
};

// Everything one walk over the tree of lines reads and changes: the board
// with its occupancy bits and attack maps, the stack of per-ply states, the
// rules of the problem being solved and the walk's counters. Each search
// owns one (each thread of a search its own copy); the dialogue keeps the
// one the menus set up (problem_state). A fresh object is an empty board
// with White to move, the knight leaping and no conditions.
struct SearchState {
    // ---- the position ----
    std::int8_t board[BOARD_CELLS] = {};  // by square index
    int side_to_move = WHITE;             // +1 White, -1 Black at the current ply
    int current_ply = 0;                  // 0 is the problem position
    // Bit (8 * (rank - 1) + file - 1) is set for every square holding a piece
    // of the colour: the bit order is the ascending order of the square
    // indices, so walking the bits visits the pieces in board-scan order.
    std::uint64_t white_pieces = 0;
    std::uint64_t black_pieces = 0;
    // The same bits split by piece: [0] White, [1] Black, then the piece
    // code without colour (PAWN .. KING).
    std::uint64_t pieces_by_kind[2][KING + 1] = {};
    // Attack maps, one bit per square as the occupancy bits, set on every
    // square the side attacks. Each is rebuilt whenever the moves or the
    // attacks of its side are generated.
    std::uint64_t white_attacks = 0;
    std::uint64_t black_attacks = 0;
    PlyState plies[PLY_COUNT] = {};

    // ---- the rules of the problem ----
    int knight_slide_flag = KNIGHT_LEAPS;
    // What the mating move must meet, applied at ply target_depth.
    MateConditions conditions;
    // Goal and order of the moves (the menus always solve plain helpmates).
    PlayRules play_rules;
    // The depth being searched; 0 means no conditions at all (speed test).
    int target_depth = 0;
    // The side that gives mate at the target depth.
    int mating_side = WHITE;

    // ---- counters ----
    // Every move made, legal or not, since the last reset.
    std::uint64_t moves_searched = 0;
    // The largest move list met since the last reset.
    int largest_move_count = 0;
};

// The problem the dialogue has set up: the position read last, the knight
// switch, and the counters the menus report. Searches start from a copy.
extern SearchState problem_state;

constexpr int rank_of(int square) { return (square - 10) / 10; }
constexpr int file_of(int square) { return square - 10 * rank_of(square) - 10; }
constexpr int square_at(int file, int rank) { return 10 * rank + 10 + file; }
constexpr bool is_on_board(int square) {
    return square >= A1 && square <= H8 && file_of(square) >= 1 && file_of(square) <= 8;
}
constexpr int bit_of(int square) { return 8 * (rank_of(square) - 1) + file_of(square) - 1; }

// Outcome of reading a position string.
enum class PositionError {
    NONE,
    UNKNOWN_CHARACTER,
    RANK_TOO_LONG,
    TOO_FEW_RANKS,
    KINGS_MISSING,
    SIDE_NOT_TO_MOVE_IN_CHECK,
};

// A position to set up, however it was written down: the board (EDGE
// around the 64 squares), who moves first, the castling rights and the en
// passant square (0 for none).
struct PositionSetup {
    std::int8_t board[BOARD_CELLS];
    int side;
    std::int8_t castling[4];
    int en_passant_square;
};

// An empty board, White to move, no castling, no en passant.
PositionSetup empty_setup();

// Reads the board part of a position string (ranks 8 to 1 separated by
// '/', 'S' / 's' for a rook that may not castle) into the setup, with the
// castling rights of the kings and rooks at home. `end` receives the
// position of the character after the eighth rank. Nothing is set up yet.
PositionError read_board(const char* text, PositionSetup& setup, int& end);

// Sets up ply 0 of the state from the setup with the moves of the side to
// move. A castling right is kept only with its king and rook at home, an en
// passant square only where a pawn of the other side has just made its
// double step past it. A board without one king of each colour, or on which
// the side not to move is in check (its king could be taken), is refused
// with the reason; the state's position then stays untouched.
PositionError set_up_position(SearchState& state, const PositionSetup& setup);

// Reads a position string (the board as read_board reads it, then the side
// letter 'b' or 'w' after the last '/'; the rest is ignored) and sets it up.
PositionError read_position(SearchState& state, const char* text);

// Rebuilds the occupancy bits from the board (after the board was set up).
void recount_pieces(SearchState& state);

// Sets up ply 0 of the current board: attack map of the side not to move,
// then the moves of the side to move.
void set_up_ply_zero(SearchState& state);

}  // namespace marvelon
