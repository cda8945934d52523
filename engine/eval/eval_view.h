// Helpers shared by the evaluation's source files: reading the board and the
// attack maps from one colour's point of view, so that a rule is written once
// for "own" and "enemy" and serves both colours.  C is WHITE (1) or BLACK (-1);
// "own code" means board value times C, so own men are 2..7 and enemy men
// -2..-7.  Divisions truncate towards zero, so working in the own view and
// multiplying the result by C gives exactly the mirrored white rule.
#pragma once

#include <array>
#include <cstdint>

#include "engine/board/board.h"
#include "engine/board/lines.h"
#include "engine/eval/eval.h"
#include "engine/rules/attacks.h"

namespace korvane::eval_view {

// Cheapest attacker code of the own side on a board square: 2..7, 8 = none.
template <int C>
inline int own_attacker(int square) {
    expect_map_cells(C);
    return C == WHITE ? white_attacks[square] : -black_attacks[square];
}
// Cheapest attacker code of the enemy on a board square: 2..7, 8 = none.
template <int C>
inline int enemy_attacker(int square) {
    expect_map_cells(-C);
    return C == WHITE ? -black_attacks[square] : white_attacks[square];
}
inline bool is_attacker(int code) { return code <= KING; }

// Attack map reads for squares that may lie off the board (squares two ranks
// ahead of a pawn near the edge): off the board nothing attacks.
template <int C>
inline int own_attacker_or_none(int square) {
    return board[square] == EDGE ? NO_WHITE_ATTACKER : own_attacker<C>(square);
}
template <int C>
inline int enemy_attacker_or_none(int square) {
    return board[square] == EDGE ? NO_WHITE_ATTACKER : enemy_attacker<C>(square);
}

// The man on a square in the own view (own men positive).
template <int C>
inline int own_code(int square) {
    return C * board[square];
}

// Piece lists of a colour.
template <int C>
inline const PieceList& list_of(int white_index) {
    return position.piece_list[C == WHITE ? white_index : white_index + BLACK_QUEENS];
}

// Rank counted from the colour's own side (1 = its back rank).
template <int C>
inline int relative_rank(int square) {
    const int rank = rank_of[square];
    return C == WHITE ? rank : 9 - rank;
}

// Every cell 0..119 with its ranks mirrored (e7 -> e2), made at compile time
// so that a black square costs one load instead of a division and a
// remainder by 10.
struct MirroredCells {
    int8_t of[120];
    constexpr MirroredCells() : of() {
        for (int square = 0; square < 120; ++square)
            of[square] = static_cast<int8_t>(10 * (11 - square / 10) + square % 10);
    }
};
inline constexpr MirroredCells MIRRORED_CELLS;

// The square (a cell 0..119) as seen from colour C's side: for Black the
// ranks are mirrored (e7 reads as e2).
template <int C>
constexpr int relative_square(int square) {
    return C == WHITE ? square : MIRRORED_CELLS.of[square];
}

// One rank forward for the colour.
template <int C>
inline constexpr int forward() {
    return 10 * C;
}

// Builds a 120-cell square table from an 8 x 8 table written with rank 8 in
// the first row (as printed on a diagram), optionally with the ranks mirrored.
constexpr SquareTable square_table(const int32_t (&rows)[8][8], bool mirrored) {
    SquareTable table{};
    for (int row = 0; row < 8; ++row) {
        const int rank = mirrored ? row + 1 : 8 - row;
        for (int file = 1; file <= 8; ++file) table[square_of(file, rank)] = rows[row][file - 1];
    }
    return table;
}

}  // namespace korvane::eval_view
