// The men of the board as bitboards, one bit per board square (bit
// 8 * (rank - 1) + (file - 1), so a1 is bit 0 and h8 bit 63), kept beside the
// mailbox board by make and unmake and set afresh by every load: the sets
// every faster routine of the rules, the evaluation and perft reads.
//
// Nothing here needs a processor-specific instruction: the bit scans and
// population counts are those of <bit>, which the compiler turns into single
// instructions where the processor has them.
#pragma once

#include <bit>
#include <cstdint>

#include "engine/board/board.h"

namespace korvane {

using Bitboard = uint64_t;

// Bit index (0..63) of each mailbox cell, -1 off the board; and back.
struct SquareIndex {
    int8_t of_cell[120];
    int8_t cell_of[64];
    constexpr SquareIndex() : of_cell(), cell_of() {
        for (int cell = 0; cell < 120; ++cell) of_cell[cell] = -1;
        for (int rank = 1; rank <= 8; ++rank)
            for (int file = 1; file <= 8; ++file) {
                const int index = 8 * (rank - 1) + (file - 1);
                of_cell[square_of(file, rank)] = static_cast<int8_t>(index);
                cell_of[index] = static_cast<int8_t>(square_of(file, rank));
            }
    }
};
inline constexpr SquareIndex SQUARE_INDEX;

inline int bit_index(int cell) { return SQUARE_INDEX.of_cell[cell]; }
inline int cell_of_bit(int index) { return SQUARE_INDEX.cell_of[index]; }
// The bit of a mailbox cell; 0 for a cell off the board.
inline Bitboard cell_bit(int cell) {
    const int index = SQUARE_INDEX.of_cell[cell];
    return index < 0 ? 0 : Bitboard{1} << index;
}

inline int lowest_bit(Bitboard set) { return std::countr_zero(set); }
inline int highest_bit(Bitboard set) { return 63 - std::countl_zero(set); }
// The population count.  Where the build targets a processor with the
// instruction (-mpopcnt, or a -march that has it) it is used throughout.
// Otherwise, on x86-64 with the GNU toolchain, the functions that count a
// great deal are compiled twice (KORVANE_POPCOUNT_CLONES) and the loader
// picks the one with the instruction when the processor has it; elsewhere
// the count is made by additions of neighbouring bit fields.
#if defined(__POPCNT__)
#define KORVANE_POPCOUNT_CLONES
inline int bit_count(Bitboard set) { return std::popcount(set); }
#elif (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && defined(__ELF__)
#define KORVANE_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
inline int bit_count(Bitboard set) { return std::popcount(set); }
#else
#define KORVANE_POPCOUNT_CLONES
inline int bit_count(Bitboard set) {
    set -= (set >> 1) & 0x5555555555555555ull;
    set = (set & 0x3333333333333333ull) + ((set >> 2) & 0x3333333333333333ull);
    set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((set * 0x0101010101010101ull) >> 56);
}
#endif

// The men of the board as sets: every occupied square, both colours, and
// each colour's men by code (index 2..7).
struct BoardSets {
    Bitboard occupied = 0;
    Bitboard white = 0, black = 0;
    Bitboard white_kind[8] = {}, black_kind[8] = {};
};

// The sets of the board as it stands, kept by make and unmake (which change
// them square by square next to the board writes) and made afresh from the
// board by every load (refresh_men_sets).  The whole-position consistency
// check compares them with the board.
extern BoardSets men_sets;

// Read from the board (the mailbox cells of the 64 squares).
BoardSets board_sets();
inline void refresh_men_sets() { men_sets = board_sets(); }

// Puts the man `code` on `cell` into the sets, or takes it out: the same
// change either way.  Any cell content other than a man (a fault a test may
// plant) still changes only bits of this one square.
inline void toggle_man(BoardSets& sets, int cell, int code) {
    const Bitboard bit = cell_bit(cell);
    sets.occupied ^= bit;
    if (code > 0) {
        sets.white ^= bit;
        sets.white_kind[code & 7] ^= bit;
    } else {
        sets.black ^= bit;
        sets.black_kind[-code & 7] ^= bit;
    }
}

}  // namespace korvane
