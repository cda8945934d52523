#include "engine/rules/attacks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/board/board.h"
#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/rules/pieces.h"

namespace korvane {

int8_t white_attacks[120];
int8_t black_attacks[120];
MapWrites map_writes;
MapsAsSets maps_as_sets;
int8_t white_attack_template[120];
int8_t black_attack_template[120];

CheckState check;

#ifdef KORVANE_CHECKED
void expect_map_cells(int side) {
    if (!map_held_as_sets(side)) return;
    std::fprintf(stderr, "the %s map's cells are read while it is held as sets\n", side > 0 ? "white" : "black");
    std::abort();
}
#endif

void reset_attack_templates() {
    for (int square = 21; square <= 98; ++square) {
        check.line[square] = 0;
        white_attack_template[square] = NO_WHITE_ATTACKER;
        black_attack_template[square] = NO_BLACK_ATTACKER;
    }
}

void record_check(int direction, int from, int king_square) {
    if (check.indicator == 0) {
        check.indicator = static_cast<int8_t>(direction);
        check.checking_square = static_cast<int8_t>(from);
        check.king_square = static_cast<int8_t>(king_square);
    } else {
        check.second_direction = static_cast<int8_t>(direction);
    }
}

namespace {

// The longest check line: a rook or queen across the board takes seven steps
// from the checker to the king; the walk never takes more, so check state
// that does not join up cannot send it off the board.
constexpr int LONGEST_CHECK_LINE = 8;

void walk_check_line(int8_t mark) {
    int step = check.indicator;
    if (step == 0) return;
    int square = check.checking_square;
    for (int i = 0; i < LONGEST_CHECK_LINE; ++i) {
        if (square == check.king_square || !is_board_square(square)) return;
        check.line[square] = mark;
        square += step;
    }
}

// Whether a man on `to` moving by `table` reaches `king`.  Directions that
// point away from the king are skipped; a rider runs over empty squares, a
// leaper makes its one step.
bool table_reaches(int to, const int8_t* table, int king) {
    bool rider = table[0] == RIDER;
    for (int i = 1; i < DIRECTION_TABLE_SIZE && table[i] != LIST_END; ++i) {
        int step = table[i];
        if ((to > king && step > 0) || (to < king && step < 0)) continue;
        int square = to + step;
        if (rider)
            while (board[square] == EMPTY) square += step;
        if (square == king) return true;
    }
    return false;
}

// With the orthodox tables a square lies on at most one line from another:
// no two of the steps 1, 9, 10 and 11 share a multiple within 77, the
// largest distance between two board squares.  So the one ray along that
// step is the only one of a table's rays that can end on the king, and
// walking it alone gives the same answer as trying every direction.
constexpr int LINE_SPAN = 77;
struct LineSteps {
    int8_t step[2 * LINE_SPAN + 1];  // by (king - to) + LINE_SPAN: the ray step, 0 off every line
    bool knight[2 * LINE_SPAN + 1];  // by (king - to) + LINE_SPAN: a knight's leap
    constexpr LineSteps() : step(), knight() {
        for (int d = 1; d <= 7; ++d)
            for (int s : {1, 9, 10, 11}) {
                step[LINE_SPAN + s * d] = static_cast<int8_t>(s);
                step[LINE_SPAN - s * d] = static_cast<int8_t>(-s);
            }
        for (int s : {8, 19, 21, 12}) knight[LINE_SPAN + s] = knight[LINE_SPAN - s] = true;
    }
};
constexpr LineSteps LINE_STEPS;

inline bool within_span(int to, int king) { return static_cast<unsigned>(king - to + LINE_SPAN) <= 2 * LINE_SPAN; }

// An orthodox rider on `to` with straight and/or diagonal rays reaches `king`.
inline bool orthodox_ray_reaches(int to, int king, bool straight, bool diagonal) {
    const int step = LINE_STEPS.step[king - to + LINE_SPAN];
    if (step == 0) return false;
    const bool is_straight = step == 1 || step == -1 || step == 10 || step == -10;
    if (!(is_straight ? straight : diagonal)) return false;
    int square = to + step;
    while (board[square] == EMPTY) square += step;
    return square == king;
}

// table_reaches for the working tables, taking the short way while they are
// the orthodox ones.
inline bool reaches(int to, const int8_t* table, int king, bool straight, bool diagonal) {
    if (!orthodox_directions || !within_span(to, king)) return table_reaches(to, table, king);
    if (!straight && !diagonal) return LINE_STEPS.knight[king - to + LINE_SPAN];
    return orthodox_ray_reaches(to, king, straight, diagonal);
}

}  // namespace

void mark_check_line() { walk_check_line(1); }
void clear_check_line() { walk_check_line(0); }

int gives_check(int from, int to) {
    int code = board[from];
    if (code == EMPTY) code = board[to];
    if (code > -PAWN && code < PAWN) return 0;
    int side = code > 0 ? WHITE : BLACK;
    int king = side == WHITE ? position.black_king_square : position.white_king_square;
    if (king == 0) return 0;
    switch (code * side) {
        case PAWN:
            return to + 9 * side == king || to + 11 * side == king;
        case KNIGHT:
            return reaches(to, knight_directions, king, false, false);
        case BISHOP:
            return reaches(to, bishop_directions, king, false, true);
        case ROOK:
            return reaches(to, rook_directions, king, true, false);
        case QUEEN:
            if (reaches(to, queen_directions, king, true, true)) return 1;
            return variant_selected != 0 &&
                   (variant_number == CHANCELLOR || variant_number == ARCHBISHOP) &&
                   reaches(to, knight_directions, king, false, false);
        default:
            return 0;  // a king never gives check
    }
}

}  // namespace korvane
