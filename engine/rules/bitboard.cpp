#include "engine/rules/bitboard.h"

namespace korvane {

namespace {

// Rank and file change of a square offset: offset = 10 * ranks + files, with
// the files between -4 and 5 (every offset a table holds moves at most two
// files).
struct Displacement {
    int ranks;
    int files;
};
constexpr Displacement displacement_of(int offset) {
    int files = ((offset % 10) + 10) % 10;
    if (files > 5) files -= 10;
    return {(offset - files) / 10, files};
}

constexpr LineTables make_line_tables() {
    LineTables t{};
    for (int line = 0; line < LINE_COUNT; ++line) {
        const Displacement d = displacement_of(LINE_OFFSETS[line]);
        t.rising[line] = LINE_OFFSETS[line] > 0;
        for (int s = 0; s < 64; ++s) {
            int rank = s / 8, file = s % 8;
            bool first = true;
            for (;;) {
                rank += d.ranks;
                file += d.files;
                if (rank < 0 || rank > 7 || file < 0 || file > 7) break;
                const Bitboard bit = Bitboard{1} << (8 * rank + file);
                t.ray[line][s] |= bit;
                if (first) t.step[line][s] = bit;
                first = false;
            }
        }
    }
    return t;
}

constexpr LineTables LINE_TABLES = make_line_tables();

// An offset a direction table holds is one of the lines' offsets; the rest
// of the -22..22 range has no line.
struct LineNumbers {
    int8_t of[45];
    constexpr LineNumbers() : of() {
        for (int8_t& n : of) n = -1;
        for (int line = 0; line < LINE_COUNT; ++line) of[LINE_OFFSETS[line] + 22] = static_cast<int8_t>(line);
    }
};
constexpr LineNumbers LINE_NUMBERS;

void make_sets(TableSets& sets, const int8_t* table) {
    sets.rider = table[0] == RIDER;
    sets.count = 0;
    for (Bitboard& leaps : sets.leaps) leaps = 0;
    for (int i = 1; i < DIRECTION_TABLE_SIZE && table[i] != LIST_END; ++i) {
        const int line = line_of_offset(table[i]);
        if (line < 0) continue;  // no table holds such an offset
        sets.lines[sets.count++] = static_cast<int8_t>(line);
        for (int s = 0; s < 64; ++s) sets.leaps[s] |= LINE_TABLES.step[line][s];
    }
    // Lines 0..7 are the king steps; the even ones run along ranks and files.
    unsigned straight = 0, diagonal = 0, other = 0;
    for (int i = 0; i < sets.count; ++i) {
        const int line = sets.lines[i];
        if (line >= 8)
            other |= 1u;
        else if (line % 2 == 0)
            straight |= 1u << line;
        else
            diagonal |= 1u << line;
    }
    const bool all_straight = straight == 0x55u, all_diagonal = diagonal == 0xAAu;
    sets.line_kind = 0;
    if (other == 0 && all_straight && all_diagonal) sets.line_kind = QUEEN;
    if (other == 0 && all_straight && diagonal == 0) sets.line_kind = ROOK;
    if (other == 0 && all_diagonal && straight == 0) sets.line_kind = BISHOP;
}

}  // namespace

const LineTables& LINES = LINE_TABLES;
PieceTableSets table_sets;

int line_of_offset(int offset) {
    if (offset < -22 || offset > 22) return -1;
    return LINE_NUMBERS.of[offset + 22];
}

void refresh_table_sets() {
    make_sets(table_sets.king, king_directions);
    make_sets(table_sets.queen, queen_directions);
    make_sets(table_sets.rook, rook_directions);
    make_sets(table_sets.bishop, bishop_directions);
    make_sets(table_sets.knight, knight_directions);
}

}  // namespace korvane
