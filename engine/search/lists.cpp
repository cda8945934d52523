// The move lists of the search: a node's list with its bookkeeping (count,
// legal count, extension counter, end marker, prevalues), the list of the
// game position, and what the search tells the generator.
#include "engine/board/board.h"
#include "engine/config/settings.h"
#include "engine/io/happens.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/search/ordering.h"
#include "engine/search/search.h"

namespace korvane {

namespace {

// Rook and bishop promotions are worth listing once a stalemate has been
// met, or while the engine stands worse than a draw.  (The generator's hook
// is a plain function, so it asks the engine's search.)
bool search_wants_underpromotions() {
    if (search.stalemate_count > 0) return true;
    if (game.engine_side == WHITE) return search.ply[0].value < settings.draw_score;
    return search.ply[0].value > settings.draw_score;
}

}  // namespace

void connect_generator() { underpromotions_wanted = search_wants_underpromotions; }

void Search::update_extension_counter(int at_ply, int n) {
    int32_t& counter = ply[at_ply].extension_counter;
    if (at_ply > horizon + 11 && ply[at_ply].stand_pat_node)
        counter += 10;
    else if (at_ply > horizon + 7 && ply[at_ply].stand_pat_node)
        counter += 6;
    else if (n <= 1)
        counter += 10;
    else if (n == 2)
        counter += 6;
    else if (n <= 4)
        counter += 4;
    else if (n <= 8)
        counter += 2;
    if (n < 3 && at_ply >= horizon) counter += 3 - n;
    if (at_ply > 18) counter = counter * 18 / at_ply;
}

void Search::generate_list(bool map_current) {
    selective_filter.iteration_depth = iteration_depth;
    selective_filter.horizon = horizon;
    generation_mode = GENERATION_MODE;
    if (map_current)
        generate_moves_over_current_map();
    else
        generate_moves();
    clear_check_line();
    const int at_ply = position.current_ply;
    if (at_ply < 0 || at_ply >= MOVE_LIST_PLIES) return;
    int n = generated_count;
    ply[at_ply].move_count = static_cast<int16_t>(n);
    ply[at_ply].legal_count = check.king_capture_flag ? LEGAL_NOT_JUDGED : static_cast<int16_t>(n);
    update_extension_counter(at_ply, n);
    ply[at_ply].move_index = 0;
    move_from[at_ply][n] = static_cast<int8_t>(LIST_END);
    if (n > 0 && at_ply < iteration_depth + selective_depth) score_prevalues(position.side_to_move);
}

void Search::prepare_root_list(int remembered_from, int remembered_to, bool forcing_only) {
    int8_t saved_ply = position.current_ply;
    position.current_ply = 0;
    ply[0].move_index = 0;
    scan_side_that_moved();
    if (selective_filter.on == 1) happens[HAPPENS_SELECTIVE_ROOT] = 'F';
    selective_filter.on = forcing_only ? 1 : 0;
    rejected_count = 0;
    check.king_capture_flag = 0;
    generate_list();
    selective_filter.on = 0;
    int king = position.side_to_move == WHITE ? position.white_king_square : position.black_king_square;
    ply[0].in_check = king != 0 && attacked_by(-position.side_to_move, king) ? 1 : 0;
    position.current_ply = saved_ply;
    ply[0].extension_counter = 0;
    ply[0].stand_pat_node = 0;
    ply[0].null_move_done = 0;
    if (remembered_from == 0) return;
    int last = generated_count - 1;
    for (int i = 0; i < last; ++i) {
        if (move_from[0][i] != remembered_from || move_to[0][i] != remembered_to) continue;
        move_from[0][i] = move_from[0][last];
        move_to[0][i] = move_to[0][last];
        move_from[0][last] = static_cast<int8_t>(remembered_from);
        move_to[0][last] = static_cast<int8_t>(remembered_to);
        return;
    }
}

}  // namespace korvane
