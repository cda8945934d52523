// The static exchange: what the side to move against a man wins by the best
// sequence of captures on its square, each side taking with its cheapest man
// and free to stop when going on would lose.
//
// The men that take part are those of the lanes: the lines from the square
// outwards (an adjacent king alone, else on a diagonal an adjacent pawn that
// takes onto the square, then the riders of the line's kind of either colour
// one behind the other) and the knights of each colour, which leap by the
// working knight table.  A man behind another on a line joins once the one in
// front has taken; nothing joins behind a king or a knight.  Of equally
// cheap men a side takes the one of the first lane: ranks and files east,
// west, north, south, then the diagonals north-west, north-east, south-east,
// south-west, then the knights.
//
// Two ways of working it out give the same value: the lanes walked over the
// board (the reference, kept for the tests and for the checked build, which
// compares the two at every call), and the men as sets (the one the search
// uses): the fronts of the lines are two slider look-ups over the men still
// standing, and a man that has taken leaves the set, which uncovers the man
// behind it.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/board/board.h"
#include "engine/board/men_sets.h"
#include "engine/board/notation.h"
#include "engine/board/variant.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/rules/bitboard.h"
#include "engine/rules/pieces.h"
#include "engine/rules/slider_sets.h"
#include "engine/search/ordering.h"

namespace korvane {

namespace {

int value_of(int code) { return piece_value[code < 0 ? -code : code]; }

// ---- the lanes walked over the board ---------------------------------------------

// The men that bear on one square, grouped in lanes: a lane is one line
// from the square outwards (a man behind another joins once the front one
// has captured), or all the knights of one colour.
constexpr int LANE_COUNT = 10;
constexpr int LANE_ROOM = 10;
struct Lanes {
    int8_t man[LANE_COUNT][LANE_ROOM];
    int8_t size[LANE_COUNT];
    int8_t front[LANE_COUNT];
    // fronted[c]: bit l set while lane l has a man of colour c at its front
    // (c = 0 white, 1 black), so a side looks only at the lanes it can
    // capture from.
    uint32_t fronted[2];
};

// Index into Lanes::fronted of a side (WHITE or BLACK), or of a man's code.
constexpr int colour_index(int side) { return side > 0 ? 0 : 1; }

inline void add_to_lane(Lanes& lanes, int lane, int code) {
    if (lanes.size[lane] < LANE_ROOM) {
        // Nothing has captured while the lanes are gathered: the first man
        // of a lane is its front.
        if (lanes.size[lane] == 0) lanes.fronted[colour_index(code)] |= 1u << lane;
        lanes.man[lane][lanes.size[lane]++] = static_cast<int8_t>(code);
    }
}

// The man at the front of a lane captures: the one behind it moves up.
inline int take_front(Lanes& lanes, int lane) {
    const int code = lanes.man[lane][lanes.front[lane]++];
    lanes.fronted[colour_index(code)] &= ~(1u << lane);
    if (lanes.front[lane] < lanes.size[lane])
        lanes.fronted[colour_index(lanes.man[lane][lanes.front[lane]])] |= 1u << lane;
    return code;
}

// One line from the square: sliders of the line's kind of either colour,
// headed by an adjacent king or (on a diagonal) a pawn that takes onto it.
// The step is a constant, so each of the eight lines is its own straight
// piece of code.
template <int Step, bool Diagonal>
[[gnu::always_inline]] inline void gather_line(Lanes& lanes, int lane, int square) {
    int at = square + Step;
    int code = board[at];
    if (code == KING || code == -KING) {
        add_to_lane(lanes, lane, code);
        return;
    }
    if (Diagonal) {
        // A white pawn takes upwards (it stands below the square), a black one downwards.
        constexpr int TAKER = Step < 0 ? PAWN : -PAWN;
        if (code == TAKER) {
            add_to_lane(lanes, lane, code);
            at += Step;
            code = board[at];
        } else if (code == -TAKER) {
            return;
        }
    }
    for (;;) {
        while (code == EMPTY) {
            at += Step;
            code = board[at];
        }
        const int kind = code < 0 ? -code : code;
        if (kind == QUEEN || kind == (Diagonal ? BISHOP : ROOK)) {
            add_to_lane(lanes, lane, code);
            at += Step;
            code = board[at];
            continue;
        }
        return;
    }
}

// The lanes keep their numbers: ranks and files 0..3 (steps 1, -1, 10, -10),
// diagonals 4..7 (steps 9, 11, -9, -11), knights 8 and 9.
[[gnu::always_inline]] inline void gather_lines(Lanes& lanes, int square) {
    gather_line<1, false>(lanes, 0, square);
    gather_line<-1, false>(lanes, 1, square);
    gather_line<10, false>(lanes, 2, square);
    gather_line<-10, false>(lanes, 3, square);
    gather_line<9, true>(lanes, 4, square);
    gather_line<11, true>(lanes, 5, square);
    gather_line<-9, true>(lanes, 6, square);
    gather_line<-11, true>(lanes, 7, square);
}

inline void add_knight(Lanes& lanes, int code) {
    if (code == KNIGHT) add_to_lane(lanes, 8, code);
    if (code == -KNIGHT) add_to_lane(lanes, 9, code);
}

template <std::size_t... I>
[[gnu::always_inline]] inline void gather_orthodox_knights(Lanes& lanes, int square, std::index_sequence<I...>) {
    (add_knight(lanes, board[square + ORTHODOX_KNIGHT_SET.steps[I]]), ...);
}

void gather_knights(Lanes& lanes, int square) {
    if (orthodox_directions) {
        // The orthodox knight is a leaper with the set's eight leaps: the
        // same squares as the working table, looked at with constant offsets.
        gather_orthodox_knights(lanes, square, std::make_index_sequence<ORTHODOX_KNIGHT_SET.count>());
        return;
    }
    const int8_t* table = knight_directions;
    const bool rider = table[0] == RIDER;
    for (int i = 1; i < DIRECTION_TABLE_SIZE && table[i] != LIST_END; ++i) {
        int at = square + table[i];
        if (rider)
            while (board[at] == EMPTY) at += table[i];
        add_knight(lanes, board[at]);
    }
}

// Cheapest man of `side` at the front of a lane; its lane, or -1.  Only
// the lanes that side fronts are visited, in increasing order, so a tie
// still goes to the lowest lane.
inline int cheapest_front(const Lanes& lanes, int side) {
    int best = -1, best_value = 0;
    for (uint32_t bits = lanes.fronted[colour_index(side)]; bits != 0; bits &= bits - 1) {
        const int l = std::countr_zero(bits);
        const int v = value_of(lanes.man[l][lanes.front[l]]);
        if (best < 0 || v < best_value) {
            best = l;
            best_value = v;
        }
    }
    return best;
}

}  // namespace

int32_t static_exchange_by_lanes(int square) {
    const int victim = board[square];
    if (victim > -PAWN && victim < PAWN) return 0;
    Lanes lanes;  // only the counters need clearing; men are written before they are read
    for (int l = 0; l < LANE_COUNT; ++l) lanes.size[l] = lanes.front[l] = 0;
    lanes.fronted[0] = lanes.fronted[1] = 0;
    gather_lines(lanes, square);
    gather_knights(lanes, square);

    // gain[d]: what the side making capture d wins if the exchange stops after it.
    int32_t gain[2 * LANE_COUNT * LANE_ROOM + 2];
    int depth = 0;
    int side = victim > 0 ? BLACK : WHITE;
    int32_t on_square = value_of(victim);
    gain[0] = 0;
    for (;;) {
        const int lane = cheapest_front(lanes, side);
        if (lane < 0) break;
        const int code = take_front(lanes, lane);
        ++depth;
        gain[depth] = on_square - gain[depth - 1];
        on_square = value_of(code);
        side = -side;
        if (on_square == KING_VALUE && lanes.fronted[colour_index(side)] != 0) {
            // A king may not capture onto a defended square.
            --depth;
            break;
        }
    }
    // Each side may stop instead of capturing when that is better for it.
    while (depth > 1) {
        if (-gain[depth] < gain[depth - 1]) gain[depth - 1] = -gain[depth];
        --depth;
    }
    const int32_t result = depth >= 1 ? gain[1] : 0;
    return result > 0 ? result : 0;
}


namespace {

// ---- the men as sets --------------------------------------------------------------

// The squares next to each square (a king's steps on the orthodox board,
// whatever the working king table: a king heads a lane only when adjacent).
struct KingRing {
    Bitboard of[64] = {};
    constexpr KingRing() {
        for (int s = 0; s < 64; ++s)
            for (int df = -1; df <= 1; ++df)
                for (int dr = -1; dr <= 1; ++dr) {
                    const int file = s % 8 + df, rank = s / 8 + dr;
                    if ((df != 0 || dr != 0) && file >= 0 && file < 8 && rank >= 0 && rank < 8)
                        of[s] |= Bitboard{1} << (8 * rank + file);
                }
    }
};
inline constexpr KingRing KING_RING;

// The lane of a man on a line from the square, by the number of that line
// (SLIDERS.line: offsets -1, 9, 10, 11, 1, -9, -10, -11 in that order).
constexpr int8_t LANE_OF_LINE[8] = {1, 4, 2, 5, 0, 6, 3, 7};

// The kinds of men by value, cheapest first (of equal values the lower
// code first), made again whenever the piece values have changed (the
// settings and the variants set them).  A cache of the piece values, no
// state of the game.
struct ValueOrder {
    int32_t values[8] = {};  // the piece values the order was made for
    int8_t codes[6] = {};
    bool ties = true;        // two kinds are worth the same
};
ValueOrder value_order;

const ValueOrder& current_value_order() {
    if (std::memcmp(value_order.values, piece_value, sizeof value_order.values) == 0) return value_order;
    ValueOrder order;
    std::memcpy(order.values, piece_value, sizeof order.values);
    for (int i = 0; i < 6; ++i) order.codes[i] = static_cast<int8_t>(PAWN + i);
    std::stable_sort(order.codes, order.codes + 6,
                     [](int8_t a, int8_t b) { return piece_value[a] < piece_value[b]; });
    order.ties = false;
    for (int i = 1; i < 6; ++i)
        if (piece_value[order.codes[i]] == piece_value[order.codes[i - 1]]) order.ties = true;
    value_order = order;
    return value_order;
}

// One exchange on a square, as sets.
struct Exchange {
    int square;           // bit index
    Bitboard occupied;    // the men still standing on the lines to the square
    Bitboard straight;    // rooks and queens of both colours
    Bitboard diagonal;    // bishops and queens
    Bitboard adjacent;    // kings next to the square, pawns that take onto it
    Bitboard fronts;      // the men of either colour at the front of the line lanes
    Bitboard knights[2];  // the knights that leap to it, white and black, not yet taken
};

// The men at the front of the line lanes: the riders the two look-ups over
// the men still standing meet first, and the adjacent men not yet taken.
inline Bitboard line_fronts(const Exchange& x) {
    const Bitboard riders = (rook_reach(x.square, x.occupied) & x.straight) |
                            (bishop_reach(x.square, x.occupied) & x.diagonal);
    return (riders | x.adjacent) & x.occupied;
}

Exchange exchange_on(int square, const BoardSets& men, Bitboard occupied) {
    Exchange x;
    x.square = square;
    x.occupied = occupied;
    x.straight = men.white_kind[ROOK] | men.black_kind[ROOK] | men.white_kind[QUEEN] | men.black_kind[QUEEN];
    x.diagonal = men.white_kind[BISHOP] | men.black_kind[BISHOP] | men.white_kind[QUEEN] | men.black_kind[QUEEN];
    const Bitboard bit = Bitboard{1} << square;
    x.adjacent = (KING_RING.of[square] & (men.white_kind[KING] | men.black_kind[KING])) |
                 (black_pawn_attacks(bit) & men.white_kind[PAWN]) | (white_pawn_attacks(bit) & men.black_kind[PAWN]);
    x.fronts = line_fronts(x);
    // The knights are looked for once, over the men as they stand: a rider's
    // line is not followed again when a man on it has taken.
    const TableSets& table = table_sets.knight;
    Bitboard reach = 0;
    if (!table.rider) {
        reach = table.leaps[square];
    } else {
        for (int i = 0; i < table.count; ++i) {
            const int first = first_man_on_line(table.lines[i], square, occupied);
            if (first >= 0) reach |= Bitboard{1} << first;
        }
    }
    reach &= occupied;
    x.knights[0] = reach & men.white_kind[KNIGHT];
    x.knights[1] = reach & men.black_kind[KNIGHT];
    return x;
}

// The first lane's man among several equally cheap line fronts.
int first_lane_man(int square, Bitboard men) {
    int best = lowest_bit(men), best_lane = LANE_OF_LINE[SLIDERS.line[square][best]];
    for (men &= men - 1; men != 0; men &= men - 1) {
        const int s = lowest_bit(men);
        const int lane = LANE_OF_LINE[SLIDERS.line[square][s]];
        if (lane < best_lane) {
            best = s;
            best_lane = lane;
        }
    }
    return best;
}

// The cheapest man of a side that can take next: a line front or a knight
// (no man when there is none).  A knight only where no line front is as
// cheap: the knights' lane comes last.
struct Taker {
    int32_t value = 0;
    Bitboard man = 0;
    bool knight = false;
};

inline Bitboard single_line_man(int square, Bitboard men) {
    return (men & (men - 1)) == 0 ? men : Bitboard{1} << first_lane_man(square, men);
}

// The kinds worth the same as another: of the equally cheap line fronts the
// first lane's, a knight only when no line front is as cheap.
Taker cheapest_with_ties(const Exchange& x, Bitboard fronts, Bitboard knights, const Bitboard* kind) {
    int32_t best = 0;
    Bitboard tied = 0;  // the line fronts worth `best`
    bool found = false;
    for (int code = PAWN; code <= KING; ++code) {
        if (code == KNIGHT) continue;
        const Bitboard of_code = fronts & kind[code];
        if (of_code == 0) continue;
        const int32_t v = piece_value[code];
        if (!found || v < best) {
            best = v;
            tied = of_code;
            found = true;
        } else if (v == best) {
            tied |= of_code;
        }
    }
    Taker taker;
    if (knights != 0 && (!found || piece_value[KNIGHT] < best)) {
        taker.value = piece_value[KNIGHT];
        taker.man = knights & (0 - knights);
        taker.knight = true;
        return taker;
    }
    taker.value = best;
    taker.man = single_line_man(x.square, tied);
    return taker;
}

Taker cheapest_taker(const Exchange& x, const BoardSets& men, int colour, const ValueOrder& order) {
    const Bitboard fronts = x.fronts & (colour == 0 ? men.white : men.black);
    const Bitboard knights = x.knights[colour];
    Taker taker;
    if ((fronts | knights) == 0) return taker;
    const Bitboard* kind = colour == 0 ? men.white_kind : men.black_kind;
    if (order.ties) return cheapest_with_ties(x, fronts, knights, kind);
    // Every kind has a value of its own: the first kind present is the cheapest.
    for (const int8_t code : order.codes) {
        if (code == KNIGHT) {
            if (knights == 0) continue;
            taker.value = order.values[KNIGHT];
            taker.man = knights & (0 - knights);
            taker.knight = true;
            return taker;
        }
        const Bitboard of_code = fronts & kind[code];
        if (of_code == 0) continue;
        taker.value = order.values[code];
        taker.man = single_line_man(x.square, of_code);
        return taker;
    }
    return taker;
}

// The exchange on `cell` against `victim` over the men of `men` standing on
// `occupied`.
int32_t exchange_by_sets(int cell, int victim, const BoardSets& men, Bitboard occupied) {
    const ValueOrder& order = current_value_order();
    Exchange x = exchange_on(bit_index(cell), men, occupied);
    // gain[d]: what the side making capture d wins if the exchange stops after it.
    // Every capture takes a different man, and besides the victim at most 63
    // men stand on the board, whatever the variant's knight leaps.
    constexpr int MOST_CAPTURES = 63;
    int32_t gain[MOST_CAPTURES + 1];
    int depth = 0;
    int colour = victim > 0 ? 1 : 0;  // the side to take: white 0, black 1
    int32_t on_square = value_of(victim);
    gain[0] = 0;
    for (;;) {
        const Taker taker = cheapest_taker(x, men, colour, order);
        if (taker.man == 0) break;
        ++depth;
        gain[depth] = on_square - gain[depth - 1];
        on_square = taker.value;
        colour ^= 1;
        if (on_square == KING_VALUE) {
            // A king may not capture onto a defended square.  Nothing stands
            // behind a king in its lane, so it stays in the set of men, and
            // its capture is the exchange's last.
            if (((x.fronts & (colour == 0 ? men.white : men.black)) | x.knights[colour]) != 0) --depth;
            break;
        }
        if (taker.knight) {
            x.knights[colour ^ 1] &= ~taker.man;
        } else {
            x.occupied &= ~taker.man;
            x.fronts = line_fronts(x);
        }
    }
    // Each side may stop instead of capturing when that is better for it.
    while (depth > 1) {
        if (-gain[depth] < gain[depth - 1]) gain[depth - 1] = -gain[depth];
        --depth;
    }
    const int32_t result = depth >= 1 ? gain[1] : 0;
    return result > 0 ? result : 0;
}

void trace_exchange(int square, int victim, int32_t balance) {
    if (korvane_trc != nullptr && trace_file_depth > 0 && position.current_ply <= 1) {
        square_to_text(square);
        const int32_t signed_value = victim < 0 ? -value_of(victim) : value_of(victim);
        trace_printf(" ** SEE %d  %s %d ** ", signed_value, text_buffer, balance);
    }
}

// Checked builds: the lanes walked over the board must give the same value.
[[maybe_unused]] void compare_with_lanes(int square, int32_t by_sets) {
    const int32_t by_lanes = static_exchange_by_lanes(square);
    if (by_lanes == by_sets) return;
    std::fprintf(stderr, "static exchange on %d by sets %d, by the lanes %d\n", square, by_sets, by_lanes);
    std::abort();
}

}  // namespace

int32_t static_exchange(int square) {
    const int victim = board[square];
    if (victim > -PAWN && victim < PAWN) return 0;
    const int32_t balance = exchange_by_sets(square, victim, men_sets, men_sets.occupied);
#ifdef KORVANE_CHECKED
    compare_with_lanes(square, balance);
#endif
    trace_exchange(square, victim, balance);
    return balance;
}

int32_t static_exchange_after_move(int from, int to) {
    const int mover = board[from];
    if (mover > -PAWN && mover < PAWN) return 0;
    const Bitboard occupied = (men_sets.occupied & ~cell_bit(from)) | cell_bit(to);
    const int32_t balance = exchange_by_sets(to, mover, men_sets, occupied);
#ifdef KORVANE_CHECKED
    const int8_t target = board[to];
    board[to] = static_cast<int8_t>(mover);
    board[from] = EMPTY;
    compare_with_lanes(to, balance);
    board[from] = static_cast<int8_t>(mover);
    board[to] = target;
#endif
    trace_exchange(to, mover, balance);
    return balance;
}

}  // namespace korvane
