// Moves: the attack maps, the move generator, and make / take back.
#pragma once

#include <cstdint>

#include "position.h"

namespace marvelon {

// True when side's attack map marks the square.
inline bool is_attacked_by(const SearchState& state, int side, int square) {
    const std::uint64_t map = side == WHITE ? state.white_attacks : state.black_attacks;
    return (map >> bit_of(square)) & 1u;
}

// Promotion codes: 111..114 capture with step 9, 116..119 push (step 10),
// 121..124 capture with step 11 (steps for White, negated for Black); the
// last digit orders queen, rook, bishop, knight.
constexpr int FIRST_PROMOTION_CODE = 111;

// Builds the attack map of side only.
void build_attack_map(SearchState& state, int side);

// Builds the move list of side at the current ply (and side's attack map).
// The other side's map must be up to date: king moves onto squares it
// attacks are left out, and castling needs it.
void generate_moves(SearchState& state, int side);

// Counts the moves generate_moves would list for side at the current ply,
// without listing them (the same maps must be up to date).
int count_moves(SearchState& state, int side);

// Makes the move under the current ply's index and steps to the next ply.
// Returns true when the move is rejected (illegal, or breaking a condition
// of the problem); the caller must then take it back at once as well.
bool make_move(SearchState& state);

// Returns to the previous ply and steps its index to the next move.
void take_back(SearchState& state);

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
