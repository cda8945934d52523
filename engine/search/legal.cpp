// The legality test of a move that did not come from a fresh list of the
// position: a move read from the transposition table (a key collision can
// give any bytes) or kept from an earlier search.
#include "engine/board/board.h"
#include "engine/board/makemove.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/search/search.h"

namespace korvane {

namespace {

bool listed(int row, int count, int from, int to) {
    for (int i = 0; i < count && i < MOVE_ROW_ROOM; ++i)
        if (move_from[row][i] == from && move_to[row][i] == to) return true;
    return false;
}

// Lists the moves of the side to move at the current ply into its row.
int list_moves_here() {
    const int8_t saved_selective = selective_filter.on;
    selective_filter.on = 0;
    scan_side_that_moved();
    check.king_capture_flag = 0;
    generation_mode = GENERATION_MODE;
    generate_moves();
    clear_check_line();
    selective_filter.on = saved_selective;
    return generated_count;
}

}  // namespace

bool Search::move_is_legal(int from, int to) {
    const int p = position.current_ply;
    if (p < 0 || p >= MAX_SEARCH_PLY) return false;
    if (!is_board_square(from)) return false;
    const int count = p == 0 ? ply[0].move_count : list_moves_here();
    if (!listed(p, count, from, to)) return false;
    play_move(from, to);
    selective_filter.iteration_depth = iteration_depth;
    selective_filter.horizon = horizon;
    build_node_maps();
    const bool legal = check.king_capture_flag == 0;
    take_back_move(from, to);
    check.king_capture_flag = 0;
    return legal;
}

}  // namespace korvane
