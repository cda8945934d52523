// Fixed tables of squares and lines, made at compile time: the rank and file
// of a square, the step of the line joining two squares, a square's colour
// and its closeness to the centre.
#pragma once

#include <array>
#include <cstdint>

namespace korvane {

// For squares 21..98: (index - 10) / 10 and (index - 10) % 10; 0 off the board.
inline constexpr std::array<int8_t, 120> rank_of = [] {
    std::array<int8_t, 120> table{};
    for (int square = 21; square <= 98; ++square) table[square] = static_cast<int8_t>((square - 10) / 10);
    return table;
}();
inline constexpr std::array<int8_t, 120> file_of = [] {
    std::array<int8_t, 120> table{};
    for (int square = 21; square <= 98; ++square) table[square] = static_cast<int8_t>((square - 10) % 10);
    return table;
}();

// Unit step of the file, diagonal, rank or anti-diagonal joining two squares,
// indexed by the absolute difference of their indices (0..77): 1, 9, 10 or
// 11; 0 when no line can join them.  A few unaligned pairs share a
// difference with aligned ones; a walk along the step finds the board's edge
// for them.
constexpr int RAY_DIFFERENCE_LIMIT = 78;
inline constexpr std::array<int8_t, RAY_DIFFERENCE_LIMIT> ray_step = [] {
    std::array<int8_t, RAY_DIFFERENCE_LIMIT> table{};
    for (int d = 1; d <= 7; ++d) {
        table[d] = 1;
        table[9 * d] = 9;
        table[10 * d] = 10;
        table[11 * d] = 11;
    }
    return table;
}();

// Centre closeness of each board square: 4 x (min(f, 9 - f) + min(r, 9 - r) - 2),
// 0 in the corners, 24 on d4, e4, d5 and e5, 0 off the board.  Move ordering
// and the bishop's activity read it.
inline constexpr std::array<int8_t, 120> centre_table = [] {
    std::array<int8_t, 120> table{};
    for (int rank = 1; rank <= 8; ++rank)
        for (int file = 1; file <= 8; ++file) {
            const int from_edge = (file < 9 - file ? file : 9 - file) + (rank < 9 - rank ? rank : 9 - rank);
            table[10 * (rank + 1) + file] = static_cast<int8_t>(4 * (from_edge - 2));
        }
    return table;
}();

// Colour of a board square: -1 dark, +1 light; a1 is dark.
constexpr int square_colour(int square) {
    const int file = (square - 10) % 10;
    const int rank = (square - 10) / 10;
    return (file % 2) == (rank % 2) ? -1 : 1;
}

}  // namespace korvane
