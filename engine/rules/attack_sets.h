// A side's attack map built from bitboards: the same map, check state and
// king-capture news that one pass of the move generator over that side's men
// leaves behind, made from a few table look-ups per man instead of a walk
// over every square the man reaches.
//
// What the pass produces, and so what this must reproduce:
// - the map holds, on each board square, the lowest code of the side's men
//   that reach it (their own men included), 8 / -8 when none does;
// - the men are taken in the generator's order: pawns, rooks, bishops,
//   knights, the king, queens (each queen followed by its knight leaps in the
//   chancellor and archbishop variants), each kind in piece-list order;
// - a scan records a check whenever a man lowers the map on the enemy
//   king's square: the first such man sets the checking direction, square
//   and king square, every later one only the second direction; pawns come
//   first and mark 2, so a pawn check stands alone and the last pawn in list
//   order (its 9-step before its 11-step) names the checker;
// - a generation instead raises the king-capture flag when a man other
//   than a pawn lowers the map on the enemy king's square, and walks no
//   further man once the flag is up (the queen's knight leaps still follow
//   the queen that raised it), so the map then holds the men up to that one;
// - in a generation under double check only the king is walked (not in
//   knightwazir); a scan after the flag is up walks nothing;
// - in knightwazir men guarded by an own pawn, and the king, mark nothing.
// The border cells of the map, which a pawn on the edge file also marks in
// the walk, are left at the template here: nothing reads them.
#pragma once

#include <cstdint>

#include "engine/rules/attacks.h"
#include "engine/rules/bitboard.h"

namespace korvane {

struct CheckRecord {
    int8_t indicator = 0;        // direction from the checker to the king, 0 = none
    int8_t checking_square = 0;
    int8_t king_square = 0;
    int8_t second_direction = 0;
};

struct AttackSets {
    // by_code[k]: the squares some man of code k reaches (k = 2..7); with
    // the men walked, exactly the squares where k is a candidate for the map.
    Bitboard by_code[8] = {};
    // at_most[k]: the squares whose cheapest attacker has code k or less.
    Bitboard at_most[8] = {};
    CheckRecord check;          // a scan's check state
    bool king_capture = false;  // a generation found the enemy king capturable
};

enum class PassKind : int8_t { Scan, Generation };

// The pass of `side` over the men of `sets` (the board as it stands), with
// the state a pass reads: for a generation the second check direction of the
// scan before it and a king-capture flag already raised.
AttackSets build_attack_sets(int side, PassKind kind, const BoardSets& sets, int second_check_direction = 0,
                             bool king_capture_before = false);

// Whether a scan of `side` (no king capture pending) marks `cell`, a board
// square: the men of that side that reach it, looked for from the square
// outwards (every table is symmetric: a man reaches the square exactly when
// the square reaches the man by the same table; a pawn by the other colour's
// capture steps).
bool side_reaches(int side, int cell, const BoardSets& sets);

// Each colour's attack map as sets: at_most[k] holds the squares whose map
// entry is k or less for white, -k or more for black: those whose cheapest
// attacker of that colour has code k or less (k = 2..7).
// white_pawn and black_pawn hold the squares whose entry is exactly a pawn's
// code (2, -2): those a pawn of that colour attacks (a map no pass has
// written yet holds zeros, which count as attacked by any code but are not
// a pawn's mark).
struct MapSets {
    Bitboard white_at_most[8] = {};
    Bitboard black_at_most[8] = {};
    Bitboard white_pawn = 0, black_pawn = 0;
};
// Read from the two maps on the 64 squares.
MapSets map_sets_from_maps();

// The two maps as sets, as the last passes left them: each colour's sets are
// read again from its map on the first call after a pass has written it
// (map_writes), so the siblings that share their parent's maps share one
// reading (a scan made as sets puts its sets here itself).  Like the maps
// they are snapshots: a move made since the last pass does not change them.
// (The pass numbers only grow, so a fresh engine state needs no fresh
// snapshot.)
// The sets and the passes they were read after.
struct MapSnapshot {
    uint64_t white_read = ~uint64_t{0};
    uint64_t black_read = ~uint64_t{0};
    MapSets sets;
};
extern MapSnapshot map_snapshot;
const MapSets& read_map_snapshot();
inline const MapSets& snapshot_map_sets() {
    if (map_snapshot.white_read == map_writes.white && map_snapshot.black_read == map_writes.black)
        return map_snapshot.sets;
    return read_map_snapshot();
}

// A scan of `side` for the search, made as sets where they can stand in for
// the walk: an orthodox scan (no variant that changes how the men reach,
// freezes them or lets the queen leap) that finds no check.  Then the side's
// map is held as sets (MapsAsSets): the pass is counted in map_writes, the
// snapshot above holds its sets, and the cells stay unwritten until
// ensure_attack_maps.  False, with nothing changed but the snapshot's
// reading, when the walk must make the scan.
bool scan_into_sets(int side);
// Writes what the walk would have written into the map of `side` held as
// sets onto `map` (the checked build compares it with the walk's).
void write_map_held_as_sets(int side, int8_t* map);
// Writes every map held as sets; a reader of the cells calls
// ensure_attack_maps first (the evaluation's sets and attacked_by need not).
void write_maps_held_as_sets();
inline void ensure_attack_maps() {
    if (map_held_as_sets(WHITE) || map_held_as_sets(BLACK)) write_maps_held_as_sets();
}

// The entry of the map of `side` on `square`, a board square: read from the
// sets while the map is held as sets, from the cell otherwise.
int held_map_entry(int side, int square);
inline int map_entry(int side, int square) {
    if (map_held_as_sets(side)) return held_map_entry(side, square);
    return side > 0 ? white_attacks[square] : black_attacks[square];
}

// Checked builds: the evaluation's comparisons read the cells of the maps.
// While one of these lives, the maps held as sets have their cells written
// and count as written; afterwards they are held as sets again (their cells
// now agree with the sets), so the rest of the search takes the same course
// as in an unchecked build.
class MapCellsForComparison {
public:
    MapCellsForComparison();
    ~MapCellsForComparison();
    MapCellsForComparison(const MapCellsForComparison&) = delete;
    MapCellsForComparison& operator=(const MapCellsForComparison&) = delete;

private:
    MapsAsSets held_;
};

// Writes the map of `side` from the sets: the template on cells 21..99, then
// the cheapest code on every board square.
void write_attack_map(int side, const AttackSets& attacks, int8_t* map);

}  // namespace korvane
