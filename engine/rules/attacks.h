// Attack maps and check state, left behind by every pass of the generator
// over one side's men.
#pragma once

#include <cstdint>

#include "engine/board/men_sets.h"

namespace korvane {

// White's map: the lowest code (2..7) of a white man attacking the square, 8
// when none; black's map: the code nearest zero (-2..-7), -8 when none.  A
// square is attacked by white when white_attacks <= 7, by black when
// black_attacks >= -7.
constexpr int8_t NO_WHITE_ATTACKER = 8;
constexpr int8_t NO_BLACK_ATTACKER = -8;
extern int8_t white_attacks[120];
extern int8_t black_attacks[120];
// Passes that have written each colour's map so far: a reader that keeps
// something derived from a map keeps the number with it, and a new number
// means a new map.  Every pass of the generator counts; anything else that
// writes a map (a test mirroring the position) calls note_maps_written().
struct MapWrites {
    uint64_t white = 0;
    uint64_t black = 0;
};
extern MapWrites map_writes;
inline void note_maps_written() {
    ++map_writes.white;
    ++map_writes.black;
}
// A map held as sets.  The search's scans may leave a side's map unwritten
// and keep it as sets instead (see attack_sets.h, scan_into_sets): the cells
// are written only when something reads them (ensure_attack_maps), since
// most nodes read the maps only through the evaluation's sets and the attack
// test below.  `white` and
// `black` name the pass (its map_writes number) whose map the sets hold;
// any later pass of that colour, or note_maps_written(), ends the stand-in.
// The attacked sets answer attacked_by meanwhile.
constexpr uint64_t NO_MAP_AS_SETS = ~uint64_t{0} >> 1;
struct MapsAsSets {
    uint64_t white = NO_MAP_AS_SETS;
    uint64_t black = NO_MAP_AS_SETS;
    Bitboard white_attacked = 0, black_attacked = 0;
};
extern MapsAsSets maps_as_sets;
// Whether the map of `side` is held as sets, its cells not yet written.
inline bool map_held_as_sets(int side) {
    return side > 0 ? maps_as_sets.white == map_writes.white : maps_as_sets.black == map_writes.black;
}
// Checked builds: a reader of a map's cells says so first, and a map still
// held as sets there (a reader that skipped ensure_attack_maps) stops the
// program.
#ifdef KORVANE_CHECKED
void expect_map_cells(int side);
#else
inline void expect_map_cells(int) {}
#endif
// Templates copied over a map (squares 21..99) before each generation.
extern int8_t white_attack_template[120];
extern int8_t black_attack_template[120];

// What the last scan of the side to move's men found about checks: the first
// checker's ray and square, the king it attacks, a second checker's
// direction, the squares where a man can stop the check, and whether the
// side to move could take the enemy king.  The member initialisers are the
// program-start values: no check found.
struct CheckState {
    int8_t indicator = 0;         // ray offset from checker towards king, 0 = none
    int8_t checking_square = 0;
    int8_t king_square = 0;       // the king in check
    int8_t second_direction = 0;  // offset of a second checker, 0 = none
    int8_t line[120] = {};        // 1 on squares that resolve the check
    int8_t king_capture_flag = 0; // the side to move can take the enemy king
};
extern CheckState check;

// Clears the check-line marks and resets both templates on squares 21..98.
void reset_attack_templates();

// A check found by a scan: the first checker sets indicator, checking square
// and king square; any later one only the second direction.
void record_check(int direction, int from, int king_square);
// Marks (1) or clears (0) the checking square and the squares between it and
// the king, walking by check.indicator.
void mark_check_line();
void clear_check_line();
// Whether the map of `side` shows an attacker on `square` (a board square).
inline bool attacked_by(int side, int square) {
    if (map_held_as_sets(side))
        return ((side > 0 ? maps_as_sets.white_attacked : maps_as_sets.black_attacked) & cell_bit(square)) != 0;
    return side > 0 ? white_attacks[square] <= 7 : black_attacks[square] >= -7;
}
// 1 when the man on `from` (or, when `from` is empty, the man on `to`)
// standing on `to` attacks the opposing king directly; the board is read as
// it stands, so before the move the man still blocks lines through `from`.
int gives_check(int from, int to);

}  // namespace korvane
