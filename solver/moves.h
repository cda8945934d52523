// Moves: the attack maps, the move generator, and make / take back.
#pragma once

#include <cstdint>

#include "position.h"

namespace marvelon {

// Attack maps: one bit per square (bit 8 * (rank - 1) + file - 1, as the
// occupancy bits), set on every square the side attacks. Each is rebuilt
// whenever the moves or the attacks of its side are generated.
extern std::uint64_t white_attacks;
extern std::uint64_t black_attacks;

// True when side's attack map marks the square.
inline bool is_attacked_by(int side, int square) {
    const std::uint64_t map = side == WHITE ? white_attacks : black_attacks;
    return (map >> bit_of(square)) & 1u;
}

// Slide flag of the piece with the knight code: 1 = knight, 7 = nightrider
// (repeats its knight step over empty squares).
constexpr int KNIGHT_LEAPS = 1;
constexpr int KNIGHT_RIDES = 7;
extern int knight_slide_flag;

// Promotion codes: 111..114 capture with step 9, 116..119 push (step 10),
// 121..124 capture with step 11 (steps for White, negated for Black); the
// last digit orders queen, rook, bishop, knight.
constexpr int FIRST_PROMOTION_CODE = 111;

// The depth being searched; make move applies the problem conditions at this
// ply. 0 means no conditions at all (speed test).
extern int target_depth;
// The side that gives mate at the target depth.
extern int mating_side;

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
// The rules of the current search; the dialogue always solves plain
// helpmates with the start-up value.
extern PlayRules play_rules;

// Every move made, legal or not, since the last reset.
extern std::uint64_t moves_searched;
// The largest move list met since the last reset.
extern int largest_move_count;

// Builds the attack map of side only.
void build_attack_map(int side);

// Builds the move list of side at the current ply (and side's attack map).
// The other side's map must be up to date: king moves onto squares it
// attacks are left out, and castling needs it.
void generate_moves(int side);

// Counts the moves generate_moves would list for side at the current ply,
// without listing them (the same maps must be up to date).
int count_moves(int side);

// Makes the move under the current ply's index and steps to the next ply.
// Returns true when the move is rejected (illegal, or breaking a condition
// of the problem); the caller must then take it back at once as well.
bool make_move();

// Returns to the previous ply and steps its index to the next move.
void take_back();

// Decoding of move-list to-bytes.
constexpr bool is_promotion_code(int to_byte) { return to_byte > LAST_SQUARE; }
// The square a promotion code leads to from `from` for the side.
constexpr int promotion_target(int from, int code, int side) {
    return from + (9 + (code - FIRST_PROMOTION_CODE) / 5) * side;
}
// The (positive) piece a promotion code makes.
constexpr int promotion_piece(int code) {
    constexpr int pieces[4] = {QUEEN, ROOK, BISHOP, KNIGHT};
    return pieces[(code - FIRST_PROMOTION_CODE) % 5];
}

}  // namespace marvelon
