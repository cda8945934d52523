// Perft.  A move is legal when, after it has been made, the reply side's
// attack map does not reach the mover's king: at the last ply a scan of the
// reply side decides it; deeper, the reply side's own move generation (which
// rebuilds the same map and raises king_capture_flag) does, exactly as a
// search node finds an illegal move one ply later.
#include "engine/rules/perft.h"

#include "engine/board/board.h"
#include "engine/board/lines.h"
#include "engine/board/makemove.h"
#include "engine/config/settings.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"

namespace korvane {

int8_t perft_leaf_test = LEAF_SCAN_ALWAYS;

namespace {

// Whether the move (from, to) of the side to move, in a position where that
// side is not in check, certainly leaves its king safe without a scan.  In
// orthodox chess only the king's own moves, en passant, and a man standing
// between its king and an enemy slider on the same line can uncover it.
bool surely_safe(int from, int to, int king) {
    if (king == 0) return true;
    const int mover = board[from];
    if (mover == KING || mover == -KING) return false;
    if (to == ply_state[current_ply].ep_square) return false;
    int difference = from > king ? from - king : king - from;
    if (difference >= RAY_DIFFERENCE_LIMIT || ray_step[difference] == 0) return true;
    const int unit = ray_step[difference];
    const int step = from > king ? unit : -unit;
    for (int square = king + step; square != from; square += step)
        if (board[square] != EMPTY) return true;  // shielded already, or no line at all
    int square = from + step;
    while (board[square] == EMPTY) square += step;
    const int enemy = board[square] * (mover > 0 ? -1 : 1);  // > 0 for an enemy man
    const bool straight = unit == 1 || unit == 10;
    return !(enemy == QUEEN || enemy == (straight ? ROOK : BISHOP));
}

bool skipping_allowed() {
    return perft_leaf_test == LEAF_SKIP_SAFE_MOVES && variant_selected == 0 &&
           knight_directions[0] != RIDER && check_indicator == 0;
}

// Whether the map of the side to move reaches the king of the side that has
// just moved.
bool side_to_move_reaches_king() {
    int king = side_to_move == WHITE ? black_king_square : white_king_square;
    return king != 0 && attacked_by(side_to_move, king);
}

// Legality of the move just made, from a scan of the reply side.
bool move_was_legal() {
    check_indicator = 0;
    second_check_direction = 0;
    king_capture_flag = 0;
    generation_mode = SCAN_MODE;
    generate_moves();
    return !side_to_move_reaches_king();
}

// Lists the moves of the side to move as a search node does: the side that
// has just moved is scanned for the check state, then the side to move is
// generated.  False when the side to move could take the enemy king, i.e.
// the move into this position was illegal.
bool list_moves() {
    build_node_maps();
    return king_capture_flag == 0 && !side_to_move_reaches_king();
}

// Sequences below a position whose list stands at current_ply.
uint64_t count_below(int depth) {
    const int ply = current_ply;
    const int count = generated_count;
    const bool skip = depth == 1 && skipping_allowed();
    const int king = side_to_move == WHITE ? white_king_square : black_king_square;
    uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        int from = move_from[ply][i], to = move_to[ply][i];
        if (skip && surely_safe(from, to, king)) {
            ++total;
            continue;
        }
        push_move(from, to);
        if (depth == 1)
            total += move_was_legal() ? 1 : 0;
        else if (list_moves())
            total += count_below(depth - 1);
        pop_move(from, to);
    }
    return total;
}

bool depth_in_range(int depth) {
    return depth >= 1 && depth <= PERFT_DEPTH_LIMIT && current_ply >= 0 &&
           current_ply + depth < MOVE_LIST_PLIES;
}

}  // namespace

uint64_t perft(int depth) {
    if (depth == 0) return 1;
    if (!depth_in_range(depth)) return 0;
    list_moves();
    return count_below(depth);
}

uint64_t perft_divide(int depth, DivideReport report) {
    if (!depth_in_range(depth)) return 0;
    list_moves();
    const int ply = current_ply;
    const int count = generated_count;
    uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        int from = move_from[ply][i], to = move_to[ply][i];
        push_move(from, to);
        bool legal = depth == 1 ? move_was_legal() : list_moves();
        uint64_t below = legal && depth > 1 ? count_below(depth - 1) : (legal ? 1 : 0);
        pop_move(from, to);
        if (!legal) continue;
        report(from, to, below);
        total += below;
    }
    return total;
}

}  // namespace korvane
