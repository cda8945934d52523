// The evaluation driver: material, game phase, the cannot-win test, king
// shelter, bishop pair, pieces near the enemy king, the piece-activity and
// pawn terms, king placement and the endgame corrections, added up in a fixed
// order with the running total kept after every term.

#include <cstdlib>

#include "engine/board/board.h"
#include "engine/board/lines.h"
#include "engine/board/variant.h"
#include "engine/config/experiments.h"
#include "engine/config/settings.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_view.h"
#include "engine/rules/attack_sets.h"
#include "engine/rules/game_end.h"

namespace korvane {

using namespace eval_view;

int32_t eval_total[EVAL_TERM_COUNT];
const char* const eval_term_label[EVAL_TERM_COUNT] = {
    "mat", "opn", "rnd", "saf", "bhp", "nearK", "pin/cov",
    "mob", "cen", "rook", "3paw", "exch", "pawn", "king"};

int32_t phase = 0;
int32_t white_cannot_win = 0;
int32_t black_cannot_win = 0;
double last_eval_node_count = -1;
int32_t last_eval_result = 0;
double repeated_evaluations = 0;
int32_t lazy_margin = 20;

namespace {

int count_of(int list) { return position.piece_list[list].count; }

// ---- cannot-win test -------------------------------------------------------

// Square colour: file and rank of the same parity.
bool same_parity(int square) { return (file_of[square] & 1) == (rank_of[square] & 1); }

template <int C>
bool bishops_on_one_colour() {
    const PieceList& bishops = list_of<C>(WHITE_BISHOPS);
    for (int i = 1; i < bishops.count; ++i)
        if (same_parity(bishops.squares[i]) != same_parity(bishops.squares[0])) return false;
    return true;
}

template <int C>
bool without_queen_rook_or_pawn() {
    return list_of<C>(WHITE_QUEENS).count == 0 && list_of<C>(WHITE_ROOKS).count == 0 &&
           list_of<C>(WHITE_PAWNS).count == 0;
}

// Minor pieces alone that cannot force mate (the side has no queen, rook or
// pawn): a lone knight or bishop, two knights once the search has gone a few
// plies deep, or bishops that all run on one colour.
template <int C>
bool cannot_win() {
    const int knights = list_of<C>(WHITE_KNIGHTS).count;
    const int bishops = list_of<C>(WHITE_BISHOPS).count;
    if (bishops == 0 && knights <= 1) return true;
    if (bishops == 0 && knights == 2 && position.current_ply > 3) return true;
    if (knights == 0 && bishops <= 1) return true;
    return knights == 0 && bishops >= 2 && bishops_on_one_colour<C>();
}

void cannot_win_test() {
    white_cannot_win = black_cannot_win = 0;
    if (variant_selected != 0) return;
    if (without_queen_rook_or_pawn<WHITE>()) {
        white_cannot_win = cannot_win<WHITE>();
        if (without_queen_rook_or_pawn<BLACK>()) black_cannot_win = cannot_win<BLACK>();
    } else if (without_queen_rook_or_pawn<BLACK>()) {
        black_cannot_win = cannot_win<BLACK>();
    }
}

// ---- material and phase ------------------------------------------------------

int32_t game_phase() {
    const int32_t divisor = game.start_material / 10 > 0 ? game.start_material / 10 : 1;
    const int32_t left = (position.white_material[position.current_ply] + position.black_material[position.current_ply] -
                          2 * piece_value[KING]) / divisor;
    return left > 10 ? 10 : left;
}

bool material_only(const LeafFacts& leaf) {
    return settings.full_evaluation == 0 || (experiment(Experiment::MATERIAL_ONLY) && leaf.material_only_mark != 0);
}

// ---- king shelter --------------------------------------------------------------

template <int C>
bool own_man(int square) {
    return own_code<C>(square) >= PAWN;
}

// The squares beside and in front of a king, as a set for each king cell
// and colour: of the king's square -1, +1 and the three one rank ahead,
// those on the board (a cell off the board is never an empty square).
struct KingFrontSquares {
    Bitboard of[2][120];  // [0] white, [1] black
    constexpr KingFrontSquares() : of() {
        for (int king = 0; king < 120; ++king)
            for (int side = 0; side < 2; ++side) {
                const int ahead = side == 0 ? 10 : -10;
                for (int cell : {king - 1, king + 1, king + ahead - 1, king + ahead, king + ahead + 1}) {
                    const int index = cell >= 0 && cell < 120 ? SQUARE_INDEX.of_cell[cell] : -1;
                    if (index >= 0) of[side][king] |= Bitboard{1} << index;
                }
            }
    }
};
constexpr KingFrontSquares KING_FRONT;

// The pawns and pieces around a king, in the own view.  One rule is not
// mirrored: a white king earns the man diagonally in front on the centre side
// only from its first two ranks, a black king on any rank.
template <int C>
int32_t shelter_of() {
    const int king = C == WHITE ? position.white_king_square : position.black_king_square;
    const int ahead = forward<C>();
    const int file = file_of[king];
    const int rank = relative_rank<C>(king);
    int32_t s = 0;
    if (own_man<C>(king + ahead + 1)) s += 8;
    if (own_man<C>(king + ahead) || own_code<C>(king + ahead) == -PAWN) s += 18;
    if (own_man<C>(king + ahead - 1)) s += 8;
    if (own_code<C>(king + 1) == PAWN) s += 8;
    if (own_code<C>(king - 1) == PAWN) s += 8;
    const int centre_side = file <= 4 ? 1 : -1;
    if (own_man<C>(king + centre_side)) s += 4;
    if ((C == BLACK || rank <= 2) && own_man<C>(king + centre_side + ahead)) s += 4;
    const int home = relative_square<C>(king);
    if (home == SQUARE_B1 || home == SQUARE_G1) s += 8;
    const PlyState& state = position.ply_state[position.current_ply];
    const bool may_castle = C == WHITE
                                ? (state.castle_white_short || state.castle_white_long)
                                : (state.castle_black_short || state.castle_black_long);
    if (home == SQUARE_E1 && may_castle) s += 8;
    if (home == SQUARE_C1) s += 6;
    if (rank <= 2 && (file <= 3 || file >= 6)) {
        const int first_file = file <= 3 ? 1 : 6;
        for (int shield_file = first_file; shield_file < first_file + 3; ++shield_file) {
            // The king side's second and third ranks (7 and 6 for Black).
            const int second = square_of(shield_file, C == WHITE ? 2 : 7);
            const int third = square_of(shield_file, C == WHITE ? 3 : 6);
            if (own_code<C>(second) == PAWN || own_code<C>(third) == PAWN) s += 10;
        }
    }
    // Empty squares beside and in front of the king that the enemy attacks,
    // read from the maps as sets.
    const MapSets& maps = snapshot_map_sets();
    const Bitboard enemy_attacks = C == WHITE ? maps.black_at_most[KING] : maps.white_at_most[KING];
    const Bitboard front = KING_FRONT.of[C == WHITE ? 0 : 1][king];
    for (Bitboard exposed = front & ~men_sets.occupied & enemy_attacks; exposed != 0; exposed &= exposed - 1) s -= 3;
    return s;
}

// ---- pieces near the enemy king -----------------------------------------------

// Files and ranks apart, added up.  Read from a table built with the same
// file and rank formula as file_of and rank_of (which hold 0 outside the
// squares 21..98), so the sum is the one those tables give.
struct DistanceTable {
    int8_t steps[120][120];
    static constexpr int file(int square) { return square >= 21 && square <= 98 ? (square - 10) % 10 : 0; }
    static constexpr int rank(int square) { return square >= 21 && square <= 98 ? (square - 10) / 10 : 0; }
    static constexpr int gap(int x) { return x < 0 ? -x : x; }
    constexpr DistanceTable() : steps() {
        for (int a = 0; a < 120; ++a)
            for (int b = 0; b < 120; ++b)
                steps[a][b] = static_cast<int8_t>(gap(file(a) - file(b)) + gap(rank(a) - rank(b)));
    }
};
constexpr DistanceTable DISTANCES;

int distance(int a, int b) { return DISTANCES.steps[a][b]; }

// `steps` is the distance row of the enemy king (the distance is symmetric,
// so the row of the king serves for every piece).  Only the first LIMIT
// pieces of the list count (one queen, two of the others), so the sum is
// written out piece by piece.
template <int C, int LIMIT, int WEIGHT>
int32_t proximity_of(const int8_t* steps, int list_index) {
    static_assert(LIMIT == 1 || LIMIT == 2);
    const PieceList& pieces = list_of<C>(list_index);
    if (pieces.count == 0) return 0;
    int32_t w = WEIGHT * (8 - steps[pieces.squares[0]]);
    if (LIMIT == 2 && pieces.count > 1) w += WEIGHT * (8 - steps[pieces.squares[1]]);
    return w;
}

template <int C>
int32_t proximity_of_side() {
    const int8_t* steps = DISTANCES.steps[C == WHITE ? position.black_king_square : position.white_king_square];
    int32_t w = proximity_of<C, 1, 3>(steps, WHITE_QUEENS) + proximity_of<C, 2, 1>(steps, WHITE_BISHOPS) +
                proximity_of<C, 2, 2>(steps, WHITE_ROOKS);
    if (settings.variant_nightrider == 0) w += proximity_of<C, 2, 4>(steps, WHITE_KNIGHTS);
    return w;
}

// ---- the terms of the chain --------------------------------------------------------

int32_t shelter_term() {
    const int32_t queens = count_of(WHITE_QUEENS) + count_of(BLACK_QUEENS);
    return phase * (queens + 2 * settings.king_safety_weight) * king_shelter_score() / 160;
}

int32_t bishop_pair_term() {
    const int pawns = count_of(WHITE_PAWNS) + count_of(BLACK_PAWNS);
    const int32_t b = (13 - std::abs(10 - pawns)) * settings.bishop_pair / 13;
    int32_t term = 0;
    if (count_of(WHITE_BISHOPS) >= 2) term += b;
    if (count_of(BLACK_BISHOPS) >= 2) term -= b;
    return term;
}

int32_t proximity_term() {
    const int32_t w = proximity_of_side<WHITE>() - proximity_of_side<BLACK>();
    return settings.pieces_near_enemy_king * w / 8;
}

// Pieces against pawns: the side ahead in pieces gains more the more pawns
// the opponent still has to be won.
int32_t balance_term(int32_t material) {
    int32_t d = (count_of(BLACK_PAWNS) - count_of(WHITE_PAWNS)) * piece_value[PAWN] + material;
    if (d > 400) d = 400;
    if (d < -400) d = -400;
    if (d > 100) return 8 * d * count_of(BLACK_PAWNS) / 200;
    if (d < -100) return 8 * d * count_of(WHITE_PAWNS) / 200;
    return 0;
}

// An early queen sortie costs while much material is on the board.
int32_t queen_advance_term() {
    if (phase <= 4) return 0;
    int32_t term = 0;
    if (count_of(BLACK_QUEENS) > 0) term += phase * (9 - rank_of[position.piece_list[BLACK_QUEENS].squares[0]]);
    if (count_of(WHITE_QUEENS) > 0) term -= phase * rank_of[position.piece_list[WHITE_QUEENS].squares[0]];
    return term;
}

// Skipping the pawn term (magic number 4) when even the largest pawn term
// seen lately could not bring the value back to the parent's bound.
bool pawn_term_cannot_matter(int32_t v, const LeafFacts& leaf) {
    if (!experiment(Experiment::LAZY_PAWN_TERM) || !leaf.has_parent) return false;
    if (position.side_to_move == BLACK) return v + lazy_margin < leaf.parent_value;
    return v - lazy_margin > leaf.parent_value;
}

constexpr int centre_distance(int coordinate) {
    const int half = (9 - 2 * coordinate) / 2;
    return half < 0 ? -half : half;
}

// centre_distance() of every file and rank number (0..8; 0 off the board).
struct CentreDistances {
    int8_t of[9];
    constexpr CentreDistances() : of() {
        for (int coordinate = 0; coordinate < 9; ++coordinate)
            of[coordinate] = static_cast<int8_t>(centre_distance(coordinate));
    }
};
constexpr CentreDistances CENTRE_DISTANCES;

// Each coordinate's share d * k * m / 100 (d its centre distance, k * m the
// weight of the phase), with its own truncation, for one weight at a time:
// the weight changes only with the phase band and the setting, so the nine
// shares are kept until it does.
struct CentreShares {
    int32_t weight = 0;
    int32_t of[9] = {};
    const int32_t* for_weight(int32_t km) {
        if (km != weight) {
            weight = km;
            for (int coordinate = 0; coordinate < 9; ++coordinate)
                of[coordinate] = CENTRE_DISTANCES.of[coordinate] * km / 100;
        }
        return of;
    }
};
CentreShares centre_shares;

// With much material the kings belong at the edge, in the endgame in the
// centre.  (-d * k * m) / 100 equals -(d * k * m / 100), as the division
// truncates towards zero, so a black share is a white one negated.
int32_t king_centre_term() {
    const int32_t km = settings.king_in_centre * (phase > 3 ? 7 - phase : 3);
    const int32_t* share = centre_shares.for_weight(km);
    const int wk = position.white_king_square, bk = position.black_king_square;
    return -share[file_of[wk]] - share[rank_of[wk]] + share[file_of[bk]] + share[rank_of[bk]];
}

// A rook or more ahead: drive the weaker king towards h8 and bring the kings
// together.
int32_t king_corner_term(int32_t material) {
    const int wk = position.white_king_square, bk = position.black_king_square;
    if (material >= piece_value[ROOK]) {
        const int f = file_of[bk], r = rank_of[bk];
        return 3 * (f * f + r * r) - 4 * distance(wk, bk);
    }
    if (-material >= piece_value[ROOK]) {
        const int f = file_of[wk], r = rank_of[wk];
        return -3 * (f * f + r * r) + 4 * distance(wk, bk);
    }
    return 0;
}

int32_t minors_of(int side_index) { return position.piece_list[side_index + WHITE_KNIGHTS].count + position.piece_list[side_index + WHITE_BISHOPS].count; }

// Side `own` (list offset 0 for White, BLACK_QUEENS for Black) without pawn
// and queen, against `enemy`: the known drawish endings.
int32_t drawish_ending(int own, int enemy) {
    const auto count = [](int side, int kind) { return position.piece_list[side + kind].count; };
    const bool enemy_bare = count(enemy, WHITE_QUEENS) + count(enemy, WHITE_ROOKS) +
                                minors_of(enemy) + count(enemy, WHITE_PAWNS) == 0;
    const bool enemy_pieces_only = count(enemy, WHITE_QUEENS) == 0 && count(enemy, WHITE_PAWNS) == 0;
    if (count(own, WHITE_KNIGHTS) == 1 && count(own, WHITE_BISHOPS) == 1 &&
        count(own, WHITE_ROOKS) == 0 && enemy_bare)
        return 250;
    if (count(own, WHITE_ROOKS) == 1 && minors_of(own) == 0 && enemy_pieces_only &&
        count(enemy, WHITE_ROOKS) == 0 && minors_of(enemy) == 1)
        return 200;
    if (count(own, WHITE_ROOKS) == 1 && minors_of(own) == 1 && enemy_pieces_only &&
        count(enemy, WHITE_ROOKS) == 1 && minors_of(enemy) == 0)
        return 200;
    return 0;
}

int32_t endgame_corrections() {
    int32_t term = 0;
    const int32_t wm = position.white_material[position.current_ply], bm = position.black_material[position.current_ply];
    if (wm - bm > 250 && count_of(BLACK_PAWNS) == 0)
        term += 125;
    else if (bm - wm > 250 && count_of(WHITE_PAWNS) == 0)
        term -= 125;
    if (variant_selected != 0) return term;
    if (count_of(WHITE_PAWNS) == 0 && count_of(WHITE_QUEENS) == 0)
        term -= drawish_ending(WHITE_QUEENS, BLACK_QUEENS);
    if (count_of(BLACK_PAWNS) == 0 && count_of(BLACK_QUEENS) == 0)
        term += drawish_ending(BLACK_QUEENS, WHITE_QUEENS);
    const bool pawns_only = count_of(WHITE_QUEENS) + count_of(WHITE_ROOKS) + minors_of(WHITE_QUEENS) +
                                count_of(BLACK_QUEENS) + count_of(BLACK_ROOKS) + minors_of(BLACK_QUEENS) ==
                            0;
    if (pawns_only && count_of(WHITE_PAWNS) > 0 && count_of(BLACK_PAWNS) > 0) {
        if (count_of(WHITE_PAWNS) > count_of(BLACK_PAWNS)) term += 70;
        if (count_of(BLACK_PAWNS) > count_of(WHITE_PAWNS)) term -= 70;
    }
    return term;
}

int32_t apply_caps(int32_t v) {
    if (black_cannot_win && v < settings.draw_score) v = settings.draw_score;
    if (white_cannot_win && v > settings.draw_score) v = settings.draw_score;
    return v;
}

// Steps 5 to 16 of the chain, from the material value v on.
int32_t positional_terms(int32_t v, const LeafFacts& leaf) {
    const int32_t material = eval_total[TERM_MATERIAL];
    if (game.home_piece_count >= 3) {
        v += opening_term();
        eval_total[TERM_OPENING] = v;
        if (settings.open_random_moves_weight > 0) v += leaf.root_random;
        eval_total[TERM_RANDOM] = v;
    } else {
        eval_total[TERM_OPENING] = eval_total[TERM_RANDOM] = v;
    }
    if (phase > 3) v += shelter_term();
    eval_total[TERM_SHELTER] = v;
    v += bishop_pair_term();
    eval_total[TERM_BISHOP_PAIR] = v;
    if (settings.pieces_near_enemy_king != 0) v += proximity_term();
    eval_total[TERM_NEAR_KING] = v;
    piece_activity();
    v += settings.pieces_near_enemy_king * pin_score / 32 + settings.pieces_near_enemy_king * cover_score / 16;
    eval_total[TERM_PIN_COVER] = v;
    v += (mobility_score + safe_squares / 2) * settings.mobility_weight / 8;
    eval_total[TERM_MOBILITY] = v;
    v += settings.centre_weight * centre_score * phase / 80;
    eval_total[TERM_CENTRE] = v;
    if (settings.rooks_placement != 0) v += rook_placement();
    eval_total[TERM_ROOKS] = v;
    v += balance_term(material);
    eval_total[TERM_BALANCE] = v;
    v += queen_advance_term();
    eval_total[TERM_QUEEN_ADVANCE] = v;
    if (settings.pawn_structure_weight != 0 && !pawn_term_cannot_matter(v, leaf)) v += pawn_term();
    eval_total[TERM_PAWNS] = v;
    if (settings.king_in_centre != 0) v += king_centre_term();
    if (settings.king_in_corner != 0) v += king_corner_term(material);
    v += endgame_corrections();
    eval_total[TERM_KING] = v;
    return v;
}

}  // namespace

int32_t king_shelter_score() {
    if (variant_number == SHATRANJ) return 0;
    return shelter_of<WHITE>() - shelter_of<BLACK>();
}

int32_t evaluate_position(const LeafFacts& leaf) {
    if (leaf.node_number == last_eval_node_count) {
        repeated_evaluations += 1;
        if (experiment(Experiment::EVALUATION_CACHE)) return last_eval_result;
    } else {
        last_eval_node_count = leaf.node_number;
    }
    cannot_win_test();
    phase = game_phase();
    eval_total[TERM_MATERIAL] = position.white_material[position.current_ply] - position.black_material[position.current_ply];
    int32_t v = eval_total[TERM_MATERIAL] + leaf.expected_loss;
    if (!material_only(leaf)) v = positional_terms(v, leaf);
    v = apply_caps(v);
    last_eval_result = v;
    return v;
}

void reset_eval_state() {
    for (int32_t& total : eval_total) total = 0;
    phase = 0;
    pin_score = cover_score = mobility_score = safe_squares = centre_score = 0;
    white_cannot_win = black_cannot_win = 0;
    last_eval_node_count = -1;
    last_eval_result = 0;
    repeated_evaluations = 0;
    lazy_margin = 20;
    centre_shares = {};
    pawn_term_maximum = 0;
    lazy_margin_raises = 0;
    pawn_term_calls = 0;
    passed_pawn_allowance = 40;
    for (int file = 0; file < 10; ++file) white_pawns_on_file[file] = black_pawns_on_file[file] = 0;
    reset_activity_levels();
}

}  // namespace korvane
