// Bitboards beside the mailbox board: one bit per board square (bit
// 8 * (rank - 1) + (file - 1), so a1 is bit 0 and h8 bit 63), with the
// tables that turn the working direction tables into attack sets.
//
// Every table is made by stepping over ranks and files, never by reading the
// mailbox, and a step that leaves the eight files or the eight ranks ends the
// line.  That is exactly what the mailbox does with its border: a step of at
// most two files that leaves the board lands on one of the two border columns
// between the rows, a step of at most two ranks on the border rows or the
// margins around them.  So a set made here holds the squares a walk over the
// mailbox reaches, for every offset any direction table uses.
//
// Nothing here needs a processor-specific instruction: the bit scans and
// population counts are those of <bit>, which the compiler turns into single
// instructions where the processor has them.
#pragma once

#include <bit>
#include <cstdint>

#include "engine/board/board.h"
#include "engine/rules/pieces.h"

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

// Every square offset that a direction table can hold: the eight king steps,
// the eight knight leaps, and the korvane and alfil leaps of the variants.
// A line is the repetition of one offset.
constexpr int LINE_COUNT = 24;
inline constexpr int8_t LINE_OFFSETS[LINE_COUNT] = {
    -1, 9, 10, 11, 1, -9, -10, -11,     // king steps, queen, rook and bishop lines
    8, 19, 21, 12, -8, -19, -21, -12,   // knight leaps
    -2, 20, 2, -20,                     // korvane leaps
    -18, 22, 18, -22,                   // alfil leaps
};

// Number of the line of an offset (-22..22), -1 for an offset no table has.
int line_of_offset(int offset);

// The line tables: for line l and bit index s, the squares reached by
// stepping from s by the line's offset again and again until the board ends
// (s itself excluded), and the single square one step away (or none).
struct LineTables {
    Bitboard ray[LINE_COUNT][64];
    Bitboard step[LINE_COUNT][64];
    bool rising[LINE_COUNT];  // the offset raises the bit index
};
extern const LineTables& LINES;

// The squares a rider on bit s reaches along line l over the men of
// `occupied`: every empty square, and the first man, whatever its colour.
// The first man is the nearest set bit of the line, the lowest for a rising
// offset and the highest for a falling one.
inline Bitboard line_attacks(int line, int s, Bitboard occupied) {
    Bitboard reach = LINES.ray[line][s];
    const Bitboard blockers = reach & occupied;
    if (blockers != 0)
        reach ^= LINES.ray[line][LINES.rising[line] ? lowest_bit(blockers) : highest_bit(blockers)];
    return reach;
}
// The first man on line l from s, as a bit index; -1 when the line is empty
// up to the edge.
inline int first_man_on_line(int line, int s, Bitboard occupied) {
    const Bitboard blockers = LINES.ray[line][s] & occupied;
    if (blockers == 0) return -1;
    return LINES.rising[line] ? lowest_bit(blockers) : highest_bit(blockers);
}

// One working direction table seen as bitboards: its lines in table order,
// whether the piece rides along them, and the union of its single steps from
// every square (the whole reach of a leaper).
struct TableSets {
    bool rider = false;
    // The orthodox line set the table's lines make, whatever their order:
    // ROOK (the four rank and file lines), BISHOP (the four diagonals),
    // QUEEN (all eight), 0 for any other set.
    int8_t line_kind = 0;
    int8_t count = 0;
    int8_t lines[DIRECTION_TABLE_SIZE];
    Bitboard leaps[64];
};

// The five working tables as sets, made again whenever a set-up has changed
// the working tables (refresh_table_sets).
struct PieceTableSets {
    TableSets king, queen, rook, bishop, knight;
};
extern PieceTableSets table_sets;
void refresh_table_sets();

// The squares a man moving by `sets` from bit s reaches: its leaps, or the
// lines it rides up to and including the first man of each.
inline Bitboard table_attacks(const TableSets& sets, int s, Bitboard occupied) {
    if (!sets.rider) return sets.leaps[s];
    Bitboard reach = 0;
    for (int i = 0; i < sets.count; ++i) reach |= line_attacks(sets.lines[i], s, occupied);
    return reach;
}

// Files a and h, and the squares attacked by a set of pawns of each colour
// (a white pawn takes towards +9 and +11 on the mailbox, a black one towards
// -9 and -11).
constexpr Bitboard FILE_A_SET = 0x0101010101010101ull;
constexpr Bitboard FILE_H_SET = 0x8080808080808080ull;
inline Bitboard white_pawn_attacks(Bitboard pawns) {
    return ((pawns & ~FILE_A_SET) << 7) | ((pawns & ~FILE_H_SET) << 9);
}
inline Bitboard black_pawn_attacks(Bitboard pawns) {
    return ((pawns & ~FILE_A_SET) >> 9) | ((pawns & ~FILE_H_SET) >> 7);
}

// The men of the board as sets: both colours, and each colour's men by
// code (index 2..7).
struct BoardSets {
    Bitboard occupied = 0;
    Bitboard white = 0, black = 0;
    Bitboard white_kind[8] = {}, black_kind[8] = {};
};
// Read from the board (the mailbox cells of the 64 squares).
BoardSets board_sets();

}  // namespace korvane
