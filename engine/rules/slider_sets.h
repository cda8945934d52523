// Rook and bishop reach in one look-up each (the multiply-and-shift
// "magic" index into a table of every reachable set), for the orthodox
// lines, and the squares between two squares of one line.
//
// For each square, the men that can stop a rook or bishop there (the
// squares of its lines short of the board's edge) are multiplied by a
// constant of the square; the top bits of the product number the pattern of
// those men, and the table holds the reach for that number.  The constants
// were found once by a seeded search so that no two patterns with different
// reach share a number; the tests check every pattern of every square.
#pragma once

#include "engine/rules/bitboard.h"

namespace korvane {

struct SliderIndex {
    Bitboard blockers;   // the squares whose men can stop the slider
    Bitboard constant;
    const Bitboard* reach;
    int shift;
};
struct SliderTables {
    SliderIndex rook[64];
    SliderIndex bishop[64];
    Bitboard between[64][64];  // squares strictly between two squares of one line, else 0
    int8_t line[64][64];       // number of the king-step line from the first towards the second, -1 when none
};
extern const SliderTables& SLIDERS;

// The look-ups are forced inline: the functions compiled twice for the
// population count (KORVANE_POPCOUNT_CLONES) did not take them inline on
// their own, and there a call cost as much as the look-up it made.
[[gnu::always_inline]] inline Bitboard slider_reach(const SliderIndex& index, Bitboard occupied) {
    return index.reach[((occupied & index.blockers) * index.constant) >> index.shift];
}
[[gnu::always_inline]] inline Bitboard rook_reach(int s, Bitboard occupied) {
    return slider_reach(SLIDERS.rook[s], occupied);
}
[[gnu::always_inline]] inline Bitboard bishop_reach(int s, Bitboard occupied) {
    return slider_reach(SLIDERS.bishop[s], occupied);
}

// The reach of the orthodox line set of a table's line_kind over the men
// of `occupied`, followed as rays.
inline Bitboard line_kind_reach(int kind, int s, Bitboard occupied) {
    if (kind == ROOK) return rook_reach(s, occupied);
    if (kind == BISHOP) return bishop_reach(s, occupied);
    return rook_reach(s, occupied) | bishop_reach(s, occupied);
}

// The squares a man moving by `sets` reaches: a look-up for the orthodox
// riders, the table's lines or leaps otherwise.
inline Bitboard man_reach(const TableSets& sets, int s, Bitboard occupied) {
    if (sets.rider && sets.line_kind != 0) return line_kind_reach(sets.line_kind, s, occupied);
    return table_attacks(sets, s, occupied);
}

// The same reach walked line by line, for the tests.
Bitboard rook_reach_by_lines(int s, Bitboard occupied);
Bitboard bishop_reach_by_lines(int s, Bitboard occupied);

}  // namespace korvane
