#include "engine/eval/activity_masks.h"

#include <cstdio>
#include <cstdlib>

#include "engine/board/men_sets.h"
#include "engine/eval/eval.h"
#include "engine/rules/attacks.h"
#include "engine/rules/slider_sets.h"
#include "engine/board/makemove.h"

namespace korvane {

namespace {

constexpr int FREE = 99;  // flight count of a piece that cannot be trapped

int32_t trapped_penalty(int flight) {
    if (flight >= 2) return 0;
    return flight == 1 ? -50 : -150;
}

inline bool has(Bitboard set, int index) { return (set >> index) & 1; }

// What a piece of colour C sees: the board's men from its side and the
// squares where a piece of code p stands safe or has a flight.
//
// A square is safe for code p when the enemy does not attack it, or the own
// side defends it and the enemy's cheapest attacker has code p or more.  A
// flight is the same, except that for a bishop an enemy knight counts as a
// bishop (so a square only a knight attacks, and the own side defends, is a
// flight for a bishop without being safe for it).
struct View {
    const Bitboard* own_at_most;    // the own map as sets
    const Bitboard* enemy_at_most;  // the enemy's map as sets
    Bitboard occupied;
    Bitboard own_pawns;
    Bitboard hiding[8];      // own men that hide the line behind them from a slider of code 4..6
    Bitboard enemy;          // enemy men
    Bitboard enemy_pieces;   // enemy men other than pawns
    Bitboard enemy_attacked;
    Bitboard safe[8];        // by code 3..6
    Bitboard flight[8];
};

template <int C>
[[gnu::always_inline]] inline View view_of(const BoardSets& men, const MapSets& maps) {
    View v;
    const Bitboard* own = C == WHITE ? maps.white_at_most : maps.black_at_most;
    const Bitboard* enemy = C == WHITE ? maps.black_at_most : maps.white_at_most;
    v.own_at_most = own;
    v.enemy_at_most = enemy;
    v.occupied = men.occupied;
    v.enemy = C == WHITE ? men.black : men.white;
    v.enemy_pieces = v.enemy & ~(C == WHITE ? men.black_kind[PAWN] : men.white_kind[PAWN]);
    v.enemy_attacked = enemy[KING];
    const Bitboard* kind = C == WHITE ? men.white_kind : men.black_kind;
    v.own_pawns = kind[PAWN];
    v.hiding[BISHOP] = kind[QUEEN];
    v.hiding[ROOK] = kind[QUEEN] | kind[ROOK];
    v.hiding[QUEEN] = kind[QUEEN] | kind[ROOK] | kind[BISHOP] | kind[KNIGHT];
    const Bitboard free = ~enemy[KING];
    const Bitboard defended = own[KING];
    for (int p = KNIGHT; p <= QUEEN; ++p) v.safe[p] = free | (defended & ~enemy[p - 1]);
    for (int p = KNIGHT; p <= QUEEN; ++p) v.flight[p] = v.safe[p];
    v.flight[BISHOP] = v.safe[KNIGHT];
    return v;
}

template <int C>
inline int own_code_at(int index) {
    return C * board[cell_of_bit(index)];
}

inline int knight_as_bishop(int code) { return code == KNIGHT ? BISHOP : code; }

// The own men that hide the line behind them from a slider: a pawn in front
// of a rook or queen on a file, the own queen, a knight, bishop or rook in
// front of the queen, a rook in front of a rook.
bool hides_line(int piece, int first, int offset) {
    if (first == PAWN && (piece == ROOK || piece == QUEEN) && (offset == 10 || offset == -10)) return true;
    if (first == QUEEN) return true;
    if (piece == QUEEN && first >= KNIGHT && first <= ROOK) return true;
    return piece == ROOK && first == ROOK;
}

// The cover value of the own piece of code `code` on bit s: undefended,
// hanging, or attacked by something cheaper (codes compared, values
// subtracted).
template <int C>
[[gnu::always_inline]] inline void add_cover(ActivityScores& a, const View& v, int s, int code) {
    const bool defended = has(v.own_at_most[KING], s);
    int32_t change = 0;
    if (!has(v.enemy_at_most[KING], s)) {
        if (!defended) change = -9;
    } else if (!defended) {
        change = -(9 + piece_value[code] / 15);
    } else if (code > PAWN && has(v.enemy_at_most[code - 1], s)) {
        int attacker = PAWN;
        while (!has(v.enemy_at_most[attacker], s)) ++attacker;
        change = -(6 + (piece_value[code] - piece_value[attacker]) / 15);
    } else {
        change = -6;
    }
    a.cover += C * change;
}

struct PieceTotals {
    int32_t reach = 0;
    int32_t safe = 0;
    int32_t pins = 0;
    int flight = 0;
};

template <int C>
[[gnu::always_inline]] inline int32_t knight_by_masks(ActivityScores& a, const View& v, int cell) {
    const int s = bit_index(cell);
    add_cover<C>(a, v, s, C * board[cell]);
    a.centre += C == WHITE ? knight_centre_white[cell] : -knight_centre_black[cell];
    const Bitboard leaps = table_sets.knight.leaps[s];
    const Bitboard empty = leaps & ~v.occupied;
    const Bitboard targets = empty | (leaps & v.enemy);
    const int32_t reach = bit_count(targets);
    int flight = has(v.safe[KNIGHT], s) ? FREE : 0;
    flight += bit_count(empty & v.safe[KNIGHT]);
    if (leaps & v.enemy_pieces) flight = FREE;
    a.mobility += C * reach;
    a.safe += C * bit_count(targets & v.safe[KNIGHT]);
    a.pin += C * trapped_penalty(flight);
    if (reach < 2) a.mobility += C * (3 * reach - 6);
    return reach;
}

// The terms of a ray whose second man M2 (bit m2, an enemy piece) stands
// behind the first man M1 (bit m1) on line `line`: an enemy M1 can be taken
// (its safety read on M2's square), M2 is pinned or skewered, and the king or
// queen behind M2 is x-rayed.
template <int C>
[[gnu::always_inline]] inline void second_man_terms(PieceTotals& t, const View& v, int piece, int m1, int m2,
                                                    int line) {
    const int first = own_code_at<C>(m1);
    const int second_worth = knight_as_bishop(-own_code_at<C>(m2));
    if (first < 0) {
        ++t.reach;
        t.safe += has(v.safe[piece], m2);
        if (knight_as_bishop(-first) >= piece) t.flight = FREE;
    }
    const int weight = (first == PAWN || first == -PAWN) ? 3 : 10;
    if (second_worth > piece) t.pins += (second_worth - piece) * weight;
    if (!has(v.enemy_attacked, m2)) t.pins += weight + second_worth;
    const int m3 = first_man_on_line(line, m2, v.occupied);
    if (m3 < 0) return;
    const int behind = own_code_at<C>(m3);
    if (behind == -KING)
        t.pins += 12;
    else if (behind == -QUEEN)
        t.pins += 6;
}

// One ray of a slider of code P: the empty squares up to the first man, then
// the pins, skewers and x-rays through it.
template <int C>
[[gnu::always_inline]] inline void ray_by_masks(PieceTotals& t, const View& v, int piece, int s, int line) {
    const Bitboard reach = line_attacks(line, s, v.occupied);
    const Bitboard empty = reach & ~v.occupied;
    t.reach += bit_count(empty);
    t.safe += bit_count(empty & v.safe[piece]);
    t.flight += bit_count(empty & v.flight[piece]);
    const int m1 = first_man_on_line(line, s, v.occupied);
    if (m1 < 0) return;
    const int first = own_code_at<C>(m1);
    if (first > 0 && hides_line(piece, first, LINE_OFFSETS[line])) return;
    const int m2 = first_man_on_line(line, m1, v.occupied);
    if (m2 < 0) return;
    if (own_code_at<C>(m2) > -KNIGHT) return;  // an own man or an enemy pawn
    second_man_terms<C>(t, v, piece, m1, m2, line);
}

template <int C>
[[gnu::always_inline]] inline int32_t slider_by_masks(ActivityScores& a, const View& v, const TableSets& sets, int cell) {
    const int s = bit_index(cell);
    const int piece = C * board[cell];
    add_cover<C>(a, v, s, piece);
    if (piece == BISHOP) a.centre += C * ((2 * centre_table[cell] - 20) / 3);
    PieceTotals t;
    t.flight = piece >= KNIGHT && piece <= QUEEN && has(v.flight[piece], s) ? FREE : 0;
    // Rays of pieces of other codes than the table's own (none in play) are
    // not expected here; the masks exist for codes 3..6 only.
    if (piece >= KNIGHT && piece <= QUEEN)
        for (int i = 0; i < sets.count; ++i) ray_by_masks<C>(t, v, piece, s, sets.lines[i]);
    a.mobility += C * t.reach;
    a.safe += C * t.safe;
    a.pin += C * (t.pins + trapped_penalty(t.flight));
    if (t.reach < 2) a.mobility += C * (2 * t.reach - 4);
    return t.reach;
}

// The same for a slider of code P on the orthodox lines, all its rays at
// once: one look-up for the squares it reaches, a second through the first
// men that do not hide the line for the men behind them, and the rays one by
// one only where an enemy piece stands second.
constexpr Bitboard file_set_of(int s) { return FILE_A_SET << (s % 8); }

// The reach over `occupied` of the orthodox line set Kind, known when the
// program is built: the look-ups themselves, with no test of the kind.
template <int Kind>
[[gnu::always_inline]] inline Bitboard reach_of_kind(int s, Bitboard occupied) {
    if constexpr (Kind == ROOK)
        return rook_reach(s, occupied);
    else if constexpr (Kind == BISHOP)
        return bishop_reach(s, occupied);
    else
        return rook_reach(s, occupied) | bishop_reach(s, occupied);
}

// Lines: the table's line set, or 0 when it is the set that gives the code
// P its name (the orthodox tables), whose look-ups are then built in.
template <int C, int P, int Lines>
[[gnu::always_inline]] inline int32_t orthodox_slider(ActivityScores& a, const View& v, int lines, int cell) {
    const auto reach_over = [=](Bitboard occupied) {
        if constexpr (Lines == 0)
            return reach_of_kind<P>(bit_index(cell), occupied);
        else
            return line_kind_reach(lines, bit_index(cell), occupied);
    };
    const int s = bit_index(cell);
    add_cover<C>(a, v, s, P);
    if (P == BISHOP) a.centre += C * ((2 * centre_table[cell] - 20) / 3);
    const Bitboard occupied = v.occupied;
    const Bitboard reach = reach_over(occupied);
    const Bitboard empty = reach & ~occupied;
    PieceTotals t;
    t.reach = bit_count(empty);
    t.safe = bit_count(empty & v.safe[P]);
    // Only a bishop's flights differ from its safe squares (an enemy knight
    // counts as a bishop there).
    const int flights = P == BISHOP ? bit_count(empty & v.flight[P]) : t.safe;
    t.flight = (has(v.flight[P], s) ? FREE : 0) + flights;
    const Bitboard first_men = reach & occupied;
    Bitboard hiding = v.hiding[P];
    if (P != BISHOP) hiding |= v.own_pawns & file_set_of(s);
    const Bitboard open = first_men & ~hiding;
    if (open != 0) {
        Bitboard second = reach_over(occupied & ~open) & ~first_men & v.enemy_pieces;
        for (; second != 0; second &= second - 1) {
            const int m2 = lowest_bit(second);
            const int m1 = lowest_bit(first_men & SLIDERS.between[s][m2]);
            second_man_terms<C>(t, v, P, m1, m2, SLIDERS.line[s][m2]);
        }
    }
    a.mobility += C * t.reach;
    a.safe += C * t.safe;
    a.pin += C * (t.pins + trapped_penalty(t.flight));
    if (t.reach < 2) a.mobility += C * (2 * t.reach - 4);
    return t.reach;
}

// A slider of the list of code P: all rays at once when the table's lines
// are an orthodox line set (whatever its range: the walk follows every
// offset as a ray) and the man has the list's code, ray by ray otherwise.
template <int C, int P>
[[gnu::always_inline]] inline int32_t slider_of_list(ActivityScores& a, const View& v, const TableSets& sets, int cell) {
    if (sets.line_kind == 0 || C * board[cell] != P) return slider_by_masks<C>(a, v, sets, cell);
    if (sets.line_kind == P) return orthodox_slider<C, P, 0>(a, v, P, cell);
    return orthodox_slider<C, P, 1>(a, v, sets.line_kind, cell);
}

template <int C>
[[gnu::always_inline]] inline void side_by_masks(ActivityScores& a, const BoardSets& men, const MapSets& maps) {
    const View v = view_of<C>(men, maps);
    const int base = C == WHITE ? 0 : BLACK_QUEENS;
    const PieceList& knights = position.piece_list[base + WHITE_KNIGHTS];
    for (int i = 0; i < 2 && i < knights.count; ++i) knight_by_masks<C>(a, v, knights.squares[i]);
    const PieceList& bishops = position.piece_list[base + WHITE_BISHOPS];
    for (int i = 0; i < 2 && i < bishops.count; ++i)
        slider_of_list<C, BISHOP>(a, v, table_sets.bishop, bishops.squares[i]);
    const PieceList& rooks = position.piece_list[base + WHITE_ROOKS];
    for (int i = 0; i < 2 && i < rooks.count; ++i) slider_of_list<C, ROOK>(a, v, table_sets.rook, rooks.squares[i]);
    const PieceList& queens = position.piece_list[base + WHITE_QUEENS];
    if (queens.count > 0) {
        const int32_t reach = slider_of_list<C, QUEEN>(a, v, table_sets.queen, queens.squares[0]);
        if (reach > 4) a.mobility -= C * ((20 - phase) * reach / 30);
    }
}

}  // namespace

KORVANE_POPCOUNT_CLONES
ActivityScores activity_by_masks(const BoardSets& men, const MapSets& maps) {
    ActivityScores a;
    side_by_masks<WHITE>(a, men, maps);
    side_by_masks<BLACK>(a, men, maps);
    return a;
}

namespace {

// Checked builds: the walk square by square must give the same five numbers.
[[maybe_unused]] void compare_with_walk(const ActivityScores& masks) {
    const MapCellsForComparison cells;
    piece_activity_by_walk();
    if (pin_score == masks.pin && cover_score == masks.cover && mobility_score == masks.mobility &&
        safe_squares == masks.safe && centre_score == masks.centre)
        return;
    std::fprintf(stderr,
                 "piece activity by masks differs from the walk: pin %d/%d cover %d/%d mobility %d/%d "
                 "safe %d/%d centre %d/%d\n",
                 masks.pin, pin_score, masks.cover, cover_score, masks.mobility, mobility_score, masks.safe,
                 safe_squares, masks.centre, centre_score);
    std::abort();
}

}  // namespace

void piece_activity() {
    const ActivityScores a = activity_by_masks(men_sets, snapshot_map_sets());
#ifdef KORVANE_CHECKED
    compare_with_walk(a);
#endif
    pin_score = a.pin;
    cover_score = a.cover;
    mobility_score = a.mobility;
    safe_squares = a.safe;
    centre_score = a.centre;
}

}  // namespace korvane
