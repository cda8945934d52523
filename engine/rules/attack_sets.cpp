#include "engine/rules/attack_sets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/rules/attacks.h"
#include "engine/rules/pieces.h"
#include "engine/rules/slider_sets.h"

namespace korvane {

namespace {

template <int S>
struct Own {
    static const Bitboard* kinds(const BoardSets& b) { return S > 0 ? b.white_kind : b.black_kind; }
    static Bitboard men(const BoardSets& b) { return S > 0 ? b.white : b.black; }
    static Bitboard pawn_attacks(Bitboard pawns) {
        return S > 0 ? white_pawn_attacks(pawns) : black_pawn_attacks(pawns);
    }
    static const PieceList& list(int white_index) { return position.piece_list[white_index + (S > 0 ? 0 : 5)]; }
    static int king_square() { return S > 0 ? position.white_king_square : position.black_king_square; }
    static int enemy_king_square() { return S > 0 ? position.black_king_square : position.white_king_square; }
};

// The direction in which a man moving by `sets` from bit s first reaches bit
// k: the first offset of the table whose step (leaper) or line (rider) gets
// there.  Asked only when the man does reach k.
int direction_to(const TableSets& sets, int s, int k, Bitboard occupied) {
    const Bitboard target = Bitboard{1} << k;
    for (int i = 0; i < sets.count; ++i) {
        const int line = sets.lines[i];
        const Bitboard reach = sets.rider ? line_attacks(line, s, occupied) : LINES.step[line][s];
        if (reach & target) return LINE_OFFSETS[line];
    }
    return 0;
}

// The running state of one pass: the sets so far, the map's value on the
// enemy king's square, and what the pass has recorded.
struct Pass {
    AttackSets out;
    Bitboard king_bit;  // the enemy king's square, 0 when there is none
    int king_index;
    int king_cell;
    int on_king;        // the code the map holds on the enemy king's square
    Bitboard occupied;
    Bitboard frozen;    // men that stand still (knightwazir)
};

// One man of code `code` (positive) on cell `from`, moving by `sets`.
template <int S, bool GEN>
inline void add_man(Pass& pass, const TableSets& sets, int from, int code) {
    const int s = bit_index(from);
    if (s < 0) return;
    if (pass.frozen & (Bitboard{1} << s)) return;
    const Bitboard reach = man_reach(sets, s, pass.occupied);
    pass.out.by_code[code] |= reach;
    if (!(reach & pass.king_bit) || code >= pass.on_king) return;
    pass.on_king = code;
    if (GEN) {
        pass.out.king_capture = true;
        return;
    }
    CheckRecord& found = pass.out.check;
    const int direction = direction_to(sets, s, pass.king_index, pass.occupied);
    if (found.indicator == 0) {
        found.indicator = static_cast<int8_t>(direction);
        found.checking_square = static_cast<int8_t>(from);
        found.king_square = static_cast<int8_t>(pass.king_cell);
    } else {
        found.second_direction = static_cast<int8_t>(direction);
    }
}

template <int S, bool GEN>
inline void add_list(Pass& pass, const TableSets& sets, int white_index, int code) {
    const PieceList& list = Own<S>::list(white_index);
    const int count = list.count < PIECE_LIST_ROOM ? list.count : PIECE_LIST_ROOM;
    for (int i = 0; i < count; ++i) {
        if (GEN && pass.out.king_capture) return;
        add_man<S, GEN>(pass, sets, list.squares[i], code);
    }
}

// The pawns, all at once; a scan then names the pawn that gives check.
template <int S, bool GEN>
void add_pawns(Pass& pass, const BoardSets& b) {
    const Bitboard pawns = Own<S>::kinds(b)[PAWN] & ~pass.frozen;
    const Bitboard reach = Own<S>::pawn_attacks(pawns);
    pass.out.by_code[PAWN] = reach;
    if (!(reach & pass.king_bit)) return;
    pass.on_king = PAWN;
    if (GEN) return;  // a pawn's reach of the king raises no flag
    const PieceList& list = Own<S>::list(WHITE_PAWNS);
    const int count = list.count < PIECE_LIST_ROOM ? list.count : PIECE_LIST_ROOM;
    CheckRecord& found = pass.out.check;
    for (int i = 0; i < count; ++i) {
        const int from = list.squares[i];
        if (pass.frozen & cell_bit(from)) continue;
        for (int step : {9, 11}) {
            if (from + S * step != pass.king_cell) continue;
            found.indicator = static_cast<int8_t>(S * step);
            found.checking_square = static_cast<int8_t>(from);
            found.king_square = static_cast<int8_t>(pass.king_cell);
        }
    }
}

template <int S, bool GEN>
AttackSets build(const BoardSets& b, int second_check_direction, bool king_capture_before) {
    Pass pass{};
    pass.occupied = b.occupied;
    pass.king_cell = Own<S>::enemy_king_square();
    pass.king_bit = pass.king_cell != 0 ? cell_bit(pass.king_cell) : 0;
    pass.king_index = pass.king_bit != 0 ? lowest_bit(pass.king_bit) : 0;
    pass.on_king = 8;
    pass.out.king_capture = king_capture_before;
    const bool wazir_rules = variant_number == KNIGHTWAZIR;
    if (wazir_rules && variant_selected != 0) {
        // A man guarded by an own pawn is one a pawn of its own side attacks.
        pass.frozen = Own<S>::men(b) & Own<S>::pawn_attacks(Own<S>::kinds(b)[PAWN]);
    }
    int king = Own<S>::king_square();
    if (king != 0 && board[king] != S * KING) king = 0;
    if (GEN && second_check_direction != 0 && !(variant_selected != 0 && wazir_rules)) {
        if (king != 0) add_man<S, GEN>(pass, table_sets.king, king, KING);
    } else if (!(GEN ? pass.out.king_capture : king_capture_before)) {
        add_pawns<S, GEN>(pass, b);
        add_list<S, GEN>(pass, table_sets.rook, WHITE_ROOKS, ROOK);
        add_list<S, GEN>(pass, table_sets.bishop, WHITE_BISHOPS, BISHOP);
        add_list<S, GEN>(pass, table_sets.knight, WHITE_KNIGHTS, KNIGHT);
        if (!(GEN && pass.out.king_capture) && king != 0 && !wazir_rules)
            add_man<S, GEN>(pass, table_sets.king, king, KING);
        const bool leaps_too =
            variant_selected != 0 && (variant_number == CHANCELLOR || variant_number == ARCHBISHOP);
        const PieceList& queens = Own<S>::list(WHITE_QUEENS);
        const int count = queens.count < PIECE_LIST_ROOM ? queens.count : PIECE_LIST_ROOM;
        for (int i = 0; i < count; ++i) {
            if (GEN && pass.out.king_capture) break;
            add_man<S, GEN>(pass, table_sets.queen, queens.squares[i], QUEEN);
            if (leaps_too) add_man<S, GEN>(pass, table_sets.knight, queens.squares[i], QUEEN);
        }
    }
    Bitboard so_far = 0;
    for (int code = PAWN; code <= KING; ++code) {
        so_far |= pass.out.by_code[code];
        pass.out.at_most[code] = so_far;
    }
    return pass.out;
}

template <int S>
bool reaches(int cell, const BoardSets& b) {
    const int s = bit_index(cell);
    if (s < 0) return false;
    const Bitboard target = Bitboard{1} << s;
    const Bitboard* kinds = Own<S>::kinds(b);
    Bitboard frozen = 0;
    const bool wazir_rules = variant_number == KNIGHTWAZIR;
    if (wazir_rules && variant_selected != 0) frozen = Own<S>::men(b) & Own<S>::pawn_attacks(kinds[PAWN]);
    // The pawns that take onto the square stand where a pawn of the other
    // colour on the square would take.
    const Bitboard pawn_origins = S > 0 ? black_pawn_attacks(target) : white_pawn_attacks(target);
    if (pawn_origins & kinds[PAWN] & ~frozen) return true;
    const Bitboard occupied = b.occupied;
    if (man_reach(table_sets.knight, s, occupied) & kinds[KNIGHT] & ~frozen) return true;
    if (man_reach(table_sets.bishop, s, occupied) & kinds[BISHOP] & ~frozen) return true;
    if (man_reach(table_sets.rook, s, occupied) & kinds[ROOK] & ~frozen) return true;
    Bitboard queens = kinds[QUEEN] & ~frozen;
    if (queens != 0) {
        if (man_reach(table_sets.queen, s, occupied) & queens) return true;
        const bool leaps_too = variant_selected != 0 && (variant_number == CHANCELLOR || variant_number == ARCHBISHOP);
        if (leaps_too && (man_reach(table_sets.knight, s, occupied) & queens)) return true;
    }
    // The king is walked from its square when it stands there (not in
    // knightwazir); a man other than the king on that square is no king.
    const int king = Own<S>::king_square();
    if (king == 0 || board[king] != S * KING || wazir_rules) return false;
    return (man_reach(table_sets.king, s, occupied) & cell_bit(king) & ~frozen) != 0;
}

}  // namespace

AttackSets build_attack_sets(int side, PassKind kind, const BoardSets& sets, int second_check_direction,
                             bool king_capture_before) {
    const bool gen = kind == PassKind::Generation;
    if (side > 0)
        return gen ? build<WHITE, true>(sets, second_check_direction, king_capture_before)
                   : build<WHITE, false>(sets, second_check_direction, king_capture_before);
    return gen ? build<BLACK, true>(sets, second_check_direction, king_capture_before)
               : build<BLACK, false>(sets, second_check_direction, king_capture_before);
}

bool side_reaches(int side, int cell, const BoardSets& sets) {
    return side > 0 ? reaches<WHITE>(cell, sets) : reaches<BLACK>(cell, sets);
}

namespace {

// Colour C's at_most sets from its map.  A pass leaves 2..8 on every board
// square of white's map and -2..-8 on black's (the maps start as zeros, read
// as the cheapest attacker).  Each entry is taken as a number of four bits,
// e for white and -e - 1 (the bits of e inverted) for black, so that both are
// small; the four bits of the 64 entries are gathered into four sets (a rank
// at a time: one multiplication gathers the same bit of eight bytes), and
// "within code k" is then a comparison of those sets with the constant.
constexpr uint64_t LOW_BITS = 0x0101010101010101ull;
inline uint64_t rank_bits(uint64_t low_bits) { return (low_bits * 0x0102040810204080ull) >> 56; }

// The squares whose four-bit number v is at most Limit, from the sets of
// its bits (plane[3] the highest), compared from the highest bit down.
template <int Limit>
[[gnu::always_inline]] inline Bitboard at_most_of(const Bitboard (&plane)[4]) {
    Bitboard above = 0, equal = ~Bitboard{0};
    if constexpr ((Limit >> 3) & 1) equal &= plane[3]; else { above |= plane[3]; equal &= ~plane[3]; }
    if constexpr ((Limit >> 2) & 1) equal &= plane[2]; else { above |= equal & plane[2]; equal &= ~plane[2]; }
    if constexpr ((Limit >> 1) & 1) equal &= plane[1]; else { above |= equal & plane[1]; equal &= ~plane[1]; }
    if constexpr (Limit & 1) equal &= plane[0]; else above |= equal & plane[0];
    return ~above;
}

// One rank's eight entries into the four planes.  Where the byte comparisons
// read the maps, only a checked build reads them by planes as well, so an
// unchecked build may leave this unused.
[[maybe_unused, gnu::always_inline]] inline void add_rank(Bitboard (&plane)[4], uint64_t row, int rank) {
    plane[0] |= rank_bits(row & LOW_BITS) << (8 * rank);
    plane[1] |= rank_bits((row >> 1) & LOW_BITS) << (8 * rank);
    plane[2] |= rank_bits((row >> 2) & LOW_BITS) << (8 * rank);
    plane[3] |= rank_bits((row >> 3) & LOW_BITS) << (8 * rank);
}

// The squares whose four-bit number is exactly Value.
template <int Value>
[[gnu::always_inline]] inline Bitboard equal_to(const Bitboard (&plane)[4]) {
    Bitboard equal = ~Bitboard{0};
    for (int bit = 0; bit < 4; ++bit) equal &= (Value >> bit) & 1 ? plane[bit] : ~plane[bit];
    return equal;
}

template <int C>
void read_map_by_planes(Bitboard* at_most, Bitboard& pawn) {
    const int8_t* map = C == WHITE ? white_attacks : black_attacks;
    Bitboard plane[4] = {};
#pragma GCC unroll 8
    for (int rank = 0; rank < 8; ++rank) {
        uint64_t row;
        std::memcpy(&row, map + SQUARE_A1 + 10 * rank, 8);
        add_rank(plane, C == BLACK ? ~row : row, rank);
    }
    // Black: -e - 1 is 1..7 for the entries -2..-8, and 15 for a zero entry,
    // which counts as attacked whatever the code.
    if (C == WHITE) {
        at_most[2] = at_most_of<2>(plane);
        at_most[3] = at_most_of<3>(plane);
        at_most[4] = at_most_of<4>(plane);
        at_most[5] = at_most_of<5>(plane);
        at_most[6] = at_most_of<6>(plane);
        at_most[7] = at_most_of<7>(plane);
        pawn = equal_to<PAWN>(plane);
    } else {
        const Bitboard zero = plane[0] & plane[1] & plane[2] & plane[3];
        at_most[2] = at_most_of<1>(plane) | zero;
        at_most[3] = at_most_of<2>(plane) | zero;
        at_most[4] = at_most_of<3>(plane) | zero;
        at_most[5] = at_most_of<4>(plane) | zero;
        at_most[6] = at_most_of<5>(plane) | zero;
        at_most[7] = at_most_of<6>(plane) | zero;
        pawn = equal_to<PAWN - 1>(plane);
    }
}

#if defined(__SSE2__)
// Where the processor compares sixteen bytes at once (every x86-64 does),
// the sets come from byte comparisons of the entries with each code: two
// ranks to a register, and the sign bits of the sixteen results gathered
// into sixteen bits of the set.  White's entry is within code k when it is
// not above k (a zero entry counts as attacked), black's when it is above
// -k - 1 (zero again included).
struct MapRows {
    __m128i pair[4];  // ranks 1-2, 3-4, 5-6, 7-8
};

inline MapRows rows_of(const int8_t* map) {
    MapRows rows;
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        const int8_t* low = map + SQUARE_A1 + 20 * i;
        rows.pair[i] = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(low)),
                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(low + 10)));
    }
    return rows;
}

// The squares whose byte the comparison Compare(entry, value) marks.
template <typename Compare>
[[gnu::always_inline]] inline Bitboard marked(const MapRows& rows, int8_t value, Compare compare) {
    const __m128i against = _mm_set1_epi8(value);
    Bitboard set = 0;
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i)
        set |= Bitboard(uint32_t(_mm_movemask_epi8(compare(rows.pair[i], against)))) << (16 * i);
    return set;
}

template <int C>
void read_map(Bitboard* at_most, Bitboard& pawn) {
    const MapRows rows = rows_of(C == WHITE ? white_attacks : black_attacks);
    const auto above = [](__m128i a, __m128i b) { return _mm_cmpgt_epi8(a, b); };
    const auto equal = [](__m128i a, __m128i b) { return _mm_cmpeq_epi8(a, b); };
#pragma GCC unroll 6
    for (int code = PAWN; code <= KING; ++code)
        at_most[code] = C == WHITE ? ~marked(rows, int8_t(code), above) : marked(rows, int8_t(-code - 1), above);
    pawn = marked(rows, int8_t(C * PAWN), equal);
}
#else
template <int C>
void read_map(Bitboard* at_most, Bitboard& pawn) {
    read_map_by_planes<C>(at_most, pawn);
}
#endif

// Checked builds: the reading of colour C's map just made must equal the
// reading by the four bit planes.
template <int C>
[[maybe_unused]] void compare_with_planes(const Bitboard* at_most, Bitboard pawn) {
    Bitboard by_planes[8] = {}, pawn_by_planes = 0;
    read_map_by_planes<C>(by_planes, pawn_by_planes);
    bool same = pawn == pawn_by_planes;
    for (int code = PAWN; code <= KING; ++code) same = same && at_most[code] == by_planes[code];
    if (same) return;
    std::fprintf(stderr, "the %s map's sets differ from the reading by bit planes\n", C == WHITE ? "white" : "black");
    std::abort();
}

template <int C>
void read_snapshot(Bitboard* at_most, Bitboard& pawn) {
    read_map<C>(at_most, pawn);
#ifdef KORVANE_CHECKED
    compare_with_planes<C>(at_most, pawn);
#endif
}

}  // namespace

MapSnapshot map_snapshot;

MapSets map_sets_from_maps() {
    ensure_attack_maps();
    MapSets sets;
    read_map<WHITE>(sets.white_at_most, sets.white_pawn);
    read_map<BLACK>(sets.black_at_most, sets.black_pawn);
    return sets;
}

const MapSets& read_map_snapshot() {
    if (map_snapshot.white_read != map_writes.white) {
        read_snapshot<WHITE>(map_snapshot.sets.white_at_most, map_snapshot.sets.white_pawn);
        map_snapshot.white_read = map_writes.white;
    }
    if (map_snapshot.black_read != map_writes.black) {
        read_snapshot<BLACK>(map_snapshot.sets.black_at_most, map_snapshot.sets.black_pawn);
        map_snapshot.black_read = map_writes.black;
    }
    return map_snapshot.sets;
}

namespace {

// The first and last ranks.  A white pawn on the last rank (or a black one on
// the first), which only a set-up can leave there, marks cells beyond those a
// pass's template covers; such a side is left to the walk.
constexpr Bitboard RANK_1_SET = 0x00000000000000FFull;
constexpr Bitboard RANK_8_SET = 0xFF00000000000000ull;

// Whether the scan of side S may be made as sets: the men move by the
// orthodox tables, none stands frozen, no queen leaps as well, and no pawn
// marks cells beyond the template.  (Variants that change only which moves
// are listed, or how a game ends, scan as the orthodox game does.)
template <int S>
bool sets_can_stand_in(const BoardSets& b) {
    if (!orthodox_directions || variant_number == KNIGHTWAZIR) return false;
    if (variant_selected != 0 && (variant_number == CHANCELLOR || variant_number == ARCHBISHOP)) return false;
    return (Own<S>::kinds(b)[PAWN] & (S > 0 ? RANK_8_SET : RANK_1_SET)) == 0;
}

// The orthodox scan made kind by kind from the sets: the pawns by two shifts,
// every other man by one look-up (two for a queen), the king from its square
// as the walk takes it.  The map's entry on a square is the lowest code whose
// men reach it, so at_most[k] gathers the kinds of code k or less.  False
// when a man reaches the enemy king: the check it gives is recorded by the
// men's order, which the walk keeps (at_most is then left half made).
template <int S>
[[gnu::always_inline]] inline bool orthodox_scan(const BoardSets& b, Bitboard* at_most, Bitboard& pawn_set) {
    const Bitboard* kinds = Own<S>::kinds(b);
    const Bitboard occupied = b.occupied;
    Bitboard knight = 0, bishop = 0, rook = 0, queen = 0, king = 0;
    for (Bitboard men = kinds[KNIGHT]; men != 0; men &= men - 1) knight |= table_sets.knight.leaps[lowest_bit(men)];
    for (Bitboard men = kinds[BISHOP]; men != 0; men &= men - 1) bishop |= bishop_reach(lowest_bit(men), occupied);
    for (Bitboard men = kinds[ROOK]; men != 0; men &= men - 1) rook |= rook_reach(lowest_bit(men), occupied);
    for (Bitboard men = kinds[QUEEN]; men != 0; men &= men - 1) {
        const int s = lowest_bit(men);
        queen |= rook_reach(s, occupied) | bishop_reach(s, occupied);
    }
    const int king_cell = Own<S>::king_square();
    if (king_cell != 0 && board[king_cell] == S * KING) king = table_sets.king.leaps[bit_index(king_cell)];
    const Bitboard pawn = Own<S>::pawn_attacks(kinds[PAWN]);
    at_most[PAWN] = pawn;
    at_most[KNIGHT] = pawn | knight;
    at_most[BISHOP] = at_most[KNIGHT] | bishop;
    at_most[ROOK] = at_most[BISHOP] | rook;
    at_most[QUEEN] = at_most[ROOK] | queen;
    at_most[KING] = at_most[QUEEN] | king;
    pawn_set = pawn;
    const int enemy_king = Own<S>::enemy_king_square();
    return enemy_king == 0 || (at_most[KING] & cell_bit(enemy_king)) == 0;
}

// The pawns of each side when its map was last made as sets: their marks
// include the border cells beside the edge files, which no set holds.
struct HeldPawns {
    Bitboard white = 0, black = 0;
};
HeldPawns held_pawns;

template <int S>
bool scan_into(const BoardSets& b) {
    if (!sets_can_stand_in<S>(b)) return false;
    Bitboard* at_most = S > 0 ? map_snapshot.sets.white_at_most : map_snapshot.sets.black_at_most;
    Bitboard& pawn = S > 0 ? map_snapshot.sets.white_pawn : map_snapshot.sets.black_pawn;
    uint64_t& read = S > 0 ? map_snapshot.white_read : map_snapshot.black_read;
    if (!orthodox_scan<S>(b, at_most, pawn)) {
        read = ~uint64_t{0};  // the sets were overwritten: read the map again
        return false;
    }
    uint64_t& writes = S > 0 ? map_writes.white : map_writes.black;
    read = ++writes;
    (S > 0 ? maps_as_sets.white : maps_as_sets.black) = writes;
    (S > 0 ? maps_as_sets.white_attacked : maps_as_sets.black_attacked) = at_most[KING];
    (S > 0 ? held_pawns.white : held_pawns.black) = Own<S>::kinds(b)[PAWN];
    return true;
}

// Writes the cells a walk would write from the sets of colour C held in the
// snapshot: the template, then each square's cheapest code, then the pawns'
// marks square by square (which also reach the border cells beside the edge
// files, as the walk's do).
template <int C>
void write_held_map(int8_t* map) {
    const Bitboard* at_most = C > 0 ? map_snapshot.sets.white_at_most : map_snapshot.sets.black_at_most;
    std::memcpy(map + 21, (C > 0 ? white_attack_template : black_attack_template) + 21, 79);
    for (int code = KNIGHT; code <= KING; ++code) {
        const int8_t mark = static_cast<int8_t>(C * code);
        for (Bitboard squares = at_most[code] & ~at_most[code - 1]; squares != 0; squares &= squares - 1)
            map[cell_of_bit(lowest_bit(squares))] = mark;
    }
    for (Bitboard pawns = C > 0 ? held_pawns.white : held_pawns.black; pawns != 0; pawns &= pawns - 1) {
        const int from = cell_of_bit(lowest_bit(pawns));
        map[from + C * 9] = map[from + C * 11] = static_cast<int8_t>(C * PAWN);
    }
}

}  // namespace

bool scan_into_sets(int side) {
    return side > 0 ? scan_into<WHITE>(men_sets) : scan_into<BLACK>(men_sets);
}

void write_map_held_as_sets(int side, int8_t* map) {
    if (side > 0)
        write_held_map<WHITE>(map);
    else
        write_held_map<BLACK>(map);
}

int held_map_entry(int side, int square) {
    const Bitboard* at_most = side > 0 ? map_snapshot.sets.white_at_most : map_snapshot.sets.black_at_most;
    const Bitboard bit = cell_bit(square);
    for (int code = PAWN; code <= KING; ++code)
        if (at_most[code] & bit) return side * code;
    return side * NO_WHITE_ATTACKER;
}

// Kept out of line: inlined into the making of a move list it grew that
// function so much that the move scorer was no longer inlined there.
[[gnu::noinline]] void write_maps_held_as_sets() {
    if (map_held_as_sets(WHITE)) {
        write_held_map<WHITE>(white_attacks);
        maps_as_sets.white = NO_MAP_AS_SETS;
    }
    if (map_held_as_sets(BLACK)) {
        write_held_map<BLACK>(black_attacks);
        maps_as_sets.black = NO_MAP_AS_SETS;
    }
}

MapCellsForComparison::MapCellsForComparison() : held_(maps_as_sets) {
    if (map_held_as_sets(WHITE)) write_held_map<WHITE>(white_attacks);
    if (map_held_as_sets(BLACK)) write_held_map<BLACK>(black_attacks);
    maps_as_sets.white = maps_as_sets.black = NO_MAP_AS_SETS;
}
MapCellsForComparison::~MapCellsForComparison() { maps_as_sets = held_; }

void write_attack_map(int side, const AttackSets& attacks, int8_t* map) {
    const int8_t* templ = side > 0 ? white_attack_template : black_attack_template;
    std::memcpy(map + 21, templ + 21, 79);
    // Each attacked square once, with the code of its cheapest attacker.
    Bitboard cheaper = 0;
    for (int code = PAWN; code <= KING; ++code) {
        const int8_t mark = static_cast<int8_t>(side * code);
        for (Bitboard squares = attacks.by_code[code] & ~cheaper; squares != 0; squares &= squares - 1)
            map[cell_of_bit(lowest_bit(squares))] = mark;
        cheaper |= attacks.by_code[code];
    }
}

}  // namespace korvane
