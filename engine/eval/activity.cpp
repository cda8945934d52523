// Piece activity: how safe each knight, bishop, rook and queen stands, how
// many squares it reaches and how many of them are safe, whether it is
// trapped, whom it pins or x-rays, and how central the minor pieces stand.
// Everything is read from the board and the two attack maps of the node.

#include <utility>

#include "engine/eval/eval.h"
#include "engine/eval/eval_view.h"
#include "engine/search/makemove.h"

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

template <int C>
bool safe_for_knight(int square) {
    const int attacker = enemy_attacker<C>(square);
    return !is_attacker(attacker) ||
           (attacker >= KNIGHT && is_attacker(own_attacker<C>(square)));
}

template <int C>
void knight_of(int square) {
    centre_score += C == WHITE ? knight_centre_white[square] : -knight_centre_black[square];
    const int attacker = enemy_attacker<C>(square);
    int flight = (!is_attacker(attacker) ||
                  (is_attacker(own_attacker<C>(square)) && attacker >= KNIGHT))
                     ? FREE
                     : 0;
    int32_t reach = 0, safe = 0;
    for_each_knight_step([&](int step) {
        const int target = square + step;
        const int man = board[target];
        if (man == EMPTY) {
            ++reach;
            const bool is_safe = safe_for_knight<C>(target);
            if (is_safe) ++safe;
            if (flight < 2 && is_safe) ++flight;
        } else if (C * man <= -PAWN) {
            ++reach;
            if (safe_for_knight<C>(target)) ++safe;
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
void walk_empty_squares(SliderWalk& walk, int piece_read, int& square, int direction) {
    const int piece = P != 0 ? P : piece_read;
    while (board[square] == EMPTY) {
        ++walk.reach;
        const int attacker = enemy_attacker<C>(square);
        const bool defended = is_attacker(own_attacker<C>(square));
        if (!is_attacker(attacker) || (attacker >= piece && defended)) ++walk.safe;
        if (walk.flight < 2 &&
            (!is_attacker(attacker) || (knight_as_bishop(attacker) >= piece && defended)))
            ++walk.flight;
        square += direction;
    }
}

// One ray: the empty squares reached, then, through the first man, pins,
// skewers and x-rays on an enemy piece behind it, and on the king or queen
// behind that.
template <int C, int P>
void walk_ray(SliderWalk& walk, int piece_read, int origin, int direction) {
    const int piece = P != 0 ? P : piece_read;
    int square = origin + direction;
    walk_empty_squares<C, P>(walk, piece, square, direction);
    const int first = own_code<C>(square);
    if (first > -PAWN && first < PAWN) return;  // the board edge
    do square += direction;
    while (board[square] == EMPTY);
    const int second = own_code<C>(square);
    if (second > -KNIGHT) return;  // edge, own man or enemy pawn
    const int target = square;
    const int second_worth = knight_as_bishop(-second);
    if (first < 0) {
        // The enemy man in front can be taken.
        ++walk.reach;
        const int attacker = enemy_attacker<C>(target);
        if (!is_attacker(attacker) ||
            (attacker >= piece && is_attacker(own_attacker<C>(target))))
            ++walk.safe;
        if (knight_as_bishop(-first) >= piece) walk.flight = FREE;
    } else if (xray_blocked_by_own_man(piece, first, direction)) {
        return;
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

template <int C, int P>
void slider_walk(const int8_t* table, int square, int piece_read) {
    const int piece = P != 0 ? P : piece_read;
    if (piece == BISHOP) centre_score += C * ((2 * centre_table[square] - 20) / 3);
    const int attacker = enemy_attacker<C>(square);
    SliderWalk walk;
    walk.flight = (!is_attacker(attacker) || (is_attacker(own_attacker<C>(square)) &&
                                              knight_as_bishop(attacker) >= piece))
                      ? FREE
                      : 0;
    for (int i = 1; i < DIRECTION_TABLE_SIZE && table[i] != LIST_END; ++i)
        walk_ray<C, P>(walk, piece, square, table[i]);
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

// A far-reaching queen early on is less use than its reach suggests.
template <int C>
void queen_correction() {
    if (piece_reach > 4) mobility_score -= C * ((20 - phase) * piece_reach / 30);
}

template <int C>
void activity_of_side() {
    const PieceList& knights = list_of<C>(WHITE_KNIGHTS);
    for (int i = 0; i < 2 && i < knights.count; ++i) {
        piece_cover(knights.squares[i]);
        knight_activity(knights.squares[i]);
    }
    const PieceList& bishops = list_of<C>(WHITE_BISHOPS);
    for (int i = 0; i < 2 && i < bishops.count; ++i) {
        piece_cover(bishops.squares[i]);
        slider_activity(bishop_directions, bishops.squares[i]);
    }
    const PieceList& rooks = list_of<C>(WHITE_ROOKS);
    for (int i = 0; i < 2 && i < rooks.count; ++i) {
        piece_cover(rooks.squares[i]);
        slider_activity(rook_directions, rooks.squares[i]);
    }
    const PieceList& queens = list_of<C>(WHITE_QUEENS);
    if (queens.count > 0) {
        piece_cover(queens.squares[0]);
        slider_activity(queen_directions, queens.squares[0]);
        queen_correction<C>();
    }
}

template <int C>
int32_t rooks_of_side() {
    const PieceList& rooks = list_of<C>(WHITE_ROOKS);
    if (rooks.count < 2) return 0;
    const int first = rooks.squares[0], second = rooks.squares[1];
    if (own_attacker<C>(first) != ROOK && own_attacker<C>(second) != ROOK) return 0;
    int32_t term = 10;
    if (file_of[first] == file_of[second]) return term + 15;
    if (rank_of[first] != rank_of[second]) return term;
    const int rank = relative_rank<C>(first);
    if (rank == 1) term += 15;
    if (rank == 7) {
        term += 15;
        const int enemy_king = C == WHITE ? black_king_square : white_king_square;
        if (relative_rank<C>(enemy_king) == 8) term += 25;
    }
    return term;
}

}  // namespace

constexpr SquareTable knight_centre_white = square_table(KNIGHT_CENTRE_ROWS, false);
constexpr SquareTable knight_centre_black = square_table(KNIGHT_CENTRE_ROWS, true);

int32_t pin_score = 0;
int32_t cover_score = 0;
int32_t mobility_score = 0;
int32_t safe_squares = 0;
int32_t centre_score = 0;

void piece_cover(int square) {
    if (board[square] > 0)
        cover_of<WHITE>(square);
    else
        cover_of<BLACK>(square);
}

void knight_activity(int square) {
    if (board[square] > 0)
        knight_of<WHITE>(square);
    else
        knight_of<BLACK>(square);
}

void slider_activity(const int8_t* table, int square) {
    if (board[square] > 0)
        slider_of<WHITE>(table, square);
    else
        slider_of<BLACK>(table, square);
}

void piece_activity() {
    pin_score = cover_score = mobility_score = safe_squares = centre_score = 0;
    activity_of_side<WHITE>();
    activity_of_side<BLACK>();
}

int32_t rook_placement() { return rooks_of_side<WHITE>() - rooks_of_side<BLACK>(); }

}  // namespace korvane
