// Piece activity: how safe each knight, bishop, rook and queen stands, how
// many squares it reaches and how many of them are safe, whether it is
// trapped, whom it pins or x-rays, and how central the minor pieces stand.
// Everything is read from the board and the two attack maps of the node.

#include <cstring>
#include <utility>

#include "engine/board/lines.h"
#include "engine/board/makemove.h"
#include "engine/board/variant.h"
#include "engine/eval/eval.h"
#include "engine/eval/eval_view.h"
#include "engine/rules/attack_sets.h"

namespace korvane {

using namespace eval_view;

namespace {

constexpr int32_t KNIGHT_CENTRE_ROWS[8][8] = {
    {-9, -4, -1, 1, 1, -1, -4, -9},   // rank 8
    {0, 2, 5, 7, 7, 5, 2, 0},
    {6, 11, 14, 16, 16, 14, 11, 6},
    {4, 8, 10, 12, 12, 10, 8, 4},
    {3, 5, 7, 9, 9, 7, 5, 3},
    {1, 3, 5, 6, 6, 5, 3, 1},
    {-1, 1, 2, 4, 4, 2, 1, -1},
    {-6, -4, -2, 0, 0, -2, -4, -6},   // rank 1
};

constexpr int TRAPPED_WITH_ONE_FLIGHT = -50;
constexpr int TRAPPED_WITHOUT_FLIGHT = -150;
constexpr int FREE = 99;  // flight count of a piece that cannot be trapped

// Squares the piece reached during its own walk (captures included), kept
// for the queen's correction.
int32_t piece_reach = 0;

// A knight counts as worth a bishop in the safety tests of the sliders.
inline int knight_as_bishop(int code) { return code == KNIGHT ? BISHOP : code; }

// The level tables of colour C (see eval.h).
template <int C>
inline int8_t* square_levels() {
    return C == WHITE ? white_square_level : black_square_level;
}
template <int C>
inline int8_t* run_levels() {
    return (C == WHITE ? white_run_level_block : black_run_level_block).data() + BOARD_MARGIN;
}

// The thresholds of a piece of code p: safe on a square when its level is at
// least safe_level(p), a flight when it is at least flight_level(p).
constexpr int safe_level(int piece) { return 2 * piece; }
constexpr int flight_level(int piece) { return 2 * piece - 1; }

// Folds the board and the two attack maps into a colour's levels, once per
// walk instead of once for every square a piece looks at.  The rule
// for a square with enemy attacker a: not attacked (a above KING): safe and a
// flight for every piece; attacked and not defended: neither for any piece;
// attacked and defended: safe for p <= a and a flight for p <= a, a knight
// attacker counting as a bishop.  Doubling the code and adding 1 for the
// knight puts that knight level (7) above a knight's threshold (6) and a
// bishop's flight threshold (7) but below a bishop's safe threshold (8),
// while the even levels of the other codes keep p <= a for both tests.
// The loops run over whole blocks of LEVEL_BLOCK squares without branches,
// so that the compiler folds many squares at a time; the local copies tell
// it that the maps, the board and the tables do not overlap.
inline int8_t level_of(int8_t enemy, int8_t own) {
    const int8_t attacked = int8_t(-int8_t(enemy <= KING));  // all bits or none
    const int8_t defended = int8_t(-int8_t(own <= KING));
    const int8_t guarded = int8_t(2 * enemy + int8_t(enemy == KNIGHT));
    return int8_t((attacked & defended & guarded) | (~attacked & NOT_ATTACKED_LEVEL));
}
// OCCUPIED_LEVEL is all bits set: the level survives on empty squares only.
inline int8_t run_level_of(int8_t level, int8_t man) { return int8_t(level | ~int8_t(-int8_t(man == EMPTY))); }

// One block of colour C's levels from the maps and the men of the block.
template <int C>
[[gnu::always_inline]] inline void fill_level_block(int first, const int8_t* white_map, const int8_t* black_map,
                                                    const int8_t* men) {
    int8_t level_block[LEVEL_BLOCK], run_block[LEVEL_BLOCK];
    for (int i = 0; i < LEVEL_BLOCK; ++i) {
        const int8_t enemy = C == WHITE ? int8_t(-black_map[i]) : white_map[i];
        const int8_t own = C == WHITE ? white_map[i] : int8_t(-black_map[i]);
        level_block[i] = level_of(enemy, own);
        run_block[i] = run_level_of(level_block[i], men[i]);
    }
    std::memcpy(square_levels<C>() + first, level_block, LEVEL_BLOCK);
    std::memcpy(run_levels<C>() + first, run_block, LEVEL_BLOCK);
}

// The levels of colour C, or with C = 0 of both colours, which then share
// the reading of the maps and the board.
template <int C>
void fill_levels() {
    for (int first = LEVEL_FIRST_SQUARE; first < LEVEL_FIRST_SQUARE + LEVEL_SQUARES; first += LEVEL_BLOCK) {
        int8_t white_map[LEVEL_BLOCK], black_map[LEVEL_BLOCK], men[LEVEL_BLOCK];
        std::memcpy(white_map, white_attacks + first, LEVEL_BLOCK);
        std::memcpy(black_map, black_attacks + first, LEVEL_BLOCK);
        std::memcpy(men, board + first, LEVEL_BLOCK);
        if (C != BLACK) fill_level_block<WHITE>(first, white_map, black_map, men);
        if (C != WHITE) fill_level_block<BLACK>(first, white_map, black_map, men);
    }
}

int32_t trapped_penalty(int flight_count) {
    if (flight_count >= 2) return 0;
    return flight_count == 1 ? TRAPPED_WITH_ONE_FLIGHT : TRAPPED_WITHOUT_FLIGHT;
}

template <int C>
void cover_of(int square) {
    const int code = own_code<C>(square);
    const int32_t value = piece_value[code];
    const bool defended = is_attacker(own_attacker<C>(square));
    const int attacker = enemy_attacker<C>(square);
    int32_t change = 0;
    if (!is_attacker(attacker)) {
        if (!defended) change = -9;
    } else if (!defended) {
        change = -(9 + value / 15);
    } else if (attacker < code) {
        change = -(6 + (value - piece_value[attacker]) / 15);
    } else {
        change = -6;
    }
    cover_score += C * change;
}

// A knight target is safe when the enemy does not attack it, or only pieces
// attack it and the own side defends it.
// Calls f(step) for every leap of the working knight table.  While the
// orthodox tables are in force the compile-time set is walked instead: the
// same leaps in the same order, unrolled with the leaps as constants.
template <typename F, std::size_t... I>
[[gnu::always_inline]] inline void for_each_orthodox_leap(F& f, std::index_sequence<I...>) {
    (f(ORTHODOX_KNIGHT_SET.steps[I]), ...);
}
template <typename F>
[[gnu::always_inline]] inline void for_each_knight_step(F&& f) {
    if (orthodox_directions) {
        for_each_orthodox_leap(f, std::make_index_sequence<ORTHODOX_KNIGHT_SET.count>());
        return;
    }
    for (int i = 1; i < DIRECTION_TABLE_SIZE && knight_directions[i] != LIST_END; ++i) f(knight_directions[i]);
}

// The flight count of a knight or slider only decides whether the piece is
// trapped (below 2) or not, so it is counted on without the stop at 2: a
// count that would have stopped at 2 ends at 2 or more either way, and one
// that stays below 2 is the same number.  FREE overwrites it as before.

// The knight reads the board first (a leap of another knight-slot piece may
// leave the 120 cells) and the levels only on board squares; for the knight
// the safe and the flight tests are the same rule, safe_level(KNIGHT).
template <int C>
void knight_of(int square) {
    centre_score += C == WHITE ? knight_centre_white[square] : -knight_centre_black[square];
    const int8_t* const level = square_levels<C>();
    int flight = level[square] >= safe_level(KNIGHT) ? FREE : 0;
    int32_t reach = 0, safe = 0;
    for_each_knight_step([&](int step) {
        const int target = square + step;
        const int man = board[target];
        if (man == EMPTY) {
            ++reach;
            const int is_safe = level[target] >= safe_level(KNIGHT);
            safe += is_safe;
            flight += is_safe;
        } else if (C * man <= -PAWN) {
            ++reach;
            safe += level[target] >= safe_level(KNIGHT);
            if (C * man <= -KNIGHT) flight = FREE;
        }
    });
    mobility_score += C * reach;
    safe_squares += C * safe;
    pin_score += C * trapped_penalty(flight);
    if (reach < 2) mobility_score += C * (3 * reach - 6);
    piece_reach = reach;
}

// Whether an own man first on the ray hides what lies behind it from a slider
// of own code `piece`: a pawn in front of a rook or queen on a file, the own
// queen, any knight, bishop or rook in front of the queen, a rook in front of
// a rook.
bool xray_blocked_by_own_man(int piece, int first, int direction) {
    if (first == PAWN && (piece == ROOK || piece == QUEEN) && (direction == 10 || direction == -10))
        return true;
    if (first == QUEEN) return true;
    if (piece == QUEEN && first >= KNIGHT && first <= ROOK) return true;
    return piece == ROOK && first == ROOK;
}

struct SliderWalk {
    int32_t reach = 0;
    int32_t safe = 0;
    int32_t pins = 0;
    int flight = 0;
};

// P, when not 0, is the slider's code known at compile time (the caller has
// checked that `piece` equals it), so that the comparisons with it fold.
template <int C, int P>
[[gnu::always_inline]] inline void walk_empty_squares(SliderWalk& walk, int piece_read, int& square, int direction) {
    const int piece = P != 0 ? P : piece_read;
    // The run levels stop the walk at the first man or the edge (the board's
    // margins included) and let most empty squares, safe ones, cost one test;
    // the safe and flight counts are the reach less the squares that fail.
    const int8_t* const run_level = run_levels<C>();
    if (run_level[square] == OCCUPIED_LEVEL) return;  // blocked at once: nothing to add
    int32_t reach = 0, unsafe = 0, no_flight = 0;
    for (;; square += direction) {
        const int level = run_level[square];
        if (level >= safe_level(piece)) {
            ++reach;
            continue;
        }
        if (level == OCCUPIED_LEVEL) break;
        ++reach;
        ++unsafe;
        no_flight += level < flight_level(piece);
    }
    walk.reach += reach;
    walk.safe += reach - unsafe;
    walk.flight += reach - no_flight;
}

// One ray: the empty squares reached, then, through the first man, pins,
// skewers and x-rays on an enemy piece behind it, and on the king or queen
// behind that.
template <int C, int P>
[[gnu::always_inline]] inline void walk_ray(SliderWalk& walk, int piece_read, int origin, int direction) {
    const int piece = P != 0 ? P : piece_read;
    int square = origin + direction;
    walk_empty_squares<C, P>(walk, piece, square, direction);
    const int first = own_code<C>(square);
    if (first > -PAWN && first < PAWN) return;  // the board edge
    // An own man that hides the line ends the ray whatever stands behind
    // it, so the walk to the second man is spared.
    if (first > 0 && xray_blocked_by_own_man(piece, first, direction)) return;
    do square += direction;
    while (board[square] == EMPTY);
    const int second = own_code<C>(square);
    if (second > -KNIGHT) return;  // edge, own man or enemy pawn
    const int target = square;
    const int second_worth = knight_as_bishop(-second);
    if (first < 0) {
        // The enemy man in front can be taken.
        ++walk.reach;
        walk.safe += square_levels<C>()[target] >= safe_level(piece);
        if (knight_as_bishop(-first) >= piece) walk.flight = FREE;
    }
    const int weight = (first == PAWN || first == -PAWN) ? 3 : 10;
    if (second_worth > piece) walk.pins += (second_worth - piece) * weight;
    if (!is_attacker(enemy_attacker<C>(target))) walk.pins += weight + second_worth;
    do square += direction;
    while (board[square] == EMPTY);
    const int behind = own_code<C>(square);
    if (behind == -KING)
        walk.pins += 12;
    else if (behind == -QUEEN)
        walk.pins += 6;
}

// The rays of a table in table order; the loop is kept out of line so that
// only the unrolled orthodox walks below inline the ray.
template <int C, int P>
[[gnu::noinline]] void walk_table_rays(SliderWalk& walk, const int8_t* table, int piece, int square) {
    for (int i = 1; i < DIRECTION_TABLE_SIZE && table[i] != LIST_END; ++i)
        walk_ray<C, P>(walk, piece, square, table[i]);
}

// The rays of an orthodox set, unrolled with the offsets as constants.
template <int C, int P, const DirectionSet& SET, std::size_t... I>
[[gnu::always_inline]] inline void walk_set_rays(SliderWalk& walk, int square, std::index_sequence<I...>) {
    (walk_ray<C, P>(walk, P, square, SET.steps[I]), ...);
}

// While the orthodox tables are in force, the working table of the slider's
// own code holds the compile-time set of that code, the same offsets in the
// same order; only then are the rays walked unrolled.
template <int C, int P>
void walk_rays(SliderWalk& walk, const int8_t* table, int piece, int square) {
    if constexpr (P == BISHOP) {
        if (orthodox_directions && table == bishop_directions)
            return walk_set_rays<C, P, ORTHODOX_BISHOP_SET>(
                walk, square, std::make_index_sequence<ORTHODOX_BISHOP_SET.count>());
    } else if constexpr (P == ROOK) {
        if (orthodox_directions && table == rook_directions)
            return walk_set_rays<C, P, ORTHODOX_ROOK_SET>(walk, square,
                                                          std::make_index_sequence<ORTHODOX_ROOK_SET.count>());
    } else if constexpr (P == QUEEN) {
        if (orthodox_directions && table == queen_directions)
            return walk_set_rays<C, P, ORTHODOX_QUEEN_SET>(
                walk, square, std::make_index_sequence<ORTHODOX_QUEEN_SET.count>());
    }
    walk_table_rays<C, P>(walk, table, piece, square);
}

template <int C, int P>
void slider_walk(const int8_t* table, int square, int piece_read) {
    const int piece = P != 0 ? P : piece_read;
    if (piece == BISHOP) centre_score += C * ((2 * centre_table[square] - 20) / 3);
    SliderWalk walk;
    walk.flight = square_levels<C>()[square] >= flight_level(piece) ? FREE : 0;
    walk_rays<C, P>(walk, table, piece, square);
    mobility_score += C * walk.reach;
    safe_squares += C * walk.safe;
    pin_score += C * (walk.pins + trapped_penalty(walk.flight));
    if (walk.reach < 2) mobility_score += C * (2 * walk.reach - 4);
    piece_reach = walk.reach;
}

// The walk of the man on `square`, specialised for the three slider codes.
template <int C>
void slider_of(const int8_t* table, int square) {
    const int piece = own_code<C>(square);
    switch (piece) {
        case BISHOP: return slider_walk<C, BISHOP>(table, square, piece);
        case ROOK: return slider_walk<C, ROOK>(table, square, piece);
        case QUEEN: return slider_walk<C, QUEEN>(table, square, piece);
        default: return slider_walk<C, 0>(table, square, piece);
    }
}

// The walks of the man on `square`, in the colour of that man, with the
// levels of that colour already filled.
void knight_walk(int square) {
    if (board[square] > 0)
        knight_of<WHITE>(square);
    else
        knight_of<BLACK>(square);
}

void slider_walk_of(const int8_t* table, int square) {
    if (board[square] > 0)
        slider_of<WHITE>(table, square);
    else
        slider_of<BLACK>(table, square);
}

// A far-reaching queen early on is less use than its reach suggests.
template <int C>
void queen_correction() {
    if (piece_reach > 4) mobility_score -= C * ((20 - phase) * piece_reach / 30);
}

// The levels, filled once for both sides, serve all the pieces: nothing in
// the walk changes the board or the maps.
template <int C>
void activity_of_side() {
    const PieceList& knights = list_of<C>(WHITE_KNIGHTS);
    for (int i = 0; i < 2 && i < knights.count; ++i) {
        piece_cover(knights.squares[i]);
        knight_walk(knights.squares[i]);
    }
    const PieceList& bishops = list_of<C>(WHITE_BISHOPS);
    for (int i = 0; i < 2 && i < bishops.count; ++i) {
        piece_cover(bishops.squares[i]);
        slider_walk_of(bishop_directions, bishops.squares[i]);
    }
    const PieceList& rooks = list_of<C>(WHITE_ROOKS);
    for (int i = 0; i < 2 && i < rooks.count; ++i) {
        piece_cover(rooks.squares[i]);
        slider_walk_of(rook_directions, rooks.squares[i]);
    }
    const PieceList& queens = list_of<C>(WHITE_QUEENS);
    if (queens.count > 0) {
        piece_cover(queens.squares[0]);
        slider_walk_of(queen_directions, queens.squares[0]);
        queen_correction<C>();
    }
}

template <int C>
int32_t rooks_of_side() {
    const PieceList& rooks = list_of<C>(WHITE_ROOKS);
    if (rooks.count < 2) return 0;
    const int first = rooks.squares[0], second = rooks.squares[1];
    // One of the two has a rook as its cheapest defender (read from the maps
    // as sets: defended by a rook and by nothing cheaper).
    const MapSets& maps = snapshot_map_sets();
    const Bitboard* own = C == WHITE ? maps.white_at_most : maps.black_at_most;
    const Bitboard rook_is_cheapest = own[ROOK] & ~own[BISHOP];
    if (!(rook_is_cheapest & (cell_bit(first) | cell_bit(second)))) return 0;
    int32_t term = 10;
    if (file_of[first] == file_of[second]) return term + 15;
    if (rank_of[first] != rank_of[second]) return term;
    const int rank = relative_rank<C>(first);
    if (rank == 1) term += 15;
    if (rank == 7) {
        term += 15;
        const int enemy_king = C == WHITE ? position.black_king_square : position.white_king_square;
        if (relative_rank<C>(enemy_king) == 8) term += 25;
    }
    return term;
}

}  // namespace

// Run levels before any walk: every cell stops a ray.  The fill rewrites the
// cells 20..99 only; the rest (off the board) keep OCCUPIED_LEVEL for good.
constexpr RunLevels start_run_levels() {
    RunLevels levels{};
    for (int8_t& level : levels) level = OCCUPIED_LEVEL;
    return levels;
}

constexpr SquareTable knight_centre_white = square_table(KNIGHT_CENTRE_ROWS, false);
constexpr SquareTable knight_centre_black = square_table(KNIGHT_CENTRE_ROWS, true);

int32_t pin_score = 0;
int32_t cover_score = 0;
int32_t mobility_score = 0;
int32_t safe_squares = 0;
int32_t centre_score = 0;
int8_t white_square_level[120] = {};
int8_t black_square_level[120] = {};
RunLevels white_run_level_block = start_run_levels();
RunLevels black_run_level_block = start_run_levels();

void piece_cover(int square) {
    if (board[square] > 0)
        cover_of<WHITE>(square);
    else
        cover_of<BLACK>(square);
}

// One piece's walk on its own fills its colour's levels first.
void knight_activity(int square) {
    if (board[square] > 0)
        fill_levels<WHITE>();
    else
        fill_levels<BLACK>();
    knight_walk(square);
}

void slider_activity(const int8_t* table, int square) {
    if (board[square] > 0)
        fill_levels<WHITE>();
    else
        fill_levels<BLACK>();
    slider_walk_of(table, square);
}

void piece_activity_by_walk() {
    pin_score = cover_score = mobility_score = safe_squares = centre_score = 0;
    fill_levels<0>();
    activity_of_side<WHITE>();
    activity_of_side<BLACK>();
}

int32_t rook_placement() { return rooks_of_side<WHITE>() - rooks_of_side<BLACK>(); }

void reset_activity_levels() {
    for (int square = 0; square < 120; ++square) white_square_level[square] = black_square_level[square] = 0;
    white_run_level_block = black_run_level_block = start_run_levels();
}

}  // namespace korvane
