#include "goal.h"

#include <memory>

#include "lines.h"

namespace marvelon {

namespace {

using namespace lines;

// Budgets beyond this many moves reach no further: every man gets wherever
// it can on an empty board in fewer (a pawn promotes in six moves at most
// and the promoted knight needs six more).
constexpr int MOST_MOVES = 20;

// Castling moves king and rook in one move, two squares of the king: a side
// that may still castle is given two moves more than it has, so that the
// count (the king's way square by square, the rook's as a move of its own)
// never asks more of it than it really needs.
constexpr int CASTLING_ALLOWANCE = 2;

// Men by the way they move: pawns apart by colour, the others alike for
// both colours.
enum Mover { WHITE_PAWN_MOVER, BLACK_PAWN_MOVER, KNIGHT_MOVER, BISHOP_MOVER, ROOK_MOVER, QUEEN_MOVER, KING_MOVER };
constexpr int MOVER_COUNT = 7;
// What a man may be at the end, by piece code (a pawn: itself or what it
// promotes to).
constexpr int KIND_COUNT = KING + 1;
constexpr int PROMOTED_KINDS[4] = {QUEEN, ROOK, BISHOP, KNIGHT};

int colour_index(int side) { return side == WHITE ? 0 : 1; }

Mover mover_of(int kind, int side) {
    switch (kind) {
        case PAWN: return side == WHITE ? WHITE_PAWN_MOVER : BLACK_PAWN_MOVER;
        case KNIGHT: return KNIGHT_MOVER;
        case BISHOP: return BISHOP_MOVER;
        case ROOK: return ROOK_MOVER;
        case QUEEN: return QUEEN_MOVER;
        default: return KING_MOVER;
    }
}

int side_of_mover(Mover mover) { return mover == BLACK_PAWN_MOVER ? BLACK : WHITE; }

int start_kind(Mover mover) {
    constexpr int kinds[MOVER_COUNT] = {PAWN, PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING};
    return kinds[mover];
}

// Everything the bounds look up, for the knight or for the nightrider.
struct Tables {
    // What a man of the kind attacks from a square on an empty board, and
    // the squares from which it attacks a square: [colour][kind][bit].
    std::uint64_t attack_from[2][KIND_COUNT][64];
    std::uint64_t attackers[2][KIND_COUNT][64];
    // The least number of moves from a square to stand on another as a
    // kind: [mover][from][kind][to].
    std::uint8_t distance[MOVER_COUNT][64][KIND_COUNT][64];
    // Where a man stands as a kind within t moves: [mover][from][kind][t].
    std::uint64_t reach_as[MOVER_COUNT][64][KIND_COUNT][MOST_MOVES + 1];
    // Where it stands, as anything, and what it attacks from there, within
    // t moves: [mover][from][t].
    std::uint64_t reach[MOVER_COUNT][64][MOST_MOVES + 1];
    std::uint64_t attacks[MOVER_COUNT][64][MOST_MOVES + 1];
    // The squares two king steps from a square and no nearer: where a king
    // guards a neighbour of it without touching it.
    std::uint64_t king_ring_two[64];
    // The squares on the queen line from one square through another that
    // lie beyond the second: what a man on the second square hides from a
    // rider on the first. [from][through].
    std::uint64_t beyond[64][64];
};

std::uint64_t lines_from(int bit, int first_line, int last_line, int step) {
    std::uint64_t squares = 0;
    for (int line = first_line; line <= last_line; line += step) squares |= sliding_lines.bits[line][bit];
    return squares;
}

std::uint64_t empty_board_attacks(int kind, int side, int bit, bool nightrider) {
    switch (kind) {
        case PAWN: return pawn_attacks.bits[colour_index(side)][bit];
        case KNIGHT: return nightrider ? lines_from(bit, 8, 15, 1) : step_targets.knight[bit];
        case BISHOP: return lines_from(bit, 1, 7, 2);
        case ROOK: return lines_from(bit, 0, 6, 2);
        case QUEEN: return lines_from(bit, 0, 7, 1);
        case KING: return step_targets.king[bit];
        default: return 0;
    }
}

// A state of a man on its way: where it stands and as what.
struct Place {
    int kind;
    int bit;
};

// The places one move of a man leads to on an empty board: a pawn pushes,
// steps twice from its start rank and captures on both sides (something
// may stand there by then), promoting on the last rank; a piece goes
// wherever it attacks.
int next_places(const Tables& tables, Place place, int side, Place* next) {
    int count = 0;
    if (place.kind != PAWN) {
        for (std::uint64_t targets = tables.attack_from[0][place.kind][place.bit]; targets != 0; targets &= targets - 1)
            next[count++] = {place.kind, __builtin_ctzll(targets)};
        return count;
    }
    const int square = square_tables.square_of_bit[place.bit];
    const int rank = rank_of(square);
    const auto arrive = [&](int target) {
        if (!is_on_board(target)) return;
        if (rank_of(target) == (side == WHITE ? 8 : 1)) {
            for (const int promoted : PROMOTED_KINDS) next[count++] = {promoted, bit_of(target)};
        } else {
            next[count++] = {PAWN, bit_of(target)};
        }
    };
    arrive(square + 10 * side);
    if (rank == (side == WHITE ? 2 : 7)) arrive(square + 20 * side);
    arrive(square + 9 * side);
    arrive(square + 11 * side);
    return count;
}

// Breadth first over the places of one man. A pawn's way goes on as a
// piece after it promotes: from each square it promotes on, the piece's own
// distances (measured before the pawns') are added.
void measure_ways(Tables& tables, Mover mover, int from) {
    auto& distance = tables.distance[mover][from];
    for (auto& row : distance)
        for (std::uint8_t& moves : row) moves = NEVER;
    const int side = side_of_mover(mover);
    const bool pawn = start_kind(mover) == PAWN;
    Place queue[64];
    int head = 0;
    int tail = 0;
    queue[tail++] = {start_kind(mover), from};
    distance[start_kind(mover)][from] = 0;
    while (head < tail) {
        const Place place = queue[head++];
        Place next[64];
        const int count = next_places(tables, place, side, next);
        for (int i = 0; i < count; ++i) {
            std::uint8_t& moves = distance[next[i].kind][next[i].bit];
            if (moves != NEVER) continue;
            moves = static_cast<std::uint8_t>(distance[place.kind][place.bit] + 1);
            if (next[i].kind == start_kind(mover)) queue[tail++] = next[i];
        }
    }
    if (pawn) {
        for (const int promoted : PROMOTED_KINDS) {
            const auto& piece_distance = tables.distance[mover_of(promoted, side)];
            std::uint8_t promoted_on[64];
            for (int bit = 0; bit < 64; ++bit) promoted_on[bit] = distance[promoted][bit];
            for (int square = 0; square < 64; ++square) {
                if (promoted_on[square] == NEVER) continue;
                for (int to = 0; to < 64; ++to) {
                    const int way = piece_distance[square][promoted][to];
                    if (way != NEVER && promoted_on[square] + way < distance[promoted][to])
                        distance[promoted][to] = static_cast<std::uint8_t>(promoted_on[square] + way);
                }
            }
        }
    }
    // First each square on the layer of its distance, then every layer
    // takes in the ones before it.
    auto& reach_as = tables.reach_as[mover][from];
    auto& reach = tables.reach[mover][from];
    auto& attacks = tables.attacks[mover][from];
    // Only a pawn becomes anything but itself.
    const int first_kind = pawn ? PAWN : start_kind(mover);
    const int last_kind = pawn ? QUEEN : start_kind(mover);
    for (int kind = first_kind; kind <= last_kind; ++kind) {
        for (int to = 0; to < 64; ++to) {
            const int moves = distance[kind][to];
            if (moves > MOST_MOVES) continue;
            reach_as[kind][moves] |= std::uint64_t{1} << to;
            reach[moves] |= std::uint64_t{1} << to;
            attacks[moves] |= tables.attack_from[colour_index(side)][kind][to];
        }
    }
    for (int budget = 1; budget <= MOST_MOVES; ++budget) {
        for (int kind = first_kind; kind <= last_kind; ++kind) reach_as[kind][budget] |= reach_as[kind][budget - 1];
        reach[budget] |= reach[budget - 1];
        attacks[budget] |= attacks[budget - 1];
    }
}

std::unique_ptr<Tables> make_tables(bool nightrider) {
    auto tables = std::make_unique<Tables>();
    for (int colour = 0; colour < 2; ++colour) {
        const int side = colour == 0 ? WHITE : BLACK;
        for (int kind = PAWN; kind <= KING; ++kind) {
            for (int bit = 0; bit < 64; ++bit) {
                const std::uint64_t attacked = empty_board_attacks(kind, side, bit, nightrider);
                tables->attack_from[colour][kind][bit] = attacked;
                for (std::uint64_t targets = attacked; targets != 0; targets &= targets - 1)
                    tables->attackers[colour][kind][__builtin_ctzll(targets)] |= std::uint64_t{1} << bit;
            }
        }
    }
    // The pieces first: a pawn's way goes on as the piece it promotes to.
    for (const Mover mover : {KNIGHT_MOVER, BISHOP_MOVER, ROOK_MOVER, QUEEN_MOVER, KING_MOVER, WHITE_PAWN_MOVER,
                              BLACK_PAWN_MOVER})
        for (int from = 0; from < 64; ++from) measure_ways(*tables, mover, from);
    for (int bit = 0; bit < 64; ++bit)
        tables->king_ring_two[bit] = tables->reach[KING_MOVER][bit][2] & ~tables->reach[KING_MOVER][bit][1];
    for (int line = 0; line < 8; ++line)
        for (int from = 0; from < 64; ++from)
            for (std::uint64_t on_line = sliding_lines.bits[line][from]; on_line != 0; on_line &= on_line - 1) {
                const int through = __builtin_ctzll(on_line);
                tables->beyond[from][through] = sliding_lines.bits[line][through];
            }
    return tables;
}

// Made on first use, once for the knight and once for the nightrider.
const Tables& tables_for(bool nightrider) {
    static const std::unique_ptr<Tables> knight_tables = make_tables(false);
    if (!nightrider) return *knight_tables;
    static const std::unique_ptr<Tables> nightrider_tables = make_tables(true);
    return *nightrider_tables;
}

bool may_castle(const PlyState& ply, int side) {
    return side == WHITE ? (ply.castling[WHITE_KINGSIDE] | ply.castling[WHITE_QUEENSIDE]) != 0
                         : (ply.castling[BLACK_KINGSIDE] | ply.castling[BLACK_QUEENSIDE]) != 0;
}

// A man of the mating side other than its king: a possible checker and guard.
struct Man {
    Mover mover;
    int bit;
    // Where it may stand as each kind within the mating side's moves.
    std::uint64_t reach[QUEEN + 1];
};

// The most men a side can have besides its king.
constexpr int MOST_MEN = 16;
// The most sets of open flights a man's places are compared with.
constexpr int MOST_TRIED = 16;
// How many men (besides the king and the checker) are weighed one place at
// a time; the others count with everything they may attack.
constexpr int MOST_EXACT = 3;
// The helper bit that stands for the king.
constexpr int KING_HELPER = 31;

// The squares a king's step from any of the squares, and the squares
// themselves.
std::uint64_t neighbours_of(std::uint64_t squares) {
    constexpr std::uint64_t NOT_FILE_A = 0xFEFEFEFEFEFEFEFEull;
    constexpr std::uint64_t NOT_FILE_H = 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t sideways = squares | ((squares << 1) & NOT_FILE_A) | ((squares >> 1) & NOT_FILE_H);
    return sideways | (sideways << 8) | (sideways >> 8);
}

// One position judged: what both sides have and can do in their moves.
struct Picture {
    const Tables& tables;
    int mating_side;
    int mating_moves;  // moves the mating side has left (with the castling allowance)
    int mated_moves;   // the same for the mated side
    bool nightrider = false;  // the knight rides
    Man men[MOST_MEN];
    int man_count = 0;
    int mating_king;   // bit of the mating king
    int mated_king;    // bit of the mated king
    // The men weighed one place at a time: bit i for men[i].
    unsigned exact_helpers = 0;
    // The flight the checker stands on, if it stands next to the king.
    mutable std::uint64_t unblockable = 0;
    // Where the checker stands in the picture being weighed.
    mutable int checker_place = 0;
    // Where the mated side's men (not its king) may stand within j moves.
    std::uint64_t block_within[MOST_MOVES + 1];
    int blockers = 0;
    // The mated side's men one by one (all of them, unless there are more
    // than a game allows), for sharing the flights out among them.
    struct Blocker {
        Mover mover;
        int bit;
    };
    Blocker blocking_men[MOST_MEN];
    bool blockers_listed = true;
    // The picture being weighed keeps the mated king where it stands.
    mutable bool king_home = false;
    // What the mating side's men and king may attack within its moves.
    std::uint64_t all_attack = 0;
    // What all but men[i] (the king included) may attack within t moves:
    // the most the others can guard when men[i] checks with t moves to
    // spare, asked before the helpers are weighed one by one.
    std::uint64_t cover_besides[MOST_MEN][MOST_MOVES + 1];

    void measure_cover() {
        for (int t = 0; t <= mating_moves; ++t) {
            const std::uint64_t king = tables.attacks[KING_MOVER][mating_king][t];
            for (int i = 0; i < man_count; ++i) {
                std::uint64_t covered = king;
                for (int j = 0; j < man_count; ++j)
                    if (j != i) covered |= tables.attacks[men[j].mover][men[j].bit][t];
                cover_besides[i][t] = covered;
            }
        }
    }

    Picture(const Tables& t) : tables(t) {}

    // True when the mated side's men can take every flight of U within
    // `budget` moves, each flight a man of its own.
    bool blockable(std::uint64_t flights, int budget) const {
        if (flights == 0) return true;
        if (flights & unblockable) return false;
        if (flights & ~block_within[budget]) return false;
        if (__builtin_popcountll(flights) > blockers) return false;
        int moves = 0;
        for (int j = 0; j < budget; ++j) {
            moves += __builtin_popcountll(flights & ~block_within[j]);
            if (moves > budget) return false;
        }
        if (!blockers_listed || (!king_home && (flights & (flights - 1)) == 0)) return true;
        // Each man blocks one flight: share them out. A king that stays
        // home stands in the way of a rider's single move past it; one
        // that leaves and comes back spends two moves on it.
        if (king_home)
            return shared_out(flights, budget, true) || (budget >= 2 && shared_out(flights, budget - 2, false));
        return shared_out(flights, budget, false);
    }

    // The least moves the blocker needs to stand on the flight (as
    // anything), with the mated king on its square in the way or not.
    int block_moves(const Blocker& man, int flight, bool king_in_way) const {
        const auto& distance = tables.distance[man.mover][man.bit];
        int moves = NEVER;
        if (man.mover == WHITE_PAWN_MOVER || man.mover == BLACK_PAWN_MOVER) {
            for (int kind = PAWN; kind <= QUEEN; ++kind)
                if (distance[kind][flight] < moves) moves = distance[kind][flight];
            return moves;
        }
        moves = distance[start_kind(man.mover)][flight];
        const bool rider = man.mover == BISHOP_MOVER || man.mover == ROOK_MOVER || man.mover == QUEEN_MOVER;
        if (king_in_way && rider && moves == 1 && ((tables.beyond[man.bit][mated_king] >> flight) & 1)) return 2;
        return moves;
    }

    // Whether the flights can go to men of their own, each within the
    // moves it needs, all in `budget` moves.
    bool shared_out(std::uint64_t flights, int budget, bool king_in_way) const {
        constexpr int MOST_FLIGHTS = 8;
        std::uint8_t cost[MOST_FLIGHTS][MOST_MEN];
        int least_after[MOST_FLIGHTS + 1];
        int count = 0;
        for (; flights != 0; flights &= flights - 1, ++count) {
            const int flight = __builtin_ctzll(flights);
            int least = NEVER;
            for (int m = 0; m < blockers; ++m) {
                const int moves = block_moves(blocking_men[m], flight, king_in_way);
                cost[count][m] = static_cast<std::uint8_t>(moves);
                if (moves < least) least = moves;
            }
            if (least > budget) return false;
            least_after[count] = least;
        }
        least_after[count] = 0;
        for (int i = count - 1; i >= 0; --i) least_after[i] += least_after[i + 1];
        if (least_after[0] > budget) return false;
        return share_from(0, count, 0u, budget, cost, least_after);
    }

    bool share_from(int flight, int count, unsigned used, int budget, const std::uint8_t (*cost)[MOST_MEN],
                    const int* least_after) const {
        if (flight == count) return true;
        for (int m = 0; m < blockers; ++m) {
            if ((used >> m) & 1) continue;
            const int left = budget - cost[flight][m];
            if (left < least_after[flight + 1]) continue;
            if (share_from(flight + 1, count, used | (1u << m), left, cost, least_after)) return true;
        }
        return false;
    }

    // The checker (the man `checker`) stands where it leaves `open` of the
    // flights unattacked, with `spare` moves left to the mating side: can
    // the king and the other men attack the rest, and the mated side block
    // what they leave, in `block_budget` moves?
    bool rest_can_close(std::uint64_t open, int checker, int spare, int king_target, int block_budget) const {
        const unsigned helpers = (exact_helpers & ~(1u << checker)) | (1u << KING_HELPER);
        return helpers_can_close(open, helpers, checker, spare, king_target, block_budget);
    }

    // Each helper (the king, and the first men) is weighed from one place
    // of its own, one helper after the other; the men after them count with
    // everything they may attack in the moves left.
    bool helpers_can_close(std::uint64_t open, unsigned helpers, int checker, int spare, int king_target,
                           int block_budget) const {
        open &= ~loose_attack(checker, spare);
        if (blockable(open, block_budget)) return true;
        std::uint64_t best = 0;
        for (unsigned left = helpers; left != 0; left &= left - 1) best |= helper_attack(__builtin_ctz(left), spare);
        if (!blockable(open & ~best, block_budget)) return false;
        const int helper = __builtin_ctz(helpers);
        const unsigned others = helpers & (helpers - 1);
        if (others == 0) return last_helper_can_close(open, helper, spare, king_target, block_budget);
        // The most the helpers after this one may guard with t moves left,
        // for refusing a place before it is compared and followed.
        std::uint64_t rest_attack[MOST_MOVES + 1];
        for (int t = 0; t <= spare; ++t) {
            rest_attack[t] = 0;
            for (unsigned left = others; left != 0; left &= left - 1) rest_attack[t] |= helper_attack(__builtin_ctz(left), t);
        }
        Tried tried[MOST_TRIED];
        int tried_count = 0;
        const auto try_place = [&](std::uint64_t covers, int moves) {
            const std::uint64_t still_open = open & ~covers;
            if (still_open == open) return false;
            if (!blockable(still_open & ~rest_attack[spare - moves], block_budget)) return false;
            if (already_tried(still_open, spare - moves, tried, tried_count)) return false;
            if (helpers_can_close(still_open, others, checker, spare - moves, king_target, block_budget)) return true;
            if (tried_count < MOST_TRIED) tried[tried_count++] = {still_open, spare - moves, checker_place};
            return false;
        };
        if (helper == KING_HELPER) {
            // The king guards flights from two steps off the mated king.
            std::uint64_t places = tables.king_ring_two[king_target] & tables.reach[KING_MOVER][mating_king][spare] &
                                   ~(std::uint64_t{1} << checker_place);
            for (; places != 0; places &= places - 1) {
                const int place = __builtin_ctzll(places);
                if (try_place(step_targets.king[place], tables.distance[KING_MOVER][mating_king][KING][place])) return true;
            }
        } else {
            const Man& man = men[helper];
            const int colour = colour_index(mating_side);
            // What neither the helpers after it nor a block can close.
            const std::uint64_t needed = open & ~rest_attack[spare] & unclosable(block_budget);
            for (int kind = PAWN; kind <= QUEEN; ++kind) {
                const std::uint64_t reach = tables.reach_as[man.mover][man.bit][kind][spare];
                if (reach == 0) continue;
                const std::uint64_t guarding = guarding_places(colour, kind, open, needed) & free_places(king_target);
                for (std::uint64_t places = guarding & reach; places != 0; places &= places - 1) {
                    const int place = __builtin_ctzll(places);
                    if (try_place(guard_cover(colour, kind, place), tables.distance[man.mover][man.bit][kind][place]))
                        return true;
                }
            }
        }
        // The helper guards none of the open flights.
        return others != 0 && helpers_can_close(open, others, checker, spare, king_target, block_budget);
    }

    // The last helper: some place of its own within `spare` moves must
    // guard enough of the open flights for the mated side to block the
    // rest. No helper comes after it, so the moves it takes matter no
    // more, nor what it leaves to others: each place is judged at once.
    bool last_helper_can_close(std::uint64_t open, int helper, int spare, int king_target, int block_budget) const {
        if (helper == KING_HELPER) {
            // The king guards flights from two steps off the mated king;
            // only a place next to an open flight guards one of them.
            std::uint64_t places = tables.king_ring_two[king_target] & tables.reach[KING_MOVER][mating_king][spare] &
                                   neighbours_of(open) & ~(std::uint64_t{1} << checker_place);
            for (std::uint64_t needed = open & unclosable(block_budget); needed != 0; needed &= needed - 1)
                places &= step_targets.king[__builtin_ctzll(needed)];
            for (; places != 0; places &= places - 1)
                if (blockable(open & ~step_targets.king[__builtin_ctzll(places)], block_budget)) return true;
            return false;
        }
        const Man& man = men[helper];
        const int colour = colour_index(mating_side);
        const std::uint64_t needed = open & unclosable(block_budget);
        for (int kind = PAWN; kind <= QUEEN; ++kind) {
            const std::uint64_t reach = tables.reach_as[man.mover][man.bit][kind][spare];
            if (reach == 0) continue;
            const std::uint64_t guarding = guarding_places(colour, kind, open, needed) & free_places(king_target);
            for (std::uint64_t places = guarding & reach; places != 0; places &= places - 1)
                if (blockable(open & ~guard_cover(colour, kind, __builtin_ctzll(places)), block_budget)) return true;
        }
        return false;
    }

    // The flights no man of the mated side can block in `budget` moves (the
    // checker's own square among them): a helper must guard them.
    std::uint64_t unclosable(int budget) const { return ~block_within[budget] | unblockable; }

    // The places from which a man of the kind guards some of the open
    // flights and every one of the needed ones.
    std::uint64_t guarding_places(int colour, int kind, std::uint64_t open, std::uint64_t needed) const {
        std::uint64_t guarding = 0;
        for (std::uint64_t flights = open; flights != 0; flights &= flights - 1)
            guarding |= tables.attackers[colour][kind][__builtin_ctzll(flights)];
        for (; needed != 0; needed &= needed - 1) guarding &= tables.attackers[colour][kind][__builtin_ctzll(needed)];
        return guarding;
    }

    // Where a helper may stand: not where the checker or the mated king does.
    std::uint64_t free_places(int king_target) const {
        return ~((std::uint64_t{1} << checker_place) | (std::uint64_t{1} << king_target));
    }

    // What a man of the kind guards from `place` with the checker on its
    // own: a bishop, rook or queen sees nothing behind the checker.
    std::uint64_t guard_cover(int colour, int kind, int place) const {
        const std::uint64_t attacked = tables.attack_from[colour][kind][place];
        if (kind != BISHOP && kind != ROOK && kind != QUEEN) return attacked;
        return attacked & ~tables.beyond[place][checker_place];
    }

    // What a helper may attack within t moves.
    std::uint64_t helper_attack(int helper, int t) const {
        if (helper == KING_HELPER) return tables.attacks[KING_MOVER][mating_king][t];
        return tables.attacks[men[helper].mover][men[helper].bit][t];
    }

    // What the men weighed all at once (all but the checker) may attack
    // within t moves.
    std::uint64_t loose_attack(int checker, int t) const {
        std::uint64_t attacked = 0;
        for (int i = MOST_EXACT; i < man_count; ++i)
            if (i != checker) attacked |= tables.attacks[men[i].mover][men[i].bit][t];
        return attacked;
    }

    // Whether some picture with the mated king on `target` fits.
    bool fits_on(int target) const {
        const int king_moves = tables.distance[KING_MOVER][mated_king][KING][target];
        const int block_budget = mated_moves - king_moves;
        const std::uint64_t flights = step_targets.king[target];
        king_home = target == mated_king;
        // First the flights no man of the mating side can attack in its
        // moves, whoever checks: the mated side must block them all.
        if (!blockable(flights & ~all_attack, block_budget)) return false;
        const int colour = colour_index(mating_side);
        for (int i = 0; i < man_count; ++i)
            if (checker_fits(men[i], i, colour, target, flights, block_budget)) return true;
        return false;
    }

    // The moves a man needs to give check from `place` with the mating
    // move, standing there now as the kind after `moves_there` moves. The
    // mating move gives the check: either the checker makes it, arriving
    // on its place, or another man opens the checker's line by leaving it.
    // A checker that stands on its place already (and that no other man
    // can unmask: a leaper, or a rider next to the king) must leave and
    // come back, two moves at least; a pawn never comes back.
    int checker_moves(int kind, int place, int target, int moves_there) const {
        if (moves_there != 0) return moves_there;
        const bool contact = (step_targets.king[place] >> target) & 1;
        const bool rider = kind == BISHOP || kind == ROOK || kind == QUEEN || (kind == KNIGHT && nightrider);
        const bool leap = kind == KNIGHT && ((step_targets.knight[place] >> target) & 1);
        if (rider && !contact && !leap) return 0;
        return kind == PAWN ? NEVER : 2;
    }

    // Whether the man can check the king on `target` in a picture that fits.
    // A place that leaves open all the flights an earlier one left open
    // (and more), with no more moves to spare, can do no better and is
    // passed over.
    bool checker_fits(const Man& man, int index, int colour, int target, std::uint64_t flights,
                      int block_budget) const {
        const auto& distance = tables.distance[man.mover][man.bit];
        Tried tried[MOST_TRIED];
        int tried_count = 0;
        // Flights that neither the others nor a block can close: the
        // checker must guard them itself.
        const std::uint64_t needed = flights & ~cover_besides[index][mating_moves] & ~block_within[block_budget];
        for (int kind = PAWN; kind <= QUEEN; ++kind) {
            if (man.reach[kind] == 0) continue;  // a piece is never another, a pawn may not promote in time
            std::uint64_t places = tables.attackers[colour][kind][target] & man.reach[kind];
            for (std::uint64_t guarded = needed; guarded != 0; guarded &= guarded - 1)
                places &= tables.attackers[colour][kind][__builtin_ctzll(guarded)];
            for (; places != 0; places &= places - 1) {
                const int place = __builtin_ctzll(places);
                const int moves = checker_moves(kind, place, target, distance[kind][place]);
                if (moves > mating_moves) continue;
                const std::uint64_t open = flights & ~tables.attack_from[colour][kind][place];
                const int spare = mating_moves - moves;
                // A checker next to the king stands on one of its flights:
                // no man of the mated side can block it there, another man
                // must guard it (and the place is compared with no other).
                unblockable = flights & (std::uint64_t{1} << place);
                checker_place = place;
                // Flights that nothing else can guard in time must be
                // blockable before the helpers are weighed one by one. A
                // place refused so needs no record: a place that leaves
                // more open with less to spare is refused so too.
                if (!blockable(open & ~cover_besides[index][spare], block_budget)) {
                    unblockable = 0;
                    continue;
                }
                if (unblockable == 0 && already_tried(open, spare, place, tried, tried_count)) continue;
                const bool fits = rest_can_close(open, index, spare, target, block_budget);
                const bool compared = unblockable == 0;
                unblockable = 0;
                if (fits) return true;
                if (compared && tried_count < MOST_TRIED) tried[tried_count++] = {open, spare, place};
            }
        }
        return false;
    }

    struct Tried {
        std::uint64_t open;
        int spare;
        int place;  // the checker's, where the helpers' places were weighed with it
    };

    static bool already_tried(std::uint64_t open, int spare, const Tried* tried, int count) {
        for (int i = 0; i < count; ++i)
            if ((tried[i].open & ~open) == 0 && tried[i].spare >= spare) return true;
        return false;
    }

    static bool already_tried(std::uint64_t open, int spare, int place, const Tried* tried, int count) {
        for (int i = 0; i < count; ++i)
            if (tried[i].place == place && (tried[i].open & ~open) == 0 && tried[i].spare >= spare) return true;
        return false;
    }
};


// False when the side has more men than a game allows (a typed position
// may): the bounds then judge nothing.
bool gather_men(Picture& picture, const SearchState& state) {
    const int side = picture.mating_side;
    const std::uint64_t* kinds = state.pieces_by_kind[colour_index(side)];
    // The long-range men first: they are weighed one place at a time.
    for (int kind = QUEEN; kind >= PAWN; --kind) {
        for (std::uint64_t men = kinds[kind]; men != 0; men &= men - 1) {
            if (picture.man_count == MOST_MEN) return false;
            Man& man = picture.men[picture.man_count++];
            man.mover = mover_of(kind, side);
            man.bit = __builtin_ctzll(men);
            for (int as = PAWN; as <= QUEEN; ++as)
                man.reach[as] = picture.tables.reach_as[man.mover][man.bit][as][picture.mating_moves];
        }
    }
    picture.mating_king = __builtin_ctzll(kinds[KING] | (std::uint64_t{1} << 63));
    return true;
}

void gather_blockers(Picture& picture, const SearchState& state) {
    const int side = -picture.mating_side;
    const std::uint64_t* kinds = state.pieces_by_kind[colour_index(side)];
    for (int j = 0; j <= picture.mated_moves; ++j) picture.block_within[j] = 0;
    for (int kind = PAWN; kind <= QUEEN; ++kind) {
        for (std::uint64_t men = kinds[kind]; men != 0; men &= men - 1) {
            const Mover mover = mover_of(kind, side);
            const int bit = __builtin_ctzll(men);
            if (picture.blockers == MOST_MEN) picture.blockers_listed = false;
            if (picture.blockers_listed) picture.blocking_men[picture.blockers] = {mover, bit};
            ++picture.blockers;
            for (int j = 0; j <= picture.mated_moves; ++j) picture.block_within[j] |= picture.tables.reach[mover][bit][j];
        }
    }
    picture.mated_king = __builtin_ctzll(kinds[KING] | (std::uint64_t{1} << 63));
}

int at_most(int moves) { return moves < MOST_MOVES ? moves : MOST_MOVES; }

// With one move left to the mated side, and that side to move, the mating
// side's men stand as they will until the mating move: the mated king ends
// where it stands or where one of its moves in the list goes (the list
// holds every legal move).
std::uint64_t last_king_places(const SearchState& state, int king_bit) {
    const PlyState& here = state.plies[state.current_ply];
    const int king_square = square_tables.square_of_bit[king_bit];
    std::uint64_t places = std::uint64_t{1} << king_bit;
    for (int i = 0; i < here.move_count; ++i)
        if (here.move_from[i] == king_square && here.move_to[i] <= LAST_SQUARE) places |= mask_of(here.move_to[i]);
    return places;
}

}  // namespace

bool mating_picture_within_reach(const SearchState& state, int plies_left) {
    const Tables& tables = tables_for(state.knight_slide_flag == KNIGHT_RIDES);
    Picture picture(tables);
    picture.mating_side = state.mating_side;
    picture.nightrider = state.knight_slide_flag == KNIGHT_RIDES;
    const bool mating_to_move = state.side_to_move == state.mating_side;
    int mating_moves = mating_to_move ? (plies_left + 1) / 2 : plies_left / 2;
    int mated_moves = mating_to_move ? plies_left / 2 : (plies_left + 1) / 2;
    // In a series the mated side makes every move but the mating one.
    if (state.play_rules.series_moves > 0 && !mating_to_move) {
        mating_moves = 1;
        mated_moves = plies_left - 1;
    }
    const PlyState& ply = state.plies[state.current_ply];
    if (may_castle(ply, state.mating_side)) mating_moves += CASTLING_ALLOWANCE;
    if (may_castle(ply, -state.mating_side)) mated_moves += CASTLING_ALLOWANCE;
    picture.mating_moves = at_most(mating_moves);
    picture.mated_moves = at_most(mated_moves);

    if (!gather_men(picture, state)) return true;
    // A side with nothing but its king gives no check.
    if (picture.man_count == 0) return false;
    for (int i = 0; i < picture.man_count && i < MOST_EXACT; ++i) picture.exact_helpers |= 1u << i;
    gather_blockers(picture, state);

    // The squares the mated king may end on: within its moves, and checked
    // by some man within the mating side's.
    std::uint64_t checkable = 0;
    for (int i = 0; i < picture.man_count; ++i)
        checkable |= tables.attacks[picture.men[i].mover][picture.men[i].bit][picture.mating_moves];
    picture.all_attack = checkable | tables.attacks[KING_MOVER][picture.mating_king][picture.mating_moves];
    picture.measure_cover();
    std::uint64_t targets = tables.reach[KING_MOVER][picture.mated_king][picture.mated_moves] & checkable;
    if (!mating_to_move && picture.mated_moves == 1) targets &= last_king_places(state, picture.mated_king);
    for (; targets != 0; targets &= targets - 1)
        if (picture.fits_on(__builtin_ctzll(targets))) return true;
    return false;
}

int least_moves(int piece, int from, int to, int as, bool nightrider) {
    const int side = piece > 0 ? WHITE : BLACK;
    const int kind = piece > 0 ? piece : -piece;
    return tables_for(nightrider).distance[mover_of(kind, side)][bit_of(from)][as][bit_of(to)];
}

}  // namespace marvelon
