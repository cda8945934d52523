#include "engine/eval/activity_masks.h"

#include "engine/eval/eval.h"
#include "engine/rules/attacks.h"
#include "engine/search/makemove.h"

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
    Bitboard occupied;
    Bitboard enemy;          // enemy men
    Bitboard enemy_pieces;   // enemy men other than pawns
    Bitboard enemy_attacked;
    Bitboard safe[8];        // by code 3..6
    Bitboard flight[8];
};

template <int C>
View view_of(const BoardSets& men, const MapSets& maps) {
    View v{};
    const Bitboard* own = C == WHITE ? maps.white_at_most : maps.black_at_most;
    const Bitboard* enemy = C == WHITE ? maps.black_at_most : maps.white_at_most;
    v.occupied = men.occupied;
    v.enemy = C == WHITE ? men.black : men.white;
    v.enemy_pieces = v.enemy & ~(C == WHITE ? men.black_kind[PAWN] : men.white_kind[PAWN]);
    v.enemy_attacked = enemy[KING];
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

struct PieceTotals {
    int32_t reach = 0;
    int32_t safe = 0;
    int32_t pins = 0;
    int flight = 0;
};

template <int C>
int32_t knight_by_masks(ActivityScores& a, const View& v, int cell) {
    const int s = bit_index(cell);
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

// One ray of a slider of code P: the empty squares up to the first man, then
// the pins, skewers and x-rays through it.
template <int C>
void ray_by_masks(PieceTotals& t, const View& v, int piece, int s, int line) {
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
    const int second = own_code_at<C>(m2);
    if (second > -KNIGHT) return;  // an own man or an enemy pawn
    const int second_worth = knight_as_bishop(-second);
    if (first < 0) {
        // The enemy man in front can be taken; its safety is read on the
        // square of the man behind it.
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

template <int C>
int32_t slider_by_masks(ActivityScores& a, const View& v, const TableSets& sets, int cell) {
    const int s = bit_index(cell);
    const int piece = C * board[cell];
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

template <int C>
void side_by_masks(ActivityScores& a, const BoardSets& men, const MapSets& maps) {
    const View v = view_of<C>(men, maps);
    const int base = C == WHITE ? 0 : BLACK_QUEENS;
    const PieceList& knights = piece_list[base + WHITE_KNIGHTS];
    for (int i = 0; i < 2 && i < knights.count; ++i) knight_by_masks<C>(a, v, knights.squares[i]);
    const PieceList& bishops = piece_list[base + WHITE_BISHOPS];
    for (int i = 0; i < 2 && i < bishops.count; ++i) slider_by_masks<C>(a, v, table_sets.bishop, bishops.squares[i]);
    const PieceList& rooks = piece_list[base + WHITE_ROOKS];
    for (int i = 0; i < 2 && i < rooks.count; ++i) slider_by_masks<C>(a, v, table_sets.rook, rooks.squares[i]);
    const PieceList& queens = piece_list[base + WHITE_QUEENS];
    if (queens.count > 0) {
        const int32_t reach = slider_by_masks<C>(a, v, table_sets.queen, queens.squares[0]);
        if (reach > 4) a.mobility -= C * ((20 - phase) * reach / 30);
    }
}

// The cover values of the pieces the walk looks at, as piece_cover() adds
// them (a few map reads per piece, left as they are).
int32_t cover_of_walked_pieces() {
    const int32_t saved = cover_score;
    cover_score = 0;
    static constexpr int LIMITS[PIECE_LIST_COUNT] = {1, 2, 2, 2, 0, 1, 2, 2, 2, 0};
    for (int list = 0; list < PIECE_LIST_COUNT; ++list)
        for (int i = 0; i < LIMITS[list] && i < piece_list[list].count; ++i) piece_cover(piece_list[list].squares[i]);
    const int32_t cover = cover_score;
    cover_score = saved;
    return cover;
}

}  // namespace

MapSets map_sets_from_maps() {
    MapSets sets;
    Bitboard white_by_code[9] = {}, black_by_code[9] = {};
    for (int index = 0; index < 64; ++index) {
        const int cell = cell_of_bit(index);
        const Bitboard bit = Bitboard{1} << index;
        const int w = white_attacks[cell], b = -black_attacks[cell];
        if (w >= PAWN && w <= KING) white_by_code[w] |= bit;
        if (b >= PAWN && b <= KING) black_by_code[b] |= bit;
    }
    Bitboard w = 0, b = 0;
    for (int code = PAWN; code <= KING; ++code) {
        w |= white_by_code[code];
        b |= black_by_code[code];
        sets.white_at_most[code] = w;
        sets.black_at_most[code] = b;
    }
    return sets;
}

ActivityScores activity_by_masks(const BoardSets& men, const MapSets& maps) {
    ActivityScores a;
    side_by_masks<WHITE>(a, men, maps);
    side_by_masks<BLACK>(a, men, maps);
    a.cover = cover_of_walked_pieces();
    return a;
}

}  // namespace korvane
