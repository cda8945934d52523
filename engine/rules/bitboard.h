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
// The bit of each square, the sets of men and the bit operations are those
// of the board (engine/board/men_sets.h).
#pragma once

#include <cstdint>

#include "engine/board/board.h"
#include "engine/board/men_sets.h"
#include "engine/rules/pieces.h"

namespace korvane {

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

}  // namespace korvane
