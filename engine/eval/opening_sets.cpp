// The opening patterns read from the men's sets: the same sum as the reading
// square by square (opening.cpp), each pattern a test of one or two masks.
// A side's sets are first turned to its own view (for Black the ranks are
// mirrored, so its back rank is the first, as relative_square reads it), so
// that every pattern is written once, from White's side, and serves both.

#include <cstdio>
#include <cstdlib>

#include "engine/board/board.h"
#include "engine/board/lines.h"
#include "engine/board/men_sets.h"
#include "engine/config/settings.h"
#include "engine/eval/eval.h"

namespace korvane {

namespace {

// The squares as bits of a set seen from the own side.
constexpr Bitboard square_bit(int file, int rank) { return Bitboard{1} << (8 * (rank - 1) + (file - 1)); }
constexpr Bitboard A1 = square_bit(1, 1), B1 = square_bit(2, 1), C1 = square_bit(3, 1),
                   E1 = square_bit(5, 1), F1 = square_bit(6, 1), G1 = square_bit(7, 1), H1 = square_bit(8, 1);
constexpr Bitboard A2 = square_bit(1, 2), B2 = square_bit(2, 2), C2 = square_bit(3, 2), D2 = square_bit(4, 2),
                   E2 = square_bit(5, 2), F2 = square_bit(6, 2), G2 = square_bit(7, 2), H2 = square_bit(8, 2);
constexpr Bitboard A3 = square_bit(1, 3), B3 = square_bit(2, 3), C3 = square_bit(3, 3), D3 = square_bit(4, 3),
                   E3 = square_bit(5, 3), F3 = square_bit(6, 3), G3 = square_bit(7, 3), H3 = square_bit(8, 3);
constexpr Bitboard A4 = square_bit(1, 4), B4 = square_bit(2, 4), C4 = square_bit(3, 4), D4 = square_bit(4, 4),
                   E4 = square_bit(5, 4), F4 = square_bit(6, 4), H4 = square_bit(8, 4);
constexpr Bitboard B5 = square_bit(2, 5), D5 = square_bit(4, 5), E5 = square_bit(5, 5), G5 = square_bit(7, 5);
constexpr Bitboard C6 = square_bit(3, 6), E6 = square_bit(5, 6), F6 = square_bit(6, 6);
constexpr Bitboard D7 = square_bit(4, 7), E7 = square_bit(5, 7);
constexpr Bitboard D8 = square_bit(4, 8), E8 = square_bit(5, 8);

// The set with its ranks mirrored (rank 1 <-> 8, 2 <-> 7, ...): the order of
// its eight bytes reversed.
constexpr Bitboard mirrored(Bitboard set) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_bswap64(set);
#else
    Bitboard flipped = 0;
    for (int rank = 0; rank < 8; ++rank) flipped |= ((set >> (8 * rank)) & 0xFF) << (8 * (7 - rank));
    return flipped;
#endif
}

// A side's men and the enemy's, seen from the side (its back rank is rank 1).
// The enemy's pieces are turned only when a pattern asks for them.
template <int C>
struct OwnView {
    static Bitboard seen(Bitboard set) { return C == WHITE ? set : mirrored(set); }
    explicit OwnView(const BoardSets& men)
        : pawns(seen(kind_of(men, C)[PAWN])),
          knights(seen(kind_of(men, C)[KNIGHT])),
          bishops(seen(kind_of(men, C)[BISHOP])),
          rooks(seen(kind_of(men, C)[ROOK])),
          king(seen(kind_of(men, C)[KING])),
          enemy_pawns(seen(kind_of(men, -C)[PAWN])),
          occupied(seen(men.occupied)),
          enemy(kind_of(men, -C)) {}
    static const Bitboard* kind_of(const BoardSets& men, int colour) {
        return colour == WHITE ? men.white_kind : men.black_kind;
    }
    Bitboard enemy_knights() const { return seen(enemy[KNIGHT]); }
    Bitboard enemy_bishops() const { return seen(enemy[BISHOP]); }
    Bitboard enemy_heavy() const { return seen(enemy[ROOK] | enemy[QUEEN] | enemy[KING]); }  // rooks, queens, king

    Bitboard pawns, knights, bishops, rooks, king;
    Bitboard enemy_pawns;
    Bitboard occupied;
    const Bitboard* enemy;
};

constexpr bool any(Bitboard set, Bitboard squares) { return (set & squares) != 0; }
constexpr bool all(Bitboard set, Bitboard squares) { return (set & squares) == squares; }

// What a side's patterns read beside the men: the castling rights and the
// enemy king's file, each read only when a pattern gets that far.
template <int C>
struct SideFacts {
    const PlyState& state;
    bool may_castle_short() const { return (C == WHITE ? state.castle_white_short : state.castle_black_short) == 1; }
    bool may_castle_long() const { return (C == WHITE ? state.castle_white_long : state.castle_black_long) == 1; }
    int enemy_king_file() const {
        return file_of[C == WHITE ? position.black_king_square : position.white_king_square];
    }
};

// Men that should leave their home squares early, or stay there: one rank's
// bonuses for every content of that rank, so that a single look-up adds them
// all.  A rule reads one square of the first or second rank.
struct HomeRule {
    Bitboard square;
    bool present;  // the bonus for the man on the square (else for its absence)
    int32_t bonus;
};
// Read from the knights on b1 and g1 and the bishops on c1 and f1.
constexpr HomeRule HOME_MINOR_RULES[] = {
    {G1, false, 33},  // minor pieces developed
    {B1, false, 23},
    {F1, false, 17},
    {C1, false, 14},
};
// Read from the pawns of the second rank.
constexpr HomeRule SECOND_RANK_PAWN_RULES[] = {
    {E2, false, 10},  // centre and wing pawns
    {D2, false, 10},
    {C2, false, 5},
    {A2, true, 10},
    {H2, true, 10},
};

// The rules' sum for every content (a byte, file a the lowest bit) of rank
// `rank`.
struct RankBonus {
    int8_t of[256];
    template <size_t N>
    constexpr RankBonus(const HomeRule (&rules)[N], int rank) : of() {
        for (int content = 0; content < 256; ++content) {
            int32_t sum = 0;
            for (const HomeRule& rule : rules)
                if (((Bitboard(content) << (8 * (rank - 1)) & rule.square) != 0) == rule.present) sum += rule.bonus;
            of[content] = static_cast<int8_t>(sum);
        }
    }
};
constexpr RankBonus HOME_MINOR_BONUS(HOME_MINOR_RULES, 1);
constexpr RankBonus SECOND_RANK_PAWN_BONUS(SECOND_RANK_PAWN_RULES, 2);

template <int C>
[[gnu::always_inline]] inline int32_t home_rules(const OwnView<C>& v) {
    const Bitboard home_minors = (v.knights & (B1 | G1)) | (v.bishops & (C1 | F1));
    return HOME_MINOR_BONUS.of[home_minors] + SECOND_RANK_PAWN_BONUS.of[(v.pawns >> 8) & 0xFF];
}

template <int C>
[[gnu::always_inline]] inline int32_t development(const OwnView<C>& v) {
    int32_t p = 0;
    if (any(v.knights, A3 | H3 | A4 | H4)) p -= 25;  // a knight on the rim
    if (any(v.bishops, C1 | F1 | D2)) {  // a bishop at home, or on d2
        if (all(v.pawns, E3 | B2) && any(v.bishops, C1)) p -= 20;  // the c1 bishop shut in
        if (all(v.pawns, D3 | G2) && any(v.bishops, F1)) p -= 20;  // the f1 bishop shut in
        if (any(v.bishops, F1) && any(v.pawns, G2) && any(v.occupied, E2)) p -= 30;  // f1 bishop with no way out
        if (any(v.bishops, C1) && any(v.pawns, B2) && any(v.occupied, D2)) p -= 20;  // c1 bishop with no way out
        if (any(v.pawns, E3) && any(v.bishops, D2 | C1)) p -= 2;  // the e3 pawn in the queen bishop's way
    }
    if (any(v.knights, B1 | G1)) {  // a knight at home
        if (any(v.knights, B1) && any(v.pawns, C3)) p -= 2;  // the knight's square taken by a pawn
        if (any(v.knights, G1) && any(v.pawns, F3)) p -= 2;
    }
    return p;
}

// A bishop on b2 or g2.
template <int C>
[[gnu::always_inline]] inline int32_t fianchetto(const OwnView<C>& v) {
    int32_t p = 0;
    if (any(v.bishops, G2) && any(v.pawns, G3)) p += 8;  // fianchetto
    if (any(v.bishops, B2) && any(v.pawns, B3)) p += 5;
    if (any(v.bishops, B2) && (any(v.pawns, C3) || any(v.pawns | v.enemy_pawns, D4))) p -= 2;  // the long diagonal blocked
    if (any(v.bishops, G2) && (any(v.pawns, F3) || any(v.pawns | v.enemy_pawns, E4))) p -= 2;
    return p;
}

template <int C>
[[gnu::always_inline]] inline int32_t centre_pawns(const OwnView<C>& v) {
    int32_t p = 0;
    if (any(v.pawns, E2) && any(v.occupied, E3)) p -= 25;  // a home pawn blocked
    if (any(v.pawns, D2) && any(v.occupied, D3)) p -= 25;
    if (all(v.pawns, C2 | D4) && any(v.occupied, C3) && any(v.enemy_pawns, D5)) p -= 11;  // c-pawn held back
    if (!any(v.pawns, E2 | E3)) p += 8;  // the centre pawns have advanced
    if (!any(v.pawns, D2 | D3)) p += 8;
    if (all(v.pawns, E4 | D4)) p += 12;  // a broad centre
    if (all(v.pawns, C4 | D4)) p += 6;
    return p;
}

template <int C>
[[gnu::always_inline]] inline int32_t king_and_rooks(const OwnView<C>& v) {
    int32_t p = 0;
    if (any(v.rooks, A1) && any(v.occupied, B1) && any(v.pawns, A2 | A3)) p -= 2;  // a rook shut in at the corner
    if (any(v.rooks, H1) && any(v.occupied, G1) && any(v.pawns, H2 | H3)) p -= 2;
    if (any(v.king, E1)) {
        if (any(v.pawns, H4)) p -= 2;  // wing pawns out with the king in the centre
        if (any(v.pawns, A4)) p -= 2;
    } else if (any(v.king, A1 | F1 | G1 | H1)) {
        if (any(v.king, H1) && any(v.pawns, F2) && any(v.pawns, G2 | G3)) p -= 22;  // a king walled in in the corner
        if (any(v.king, A1) && any(v.pawns, C2) && any(v.pawns, B2 | B3)) p -= 22;
        if (any(v.king, F1 | G1) && any(v.rooks, H1)) p -= 32;  // the king in the rook's way
    }
    return p;
}

template <int C>
[[gnu::always_inline]] inline int32_t enemy_bishop_on_b4(const OwnView<C>& v) {
    // The enemy bishop on b4 pins nothing while c3 is free.
    if (all(v.pawns, B2 | C2 | D2) && any(v.enemy_bishops(), B4)) return any(v.knights, C3) ? 1 : 2;
    return 0;
}

// A bishop on c4, b3, a2, g5, h4, b5 or a4.
template <int C>
[[gnu::always_inline]] inline int32_t bishop_sorties(const OwnView<C>& v, const SideFacts<C>& facts) {
    int32_t p = 0;
    // The bishop on the a2-g8 diagonal aims at a castled king.
    if (any(v.bishops, C4 | B3 | A2) && !any(v.enemy_pawns, E6) && facts.enemy_king_file() >= 5 &&
        !any(v.pawns | v.enemy_pawns, D5 | C4))
        p += 8;
    // A knight pinned against a heavy piece or the king.
    if (any(v.bishops, G5 | H4) && any(v.enemy_knights(), F6) &&
        (any(v.enemy_heavy(), E7) || (!any(v.occupied, E7) && any(v.enemy_heavy(), D8))))
        p += 6;
    if (any(v.bishops, B5 | A4) && any(v.enemy_knights(), C6) &&
        (any(v.enemy_heavy(), D7) || (!any(v.occupied, D7) && any(v.enemy_heavy(), E8))))
        p += 6;
    return p;
}

template <int C>
[[gnu::always_inline]] inline int32_t short_castle_cover(const OwnView<C>& v, const SideFacts<C>& facts) {
    if (!facts.may_castle_short()) return 0;
    int32_t p = 0;
    if (!any(v.pawns, F2)) {  // the f-pawn has moved
        const bool sound_centre =
            any(v.pawns, H2) && (all(v.pawns, F3 | E4) || (any(v.pawns, F4) && any(v.pawns, E3 | E5)));
        p -= sound_centre ? 6 : 16;
    }
    if (!any(v.pawns, G2 | G3)) {  // the g-pawn has moved
        const bool may_go_long = facts.may_castle_long() && any(v.pawns, B2 | B3) && any(v.pawns, C2 | C3);
        p -= may_go_long ? 12 : 24;
    }
    return p;
}

template <int C>
[[gnu::always_inline]] inline int32_t patterns_of_side(const BoardSets& men, const PlyState& state) {
    const OwnView<C> v(men);
    const SideFacts<C> facts{state};
    int32_t p = home_rules(v) + development(v) + centre_pawns(v) + king_and_rooks(v) + enemy_bishop_on_b4(v) +
                short_castle_cover(v, facts);
    if (any(v.bishops, B2 | G2)) p += fianchetto(v);
    if (any(v.bishops, C4 | B3 | A2 | G5 | H4 | B5 | A4)) p += bishop_sorties(v, facts);
    return p;
}

int32_t pattern_sum_by_sets(const BoardSets& men) {
    const PlyState& state = position.ply_state[position.current_ply];
    return sortie_balance() + patterns_of_side<WHITE>(men, state) - patterns_of_side<BLACK>(men, state);
}

// Checked builds: the reading square by square must give the same sum.
[[maybe_unused]] void compare_with_squares(int32_t by_sets) {
    const int32_t by_squares = opening_pattern_sum_by_squares();
    if (by_squares == by_sets) return;
    std::fprintf(stderr, "opening patterns by sets %d, square by square %d\n", by_sets, by_squares);
    std::abort();
}

}  // namespace

int32_t opening_pattern_sum() {
    const int32_t sum = pattern_sum_by_sets(men_sets);
#ifdef KORVANE_CHECKED
    compare_with_squares(sum);
#endif
    return sum;
}

int32_t opening_term() { return opening_pattern_sum() * game.home_piece_count * settings.open_weight / 64; }

}  // namespace korvane
