// Opening patterns read square by square: development, centre pawns, blocked
// bishops, rim knights, early queen and rook sorties, king and rook placement,
// pins of knights and the pawn cover of a king that may still castle short.
// Each pattern is written once from White's side and read a second time on
// the mirrored board for Black, with the sign reversed.  The evaluation reads
// the same patterns from the men's sets (opening_sets.cpp); this reading is
// what the tests and the checked build compare that one with.

#include "engine/board/board.h"
#include "engine/board/lines.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_view.h"

namespace korvane {

using namespace eval_view;

namespace {

// The man on a square named from C's side ("e2" is e7 for Black), in C's view.
template <int C>
int man(const char* name) {
    return own_code<C>(relative_square<C>(square_of(name[0] - 'a' + 1, name[1] - '0')));
}

bool occupied(int code) { return code >= PAWN || code <= -PAWN; }
bool heavy_enemy(int code) { return code == -ROOK || code == -QUEEN || code == -KING; }

template <int C>
int32_t queen_and_rook_sorties() {
    int32_t p = 0;
    const PieceList& queens = list_of<C>(WHITE_QUEENS);
    if (queens.count > 0 && relative_square<C>(queens.squares[0]) < 52) p += 8;  // the queen still at home
    const PieceList& rooks = list_of<C>(WHITE_ROOKS);
    for (int i = 0; i < 2 && i < rooks.count; ++i)
        if (relative_square<C>(rooks.squares[i]) > 38) p -= 20;  // a rook out early
    return p;
}

template <int C>
int32_t development() {
    int32_t p = 0;
    if (man<C>("a3") == KNIGHT || man<C>("h3") == KNIGHT || man<C>("a4") == KNIGHT ||
        man<C>("h4") == KNIGHT)
        p -= 25;  // a knight on the rim
    if (man<C>("e3") == PAWN && man<C>("c1") == BISHOP && man<C>("b2") == PAWN) p -= 20;
    if (man<C>("d3") == PAWN && man<C>("f1") == BISHOP && man<C>("g2") == PAWN) p -= 20;
    if (man<C>("g2") == BISHOP && man<C>("g3") == PAWN) p += 8;  // fianchetto
    if (man<C>("b2") == BISHOP && man<C>("b3") == PAWN) p += 5;
    if (man<C>("g1") != KNIGHT) p += 33;  // minor pieces developed
    if (man<C>("b1") != KNIGHT) p += 23;
    if (man<C>("f1") != BISHOP) p += 17;
    if (man<C>("c1") != BISHOP) p += 14;
    if (man<C>("f1") == BISHOP && man<C>("g2") == PAWN && occupied(man<C>("e2"))) p -= 30;
    if (man<C>("c1") == BISHOP && man<C>("b2") == PAWN && occupied(man<C>("d2"))) p -= 20;
    if (man<C>("e3") == PAWN && (man<C>("d2") == BISHOP || man<C>("c1") == BISHOP)) p -= 2;
    if (man<C>("b2") == BISHOP &&
        (man<C>("c3") == PAWN || man<C>("d4") == PAWN || man<C>("d4") == -PAWN))
        p -= 2;  // the long diagonal blocked
    if (man<C>("g2") == BISHOP &&
        (man<C>("f3") == PAWN || man<C>("e4") == PAWN || man<C>("e4") == -PAWN))
        p -= 2;
    if (man<C>("b1") == KNIGHT && man<C>("c3") == PAWN) p -= 2;
    if (man<C>("g1") == KNIGHT && man<C>("f3") == PAWN) p -= 2;
    return p;
}

template <int C>
int32_t centre_pawns() {
    int32_t p = 0;
    if (man<C>("e2") != PAWN) p += 10;  // centre and wing pawns
    if (man<C>("d2") != PAWN) p += 10;
    if (man<C>("c2") != PAWN) p += 5;
    if (man<C>("a2") == PAWN) p += 10;
    if (man<C>("h2") == PAWN) p += 10;
    if (man<C>("e2") == PAWN && occupied(man<C>("e3"))) p -= 25;  // a home pawn blocked
    if (man<C>("d2") == PAWN && occupied(man<C>("d3"))) p -= 25;
    if (man<C>("c2") == PAWN && occupied(man<C>("c3")) && man<C>("d4") == PAWN &&
        man<C>("d5") == -PAWN)
        p -= 11;
    if (man<C>("e2") != PAWN && man<C>("e3") != PAWN) p += 8;  // the centre pawns have advanced
    if (man<C>("d2") != PAWN && man<C>("d3") != PAWN) p += 8;
    if (man<C>("e4") == PAWN && man<C>("d4") == PAWN) p += 12;
    if (man<C>("c4") == PAWN && man<C>("d4") == PAWN) p += 6;
    return p;
}

template <int C>
int32_t king_and_rooks() {
    int32_t p = 0;
    if (man<C>("h1") == KING && man<C>("f2") == PAWN &&
        (man<C>("g2") == PAWN || man<C>("g3") == PAWN))
        p -= 22;  // a king walled in in the corner
    if (man<C>("a1") == KING && man<C>("c2") == PAWN &&
        (man<C>("b2") == PAWN || man<C>("b3") == PAWN))
        p -= 22;
    if ((man<C>("f1") == KING || man<C>("g1") == KING) && man<C>("h1") == ROOK) p -= 32;
    if (man<C>("a1") == ROOK && occupied(man<C>("b1")) &&
        (man<C>("a2") == PAWN || man<C>("a3") == PAWN))
        p -= 2;  // a rook shut in at the corner
    if (man<C>("h1") == ROOK && occupied(man<C>("g1")) &&
        (man<C>("h2") == PAWN || man<C>("h3") == PAWN))
        p -= 2;
    if (man<C>("e1") == KING) {
        if (man<C>("h4") == PAWN) p -= 2;
        if (man<C>("a4") == PAWN) p -= 2;
    }
    return p;
}

template <int C>
int32_t bishop_patterns() {
    int32_t p = 0;
    // The enemy bishop on b4 pins nothing while c3 is free.
    if (man<C>("b4") == -BISHOP && man<C>("b2") == PAWN && man<C>("c2") == PAWN &&
        man<C>("d2") == PAWN)
        p += man<C>("c3") == KNIGHT ? 1 : 2;
    // The bishop on the a2-g8 diagonal aims at a castled king.
    const int enemy_king = C == WHITE ? position.black_king_square : position.white_king_square;
    if ((man<C>("c4") == BISHOP || man<C>("b3") == BISHOP || man<C>("a2") == BISHOP) &&
        man<C>("e6") != -PAWN && file_of[enemy_king] >= 5 &&
        man<C>("d5") != PAWN && man<C>("d5") != -PAWN && man<C>("c4") != PAWN &&
        man<C>("c4") != -PAWN)
        p += 8;
    // A knight pinned against a heavy piece or the king.
    if ((man<C>("g5") == BISHOP || man<C>("h4") == BISHOP) && man<C>("f6") == -KNIGHT &&
        (heavy_enemy(man<C>("e7")) || (man<C>("e7") == C * EMPTY && heavy_enemy(man<C>("d8")))))
        p += 6;
    if ((man<C>("b5") == BISHOP || man<C>("a4") == BISHOP) && man<C>("c6") == -KNIGHT &&
        (heavy_enemy(man<C>("d7")) || (man<C>("d7") == C * EMPTY && heavy_enemy(man<C>("e8")))))
        p += 6;
    return p;
}

template <int C>
int32_t short_castle_cover() {
    const PlyState& state = position.ply_state[position.current_ply];
    const int may_castle_short = C == WHITE ? state.castle_white_short : state.castle_black_short;
    const int may_castle_long = C == WHITE ? state.castle_white_long : state.castle_black_long;
    if (may_castle_short != 1) return 0;
    int32_t p = 0;
    if (man<C>("f2") != PAWN) {  // the f-pawn has moved
        const bool sound_centre =
            man<C>("h2") == PAWN &&
            ((man<C>("f3") == PAWN && man<C>("e4") == PAWN) ||
             (man<C>("f4") == PAWN && (man<C>("e3") == PAWN || man<C>("e5") == PAWN)));
        p -= sound_centre ? 6 : 16;
    }
    if (man<C>("g2") != PAWN && man<C>("g3") != PAWN) {  // the g-pawn has moved
        const bool may_go_long = may_castle_long == 1 &&
                                 (man<C>("b2") == PAWN || man<C>("b3") == PAWN) &&
                                 (man<C>("c2") == PAWN || man<C>("c3") == PAWN);
        p -= may_go_long ? 12 : 24;
    }
    return p;
}

template <int C>
int32_t patterns_of_side() {
    return development<C>() + centre_pawns<C>() + king_and_rooks<C>() + bishop_patterns<C>() +
           short_castle_cover<C>();
}

}  // namespace

int32_t sortie_balance() { return queen_and_rook_sorties<WHITE>() - queen_and_rook_sorties<BLACK>(); }

int32_t opening_pattern_sum_by_squares() {
    return sortie_balance() + patterns_of_side<WHITE>() - patterns_of_side<BLACK>();
}

}  // namespace korvane
