// Lines on the board as occupancy bits: the tables the move generator and
// the search's move filters share (all fixed at compile time).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "moves.h"
#include "position.h"

namespace marvelon::lines {

#define LINE_STEP [[gnu::always_inline]] inline

// ---- lines on the board ----
//
// The generator works line by line. Directions 0..7 are the queen's steps,
// 8..15 the knight's, each in the order the piece tables give them:
inline constexpr int DIRECTION_STEPS[16] = {-1, 9, 10, 11, 1, -9, -10, -11,   // king, queen
                                     8, 19, 21, 12, -8, -19, -21, -12};  // knight
inline constexpr int KING_DIRECTIONS[8] = {0, 1, 2, 3, 4, 5, 6, 7};
inline constexpr int KNIGHT_DIRECTIONS[8] = {8, 9, 10, 11, 12, 13, 14, 15};

// A line from a square in one direction: its squares as occupancy bits, and
// the same squares as square indices in walking order (packed, nearest in the
// lowest byte, zeros after the last). A positive step raises the bit index,
// so walking a line meets its bits in rising order, a negative one in falling
// order.
struct Lines {
    std::uint64_t bits[16][64];
    std::uint64_t squares[16][64];
};

inline constexpr Lines make_lines(int longest) {
    Lines lines{};
    for (int direction = 0; direction < 16; ++direction) {
        for (int bit = 0; bit < 64; ++bit) {
            const int step = DIRECTION_STEPS[direction];
            int square = square_at(bit % 8 + 1, bit / 8 + 1) + step;
            for (int length = 0; length < longest && is_on_board(square); ++length, square += step) {
                lines.bits[direction][bit] |= std::uint64_t{1} << bit_of(square);
                lines.squares[direction][bit] |= std::uint64_t(square) << (8 * length);
            }
        }
    }
    return lines;
}

// Lines of sliding pieces (to the edge of the board) and of single steps.
inline constexpr Lines sliding_lines = make_lines(7);
inline constexpr Lines single_steps = make_lines(1);

struct SquareTables {
    std::uint8_t square_of_bit[64];
    std::int8_t bit_of_square[BOARD_CELLS];
    std::int8_t rank_of_square[BOARD_CELLS];
};

inline constexpr SquareTables make_square_tables() {
    SquareTables tables{};
    for (int square = 0; square < BOARD_CELLS; ++square) {
        tables.bit_of_square[square] = static_cast<std::int8_t>(is_on_board(square) ? bit_of(square) : 0);
        tables.rank_of_square[square] = static_cast<std::int8_t>(rank_of(square));
    }
    for (int bit = 0; bit < 64; ++bit)
        tables.square_of_bit[bit] = static_cast<std::uint8_t>(square_at(bit % 8 + 1, bit / 8 + 1));
    return tables;
}

inline constexpr SquareTables square_tables = make_square_tables();

inline std::uint64_t mask_of(int square) { return std::uint64_t{1} << square_tables.bit_of_square[square]; }

// The squares a pawn of the side on a bit attacks.
struct PawnAttacks {
    std::uint64_t bits[2][64];
};

inline constexpr PawnAttacks make_pawn_attacks() {
    PawnAttacks attacks{};
    for (int bit = 0; bit < 64; ++bit) {
        const int square = square_at(bit % 8 + 1, bit / 8 + 1);
        for (int side_index = 0; side_index < 2; ++side_index) {
            const int side = side_index == 0 ? WHITE : BLACK;
            for (const int step : {9 * side, 11 * side})
                if (is_on_board(square + step)) attacks.bits[side_index][bit] |= std::uint64_t{1} << bit_of(square + step);
        }
    }
    return attacks;
}

inline constexpr PawnAttacks pawn_attacks = make_pawn_attacks();

template <int SIDE>
std::uint64_t& pieces_of(SearchState& state) {
    return SIDE == WHITE ? state.white_pieces : state.black_pieces;
}
template <int SIDE>
std::uint64_t pieces_of(const SearchState& state) {
    return SIDE == WHITE ? state.white_pieces : state.black_pieces;
}

template <int SIDE>
std::uint64_t* kinds_of(SearchState& state) {
    return state.pieces_by_kind[SIDE == WHITE ? 0 : 1];
}
template <int SIDE>
const std::uint64_t* kinds_of(const SearchState& state) {
    return state.pieces_by_kind[SIDE == WHITE ? 0 : 1];
}

template <int SIDE>
std::uint64_t& attacks_of(SearchState& state) {
    return SIDE == WHITE ? state.white_attacks : state.black_attacks;
}
template <int SIDE>
std::uint64_t attacks_of(const SearchState& state) {
    return SIDE == WHITE ? state.white_attacks : state.black_attacks;
}

// True for a piece of the other side than SIDE; EDGE is no piece.
template <int SIDE>
bool is_enemy(int content) {
    return SIDE == WHITE ? content < 0 : content > EDGE;
}

// The squares of a line up to and including the first piece on it: all of
// them are attacked, and all but a piece of the mover's own are targets. A
// sentinel bit at the far corner stands in for "no piece on the line".
template <int DIRECTION>
LINE_STEP std::uint64_t reach_along(int bit, std::uint64_t occupied) {
    const std::uint64_t line = sliding_lines.bits[DIRECTION][bit];
    int first_piece;
    if constexpr (DIRECTION_STEPS[DIRECTION] > 0)
        first_piece = __builtin_ctzll((line & occupied) | (std::uint64_t{1} << 63));
    else
        first_piece = 63 - __builtin_clzll((line & occupied) | 1u);
    return line & ~sliding_lines.bits[DIRECTION][first_piece];
}

// The lines of a piece kind, as lists of directions fixed at compile time.
template <int... DIRECTIONS>
struct LineSet {};
using KingOrQueenLines = LineSet<0, 1, 2, 3, 4, 5, 6, 7>;  // -1, 9, 10, 11, 1, -9, -10, -11
using RookLines = LineSet<0, 2, 4, 6>;                     // -1, 10, 1, -10
using BishopLines = LineSet<1, 3, 5, 7>;                   // 9, 11, -9, -11
using KnightLines = LineSet<8, 9, 10, 11, 12, 13, 14, 15>;

// Every square the lines reach, in any order.
template <int... DIRECTIONS>
LINE_STEP std::uint64_t reach_of(LineSet<DIRECTIONS...>, int bit, std::uint64_t occupied) {
    return (reach_along<DIRECTIONS>(bit, occupied) | ...);
}

// All the squares one step of the king or the knight reaches from a bit.
struct StepTargets {
    std::uint64_t king[64];
    std::uint64_t knight[64];
};

inline constexpr StepTargets make_step_targets() {
    StepTargets targets{};
    for (int bit = 0; bit < 64; ++bit) {
        for (const int direction : KING_DIRECTIONS) targets.king[bit] |= single_steps.bits[direction][bit];
        for (const int direction : KNIGHT_DIRECTIONS) targets.knight[bit] |= single_steps.bits[direction][bit];
    }
    return targets;
}

inline constexpr StepTargets step_targets = make_step_targets();

// The squares the side's pawns attack, all at once: a capture step changes
// the file, so pawns on the edge file it would leave the board over drop out.
inline constexpr std::uint64_t FILE_A = 0x0101010101010101ull;
inline constexpr std::uint64_t FILE_H = FILE_A << 7;

template <int SIDE>
std::uint64_t pawn_attacks_of(std::uint64_t pawns) {
    if (SIDE == WHITE) return ((pawns & ~FILE_A) << 7) | ((pawns & ~FILE_H) << 9);
    return ((pawns & ~FILE_H) >> 7) | ((pawns & ~FILE_A) >> 9);
}

template <typename LINES>
std::uint64_t attacks_of_sliders(std::uint64_t pieces, LINES lines, std::uint64_t occupied) {
    std::uint64_t attacked = 0;
    for (; pieces != 0; pieces &= pieces - 1) attacked |= reach_of(lines, __builtin_ctzll(pieces), occupied);
    return attacked;
}

inline constexpr std::uint64_t RANK_1 = 0xFFull;
inline constexpr std::uint64_t RANK_8 = RANK_1 << 56;

template <int SIDE>
std::uint64_t one_rank_forward(std::uint64_t bits) {
    return SIDE == WHITE ? bits << 8 : bits >> 8;
}


#undef LINE_STEP

}  // namespace marvelon::lines
