// Perft.  A move is legal when, after it has been made, the reply side's
// attack map does not reach the mover's king: at the last ply a scan of the
// reply side decides it; deeper, the reply side's own move generation (which
// rebuilds the same map and raises king_capture_flag) does, exactly as a
// search node finds an illegal move one ply later.
#include "engine/rules/perft.h"

#include "engine/board/board.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/search/makemove.h"

namespace korvane {

namespace {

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
    side_to_move = static_cast<int8_t>(-side_to_move);
    king_capture_flag = 0;
    scan_for_opponent();
    side_to_move = static_cast<int8_t>(-side_to_move);
    king_capture_flag = 0;
    generation_mode = GENERATION_MODE;
    generate_moves();
    clear_check_line();
    return king_capture_flag == 0 && !side_to_move_reaches_king();
}

// Sequences below a position whose list stands at current_ply.
uint64_t count_below(int depth) {
    const int ply = current_ply;
    const int count = generated_count;
    uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        int from = move_from[ply][i], to = move_to[ply][i];
        play_move(from, to);
        if (depth == 1)
            total += move_was_legal() ? 1 : 0;
        else if (list_moves())
            total += count_below(depth - 1);
        take_back_move(from, to);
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
        play_move(from, to);
        bool legal = depth == 1 ? move_was_legal() : list_moves();
        uint64_t below = legal && depth > 1 ? count_below(depth - 1) : (legal ? 1 : 0);
        take_back_move(from, to);
        if (!legal) continue;
        report(from, to, below);
        total += below;
    }
    return total;
}

}  // namespace korvane
