// Move ordering.  Every move of a fresh list gets a prevalue, a static guess
// of its worth; the walk then always takes the remaining move with the best
// prevalue.  The scorer works in the mover's own view (higher is better for
// the side to move) and stores the value from white's view, so the black
// scorer is the white one mirrored.
#include "engine/search/ordering.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/board/board.h"
#include "engine/board/lines.h"
#include "engine/board/makemove.h"
#include "engine/board/notation.h"
#include "engine/board/variant.h"
#include "engine/config/experiments.h"
#include "engine/config/settings.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/rules/attack_sets.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/search/diagnostics.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"

namespace korvane {

namespace {

constexpr int32_t TABLE_MOVE_PREVALUE = 30002;

int value_of(int code) { return piece_value[code < 0 ? -code : code]; }
// A man's value with its colour: white positive, black negative.
int signed_value(int code) { return code < 0 ? -value_of(code) : value_of(code); }

// ---- prevalues ---------------------------------------------------------------------

struct Weights {
    int centre;
    int pawn_threat;
    int capture_code;
};

Weights current_weights() {
    Weights w{7, 7, 7};
    const int32_t m = settings.magic_number;
    if (CENTRE_WEIGHT_TUNING.holds(m)) w.centre = m - CENTRE_WEIGHT_TUNING.first;
    if (PAWN_THREAT_WEIGHT_TUNING.holds(m)) w.pawn_threat = m - PAWN_THREAT_WEIGHT_TUNING.first;
    if (CAPTURE_WEIGHT_TUNING.holds(m)) w.capture_code = m - CAPTURE_WEIGHT_TUNING.first;
    return w;
}

// x * weight / 7: at the usual weight 7 that is x itself, read without the
// multiplication and division.
inline int32_t in_sevenths(int32_t x, int weight) { return weight == 7 ? x : x * weight / 7; }

// Maps in the mover's view: the code (2..7) of the cheapest attacker of a
// square, or 8 when none.  The scorer is compiled once per colour, so the
// choice of map is made by the compiler, not per move.
template <int Side>
int enemy_attacker(int square) {
    expect_map_cells(-Side);
    return Side == WHITE ? -black_attacks[square] : white_attacks[square];
}
template <int Side>
int own_attacker(int square) {
    expect_map_cells(Side);
    return Side == WHITE ? white_attacks[square] : -black_attacks[square];
}
template <int Side>
bool enemy_attacks(int square) { return enemy_attacker<Side>(square) <= KING; }
template <int Side>
bool own_attacks(int square) { return own_attacker<Side>(square) <= KING; }

// The first man behind `a` on the line from b through a, or 0.
[[gnu::always_inline]] inline int man_behind(int a, int b, int& kind_of_line) {
    const int difference = a - b;
    const int distance = difference < 0 ? -difference : difference;
    kind_of_line = 0;
    if (distance >= RAY_DIFFERENCE_LIMIT || ray_step[distance] == 0) return 0;
    const int step = difference < 0 ? -ray_step[distance] : ray_step[distance];
    const int magnitude = step < 0 ? -step : step;
    kind_of_line = (magnitude == 1 || magnitude == 10) ? ROOK : BISHOP;
    int at = a + step;
    while (board[at] == EMPTY) at += step;
    return board[at];
}

// Value of the mover's own cheapest guard of b, or a slider lined up behind
// `a` that would guard b once the mover has left.
template <int Side>
[[gnu::always_inline]] inline int defender_value(int a, int b) {
    if (own_attacks<Side>(b)) return value_of(own_attacker<Side>(b));
    int line = 0;
    const int behind = man_behind(a, b, line);
    if (behind * Side <= 0) return 0;
    const int kind = behind * Side;
    if (kind == QUEEN || kind == line) return value_of(behind);
    return 0;
}

// What stays the same for every move of one list.  The settings, the table
// entry, the killers of the ply and the depth limit are not touched while
// a list is scored (scoring only reads the board, and restores the one
// square pair it tries a move on), so reading them once per list gives each
// move exactly the terms it got when they were read per move.
struct ScoreContext {
    int ply;
    int level;          // material level 0..10
    int last_to;        // destination of the opponent's last move
    Weights weights;
    int table_from;     // the table move's squares; -1 when it gets no top prevalue
    int table_to;
    int development;    // the bonus for leaving the first rank: 10 at level 8 or more, else 0
    int32_t recapture;  // the bonus for taking back on last_to
    int killer_from[2]; // the two killers' squares; -1 when killers are off
    int killer_to[2];
    int32_t killer_bonus[2];
    bool records_loss;  // the ply just above the depth limit writes expected_loss
    int32_t* expected_loss;  // the ply's expected-loss row
    int escape_from;    // the from-square of the cached escape term
    int32_t escape;
};

template <int Side>
int32_t escape_term(ScoreContext& c, int a, int mover, int V) {
    if (c.escape_from == a) return c.escape;
    int32_t u = 0;
    if (mover != KING && enemy_attacks<Side>(a)) {
        const int m = enemy_attacker<Side>(a);
        u += 20 + m;
        if (!own_attacks<Side>(a))
            u += V;
        else if (V > value_of(m))
            u += static_exchange(a);
    }
    c.escape_from = a;
    c.escape = u;
    return u;
}

// Whether the mover is a pawn stepping diagonally forwards (a capture):
// asked only when a guard of equal value was found, so it is no longer
// worked out for every move.
template <int Side>
bool diagonal_pawn_move(int a, int b, int mover) {
    return mover == PAWN && ((b - a) * Side == 9 || (b - a) * Side == 11);
}

// Steps 10 and 11: the danger to the mover on its destination.
template <int Side>
int32_t danger_term(int a, int b, int mover, int V, int32_t& loss) {
    if (enemy_attacks<Side>(b)) {
        int32_t u = -(20 + (Side == WHITE ? black_attacks[a] : -white_attacks[a]));
        const int Va = value_of(enemy_attacker<Side>(b));
        const int Dv = defender_value<Side>(a, b);
        if (Dv == 0 || (Dv == V && diagonal_pawn_move<Side>(a, b, mover))) {
            loss = V;
            return u - V;
        }
        if (V > Va) {
            const int32_t x = static_exchange_after_move(a, b);
            loss = x;
            return u - x;
        }
        return u;
    }
    if (!enemy_attacks<Side>(a)) return 0;
    int line = 0;
    const int behind = man_behind(a, b, line);
    if (behind * Side >= 0) return 0;
    const int kind = -behind * Side;
    if (kind != QUEEN && kind != line) return 0;
    const int Va = value_of(behind);
    const int Dv = defender_value<Side>(a, b);
    if (Dv == 0 || (Dv == V && diagonal_pawn_move<Side>(a, b, mover))) {
        loss = V;
        return -V;
    }
    if (V > Va) {
        loss = V - Va;
        return -(V - Va);
    }
    return 0;
}

// The killer bonuses of one list: the first killer is tried before the
// second, as a move equal to both takes the first one's bonus.
int32_t killer_term(const ScoreContext& c, int a, int t) {
    if (c.killer_from[0] == a && c.killer_to[0] == t) return c.killer_bonus[0];
    if (c.killer_from[1] == a && c.killer_to[1] == t) return c.killer_bonus[1];
    return 0;
}

template <int Side>
int32_t capture_term(const ScoreContext& c, int b, int mover) {
    const int captured = board[b];
    if (captured * Side > -PAWN) return 0;
    int32_t u = value_of(captured) + in_sevenths(captured < 0 ? -captured : captured, c.weights.capture_code);
    if (mover == PAWN && captured == -Side * PAWN) {
        // The captured pawn was attacking one of the mover's pieces.
        const int left = board[b - 9 * Side] * Side, right = board[b - 11 * Side] * Side;
        const int higher = left > right ? left : right;
        if (higher >= KNIGHT && higher <= QUEEN) u += piece_value[higher] / 2 + 300;
    }
    return u;
}

template <int Side>
int32_t pawn_threat_term(const ScoreContext& c, int b) {
    int32_t u = 0;
    for (int step : {9, 11}) {
        const int code = board[b + step * Side] * Side;
        if (code <= -KNIGHT && code >= -KING) u += (-code) * 4 * c.weights.pawn_threat / 49;
    }
    return u;
}

// The scorer is compiled into the loop over the list, once per colour, as
// are the two small helpers of its danger term: for a quiet move a call,
// with the registers it saves and restores, cost about as much as the terms
// themselves.
template <int Side>
[[gnu::always_inline]] inline int32_t score_move(ScoreContext& c, int slot) {
    const int a = move_from[c.ply][slot];
    const int t = move_to[c.ply][slot];
    if (a == c.table_from && t == c.table_to) {
        hash_counters.pre_va_hit += 1;
        if (korvane_trc != nullptr && trace_file_depth >= c.ply) trace_printf("P");
        if (c.ply == 1 && screen_info == 1) out("hash-pre-hit=");
        return TABLE_MOVE_PREVALUE;
    }
    const int mover = board[a] * Side;
    int V = value_of(mover);
    int b = t;
    int32_t u = 0;
    if (is_promotion_code(t)) {
        b = a + Side * promotion_step(t);
        const int piece = promotion_piece(t);
        u = piece == QUEEN ? 150 : (piece == KNIGHT ? 90 : 50);
        V = 300;
    }
    u += in_sevenths(centre_table[b] - centre_table[a], c.weights.centre);
    if (mover == KING) {
        u -= c.level;
        const int home = Side == WHITE ? SQUARE_E1 : SQUARE_E8;
        if (a == home && (b == home + 2 || b == home - 2)) u += 30;
    }
    const bool leaves_first_rank = Side == WHITE ? (a <= 28 && b > 28) : (a >= 91 && b < 91);
    if (leaves_first_rank) u += c.development;
    if (mover == PAWN) u += pawn_threat_term<Side>(c, b);
    if (b == c.last_to) u += c.recapture;
    u += escape_term<Side>(c, a, mover, V);
    int32_t loss = 0;
    u += danger_term<Side>(a, b, mover, V, loss);
    if (c.records_loss && slot < MOVE_SLOTS) c.expected_loss[slot] = -loss * Side;
    u += capture_term<Side>(c, b, mover);
    u += killer_term(c, a, t);
    return u;
}

// Destination of the move that led to a ply (0 at the root).
int last_destination(const Search& s, int at_ply) {
    if (at_ply <= 0) return 0;
    const int parent = at_ply - 1;
    const int i = s.ply[parent].move_index;
    if (i < 0 || i >= MOVE_ROW_ROOM || s.ply[parent].null_move_request < NO_NULL_MOVE) return 0;
    return destination_of(move_from[parent][i], move_to[parent][i], -position.side_to_move);
}

// The killer bonuses under the current settings (magic_number's killer
// tuning ranges set them when the killers are not the simple kind).
void set_killers(ScoreContext& c, const Ply& node) {
    const int m = settings.magic_number;
    if (settings.simple_killers == 1) {
        c.killer_bonus[0] = 298;
        c.killer_bonus[1] = 238;
    } else if (KILLER_BONUS_TUNING.holds(m)) {
        c.killer_bonus[0] = 2 * m - 150;
        c.killer_bonus[1] = 2 * m - 200;
    } else if (SECOND_KILLER_TUNING.holds(m)) {
        c.killer_bonus[0] = 298;
        c.killer_bonus[1] = 1548 - 5 * m;
    } else {
        c.killer_bonus[0] = 150;
        c.killer_bonus[1] = 120;
    }
    const Killer* slots[2] = {&node.killer_1, &node.killer_2};
    for (int k = 0; k < 2; ++k) {
        // No move starts on square -1, so with the killers off none matches.
        c.killer_from[k] = settings.simple_killers == 0 ? -1 : slots[k]->from;
        c.killer_to[k] = slots[k]->to;
    }
}

// The terms of one list of the search `s` at a ply.
ScoreContext list_context(const Search& s, int at_ply) {
    const int divisor = game.start_material / 10 > 0 ? game.start_material / 10 : 1;
    ScoreContext c{};
    c.ply = at_ply;
    c.level = (position.white_material[at_ply] + position.black_material[at_ply] - 2 * KING_VALUE) / divisor;
    c.last_to = last_destination(s, at_ply);
    c.weights = current_weights();
    // No move starts on square -1: with the table order switched off the
    // table move is scored like any other.
    c.table_from = experiment(Experiment::NO_TABLE_MOVE_FIRST) ? -1 : s.current_entry.from;
    c.table_to = s.current_entry.to;
    c.development = c.level >= 8 ? 10 : 0;
    const int m = settings.magic_number;
    c.recapture = RECAPTURE_TUNING.holds(m) ? 10 * m - 2895 : 245;
    set_killers(c, s.ply[at_ply]);
    c.records_loss = at_ply == s.depth_limit - 1;
    c.escape_from = -1;
    return c;
}

template <int Side>
void score_list(ScoreContext& c, Ply& node) {
    const int n = node.move_count < MOVE_ROW_ROOM - 1 ? node.move_count : MOVE_ROW_ROOM - 1;
    const bool zero_order = bishop_pair_switch(BishopPairSwitch::ZERO_ORDER);
    int32_t* prevalue = node.prevalue;
    for (int i = 0; i < n; ++i) {
        const int32_t u = score_move<Side>(c, i);
        prevalue[i] = zero_order ? 0 : u * Side;
    }
}

// The choice of the next move looks at every remaining prevalue of the list,
// once per move tried, so it is made in two passes that each look at four
// slots at a time: first the best value, then the first slot holding it.
// That is the slot a plain scan keeping the first of equal values finds, so
// the order of the moves, ties included, stays that of the plain scan.
//
// Four prevalues side by side; the compiler keeps them in one vector
// register where the processor has one (plain SSE2 on x86-64).
using FourValues = int32_t __attribute__((vector_size(16)));
constexpr int LANES = 4;

inline FourValues four_values_at(const int32_t* values) {
    FourValues v;
    std::memcpy(&v, values, sizeof v);
    return v;
}
inline FourValues four_times(int32_t value) { return FourValues{value, value, value, value}; }

// Lane by lane the better of two values for `Side`: the higher for white,
// the lower for black.
template <int Side>
inline FourValues better_of(FourValues a, FourValues b) {
    const FourValues a_wins = Side == WHITE ? a > b : a < b;
    return (a & a_wins) | (b & ~a_wins);
}

// The first of the four lanes that holds `wanted`, or LANES when none does.
// Whether any lane does is asked of the register as two whole words; only
// the group that holds it is looked at lane by lane.
inline int first_lane_holding(FourValues values, FourValues wanted) {
    const FourValues equal = values == wanted;
    uint64_t words[2];
    std::memcpy(words, &equal, sizeof words);
    if ((words[0] | words[1]) == 0) return LANES;
    int lane = 0;
    while (equal[lane] == 0) ++lane;
    return lane;
}

// The first slot in first..count-1 with the best prevalue for `side`,
// leaving out values at or beyond the mate bound against it; -1 when none.
// Starting the running best at that bound makes "better than the bound" and
// "better than the best so far" one comparison.
template <int Side>
int best_slot(const int32_t* values, int first, int count) {
    const int32_t bound = Side == WHITE ? -MATE_VALUE : MATE_VALUE;
    if (count - first < LANES) {
        int best = -1;
        int32_t best_value = bound;
        for (int i = first; i < count; ++i) {
            const bool better = Side == WHITE ? values[i] > best_value : values[i] < best_value;
            best = better ? i : best;
            best_value = better ? values[i] : best_value;
        }
        return best;
    }
    // Both passes take whole groups of four up to the last and then the
    // last four slots, which may overlap the group before: looking at a slot
    // twice changes neither the best value nor the first slot holding it.
    const int last = count - LANES;
    FourValues lanes = four_times(bound);
    for (int i = first; i < last; i += LANES) lanes = better_of<Side>(lanes, four_values_at(values + i));
    lanes = better_of<Side>(lanes, four_values_at(values + last));
    // Each lane takes the better of itself and the lane two away, then of
    // itself and its neighbour: every lane then holds the best value.
    lanes = better_of<Side>(lanes, __builtin_shufflevector(lanes, lanes, 2, 3, 0, 1));
    const FourValues wanted = better_of<Side>(lanes, __builtin_shufflevector(lanes, lanes, 1, 0, 3, 2));
    if (wanted[0] == bound) return -1;
    for (int i = first; i < last; i += LANES) {
        const int lane = first_lane_holding(four_values_at(values + i), wanted);
        if (lane < LANES) return i + lane;
    }
    return last + first_lane_holding(four_values_at(values + last), wanted);
}

}  // namespace

void Search::swap_slots(int at_ply, int i, int j) {
    std::swap(move_from[at_ply][i], move_from[at_ply][j]);
    std::swap(move_to[at_ply][i], move_to[at_ply][j]);
    std::swap(ply[at_ply].prevalue[i], ply[at_ply].prevalue[j]);
    if (i < MOVE_SLOTS && j < MOVE_SLOTS) std::swap(ply[at_ply].expected_loss[i], ply[at_ply].expected_loss[j]);
}

void Search::score_prevalues(int side) {
    const int at_ply = position.current_ply;
    if (at_ply < 0 || at_ply >= MOVE_LIST_PLIES) return;
    hash_counters.pre_va += 1;
    ensure_attack_maps();  // the scorer reads the maps' cells
    ScoreContext c = list_context(*this, at_ply);
    c.expected_loss = ply[at_ply].expected_loss;
    if (side == WHITE)
        score_list<WHITE>(c, ply[at_ply]);
    else
        score_list<BLACK>(c, ply[at_ply]);
}

void Search::select_next_move(int at_ply) {
    const int first = ply[at_ply].move_index;
    const int count = ply[at_ply].move_count;
    if (first >= count) return;
    const int best = position.side_to_move == WHITE ? best_slot<WHITE>(ply[at_ply].prevalue, first, count)
                                           : best_slot<BLACK>(ply[at_ply].prevalue, first, count);
    if (best > first) swap_slots(at_ply, first, best);
}

void Search::update_killers(int at_ply) {
    int from = NULL_MOVE_SQUARE, to = NULL_MOVE_SQUARE;
    if (ply[at_ply].null_move_request >= NO_NULL_MOVE) {
        const int i = ply[at_ply].move_index;
        if (i < 0 || i >= MOVE_ROW_ROOM) return;
        from = move_from[at_ply][i];
        to = move_to[at_ply][i];
    }
    // A recapture on the square of the opponent's last move is no killer.
    // That move was made by the side to move below `at_ply` (the walk calls
    // this before stepping back up); a promotion names its square by code.
    if (at_ply >= 1) {
        const int parent = at_ply - 1;
        const int i = ply[parent].move_index;
        if (i >= 0 && i < MOVE_ROW_ROOM && ply[parent].null_move_request >= NO_NULL_MOVE &&
            to == destination_of(move_from[parent][i], move_to[parent][i], position.side_to_move))
            return;
    }
    Killer& k1 = ply[at_ply].killer_1;
    Killer& k2 = ply[at_ply].killer_2;
    if (k1.from == from && k1.to == to) {
        ++k1.count;
        --k2.count;
    } else if (k2.from == from && k2.to == to) {
        ++k2.count;
        --k1.count;
    } else if (k1.count > k2.count) {
        k2 = Killer{static_cast<int8_t>(from), static_cast<int8_t>(to), k1.count + 1};
        if (settings.simple_killers <= 2) {
            const Killer old = k1;
            k1 = k2;
            k2 = Killer{old.from, old.to, old.count};
        }
    } else {
        k1 = Killer{static_cast<int8_t>(from), static_cast<int8_t>(to), k2.count + 1};
    }
}

// For every man on the board: its value with its colour, its square and the
// static exchange on it, so a test position's tactics can be read at a glance.
// The line breaks are written "/n" (slash and n), as the dump has always
// looked.
void dump_static_exchange() {
    out("/n");
    for (int square = 21; square <= 98; ++square) {
        const int code = board[square];
        if (!is_board_square(square) || !is_man_code(code)) continue;
        square_to_text(square);
        out(" ** SEE %d ", signed_value(code));
        out(" %c%c", text_buffer[0], text_buffer[1]);
        out(" %d ** /n", static_exchange(square));
    }
}

}  // namespace korvane
