// The move computation: preparation, the time budget, the optional mate
// search as iteration 0, iterative deepening and the hand-over to the
// end-of-move report.
#include <cstdlib>

#include "engine/board/board.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/eval/eval.h"
#include "engine/io/clock.h"
#include "engine/io/output.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/search/diagnostics.h"
#include "engine/search/hash.h"
#include "engine/search/limits.h"
#include "engine/search/lines.h"
#include "engine/search/search.h"

namespace korvane {

namespace {

void sort_piece_lists() {
    for (PieceList& list : position.piece_list) {
        const int n = list.count < 10 ? list.count : 10;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (list.squares[j] > list.squares[i]) {
                    const int8_t t = list.squares[i];
                    list.squares[i] = list.squares[j];
                    list.squares[j] = t;
                }
    }
}

void zero_table_counters() {
    hash_counters.write = hash_counters.nowrite = hash_counters.pre_va = 0;
    hash_counters.pre_va_hit = hash_counters.nofinal = hash_counters.read = 0;
    hash_counters.read_ok = hash_counters.read_ok_final = 0;
}

int32_t root_balance() { return position.white_material[0] - position.black_material[0]; }

}  // namespace

void Search::restore_settings() {
    settings.selektiv_search_initiative = saved.initiative;
    settings.use_hashtables = saved.hashtables;
    settings.full_evaluation = saved.full_evaluation;
}

void Search::zero_search_counters() {
    node_count = pseudomove_count = cutoff_count = last_ply_count = 0;
    repeat_count = stalemate_count = 0;
}

void Search::clear_killers_and_marks() {
    for (int p = 0; p <= MAX_SEARCH_PLY; ++p) {
        ply[p].killer_1 = Killer{KILLER_EMPTY_FROM, KILLER_EMPTY_TO, 0};
        ply[p].killer_2 = Killer{KILLER_EMPTY_FROM, KILLER_EMPTY_TO, 0};
        if (p >= 1) position.ply_state[p].ep_square = EP_UNREACHED;
    }
    ply[0].cut_value = NO_CUT_VALUE;
}

void Search::set_mated_values() {
    const int root_side = position.side_to_move;
    for (int k = 0; k <= MAX_SEARCH_PLY; ++k) {
        const int side = (k % 2 == 0) ? root_side : -root_side;
        if (iteration_depth == 0 && side == root_side)
            ply[k].mated_value = root_balance() + 30 * root_side;
        else
            ply[k].mated_value = side == WHITE ? k - MATE_VALUE : MATE_VALUE - k;
    }
    ply[0].value = previous_root_value != NO_ROOT_VALUE ? previous_root_value : ply[0].mated_value;
    ply[0].best = ply[0].mated_value;
}

// The mate search looks only at forcing moves, without the table, on a
// material evaluation.  False when it has nothing to search.
bool Search::set_up_mate_search() {
    if (settings.mate_search_depth == 0 || settings.iterativ_search != 1 || time_budget <= 3) return false;
    selective_depth = 0;
    iteration_depth = 0;
    settings.selektiv_search_initiative = 0;
    settings.use_hashtables = 0;
    settings.full_evaluation = 0;
    selective_filter.on = 1;
    prepare_root_list(0, 0, true);
    if (ply[0].move_count == 0) {
        restore_settings();
        selective_depth = saved.selective_depth;
        return false;
    }
    mate_depth = 8;
    ply[0].node_budget = 100.0 * speed_factor + 9000;
    mate_node_limit = static_cast<double>(speed_factor) * time_budget * 50;
    return true;
}

// A root position in which the side to move could take the enemy king, or
// a king is missing, is no position to search: it ends at once.
bool Search::root_is_broken() {
    const bool kings = position.white_king_square != 0 && position.black_king_square != 0 &&
                       board[position.white_king_square] == KING && board[position.black_king_square] == -KING;
    // The generation of the root list leaves the side to move's attacks in
    // its map; a pawn's check on the enemy king shows only there.
    const int enemy_king = position.side_to_move == WHITE ? position.black_king_square : position.white_king_square;
    if (kings && !check.king_capture_flag && !attacked_by(position.side_to_move, enemy_king)) return false;
    const int own_king = position.side_to_move == WHITE ? position.white_king_square : position.black_king_square;
    const int8_t own_code = static_cast<int8_t>(position.side_to_move * KING);
    const bool own_missing = own_king == 0 || board[own_king] != own_code;
    // Without its own king the side to move has lost; otherwise the enemy
    // king is gone or can be taken, and the side to move has won.
    const int32_t lost = position.side_to_move == WHITE ? -MATE_VALUE : MATE_VALUE;
    ply[0].value = own_missing ? lost : -(lost + (position.side_to_move == WHITE ? 1 : -1));
    root_best_value = ply[0].value;
    return true;
}

bool Search::iterations_done() {
    if (is_mate_for(game.engine_side, ply[0].value) && iteration_depth > mate_mark)
        return true;
    if (stop_flag || time_out_flag || solution_found) return true;
    return iteration_depth >= 3 && ply[0].move_count == 1;
}

// After each iteration from 1 on that ran to its end, the front end
// watching the computation hears of it.
void Search::iteration_finished() {
    if (stop_flag || time_out_flag || iteration_depth < 1) return;
    if (observer != nullptr && observer->iteration_finished != nullptr) observer->iteration_finished();
}

void Search::run_iterations(int first) {
    int last = settings.brute_force_depth < MAX_SEARCH_PLY ? settings.brute_force_depth : MAX_SEARCH_PLY;
    // `sd N` caps the depth under every level.
    if (search_depth_cap > 0 && search_depth_cap < last) {
        last = search_depth_cap;
        if (first > last) first = last;
    }
    iteration_depth = first;
    while (iteration_depth <= last) {
        if (iterations_done()) break;
        if (iteration_depth == 1 || settings.iterativ_search == 0) {
            restore_settings();
            if (first == 0) selective_depth = saved.selective_depth;
            selective_filter.on = 0;
            prepare_root_list();
        }
        if (ply[0].move_count == 0) break;
        run_iteration();
        iteration_finished();
        ++iteration_depth;
    }
}

void Search::print_mate_pass() {
    if (session.play_mode == PLAY_SELF || session.play_mode == PLAY_ENDLESS ||
        (session.xboard_mode != 0 && session.info_mode == 0))
        return;
    int deepest = 1;
    while (deepest <= MAX_SEARCH_PLY && position.ply_state[deepest].ep_square != EP_UNREACHED) ++deepest;
    out(" max depth reached = %d halfmoves.", deepest - 1);
    out("\nnodes: %8.0f;  max: %8.0f ", node_count, mate_node_limit);
    if (previous_root_value != NO_ROOT_VALUE && !is_mate_for(game.engine_side, ply[0].value)) {
        out("\n Something good was found...: ");
        print_search_line();
        print_score(ply[0].value);
    }
    out("\n End of mate-search...");
}

void Search::after_mate_pass() {
    if (ply[0].value == ply[0].mated_value) {
        previous_root_value = NO_ROOT_VALUE;
    } else {
        previous_root_value = ply[0].value;
        mate_search_from = ply[0].best_from;
        mate_search_to = ply[0].best_to;
    }
    print_mate_pass();
}

bool Search::another_mate_pass() {
    if (stop_flag || time_out_flag) return false;
    read_search_clock();
    const double used = clock_elapsed;
    if (depth_limit >= MAX_SEARCH_PLY || is_mate_for(game.engine_side, ply[0].value)) return false;
    return time_budget * 20 / (used + 1) > 3;
}

void Search::re_estimate_node_limit() {
    const double used = clock_elapsed;
    if (used > 20) {
        const double by_speed = 500.0 * speed_factor;
        const double by_nodes = node_count * time_budget * 20 / (used + 1);
        mate_node_limit = by_speed > by_nodes ? by_speed : by_nodes;
    } else {
        mate_node_limit = static_cast<double>(time_budget) * speed_factor * 50;
    }
}

void Search::mate_search_passes() {
    for (;;) {
        search_iteration();
        after_mate_pass();
        if (!another_mate_pass()) break;
        if (mate_depth == 8 || mate_depth == 16) re_estimate_node_limit();
        mate_depth += 8;
        root_best_value = ply[0].value;
        set_mated_values();
    }
}

void Search::prepare_computation() {
    saved = Search::SavedSettings{settings.selektiv_search_initiative, settings.use_hashtables,
                                  settings.full_evaluation, selective_depth};
    if (settings.quiet_experiment == 0) {
        quiet_depth = 0;
        reported_selective_depth = 4;
    } else {
        reported_selective_depth = 0;
    }
    reset_attack_templates();
    reset_root();
    mate_mark = -1;
    mate_in_solution_value = NO_MATE_SOLUTION;
    zero_table_counters();
    sort_piece_lists();
    lazy_margin = std::abs(pawn_term()) + 20;
    node_checkpoint = 625;
    time_out_mark = ' ';
    ply[0].best_from = static_cast<int8_t>(LIST_END);
    ply[0].best_to = 0;
    mate_search_from = mate_search_to = 0;
    selective_filter.on = 0;
    prepare_root_list();
}

// The move found is checked against the legal moves once more.  After a
// search stopped by the clock before any root move was finished, or should
// the chosen move not be legal, the first legal move of the root list stands
// in, so that a legal move is always played.
void Search::ensure_a_move() {
    if (ply[0].best_from != LIST_END && move_is_legal(ply[0].best_from, ply[0].best_to)) return;
    ply[0].best_from = static_cast<int8_t>(LIST_END);
    for (int i = 0; i < ply[0].move_count; ++i) {
        if (!move_is_legal(move_from[0][i], move_to[0][i])) continue;
        ply[0].best_from = move_from[0][i];
        ply[0].best_to = move_to[0][i];
        return;
    }
}

void Search::run_iteration() {
    root_best_value = ply[0].value;
    set_mated_values();
    if (iteration_depth == 0) {
        mate_search_passes();
        return;
    }
    search_iteration();
    // A suite run asked to leave a position once its solution is found.
    if (exit_on_right == 1 && iteration_depth >= 2 && game.solution_mark == '!' && game.solution_to != 0 &&
        ply[0].best_from == game.solution_from && ply[0].best_to == game.solution_to)
        solution_found = 1;
}

bool Search::begin_move_search() {
    prepare_computation();
    return !root_is_broken();
}

void Search::search_move(bool searchable) {
    stop_flag = 0;
    time_out_flag = 0;
    clear_killers_and_marks();
    always_cut = settings.always_cut_search == 2 ? ((session.analyze_mode || settings.brute_force_depth < 4) ? 1 : 0)
                                                 : settings.always_cut_search;
    start_search_clock();
    zero_search_counters();
    previous_root_value = NO_ROOT_VALUE;
    iteration_depth = 1;
    if (!searchable) return;
    int first = 1;
    if (set_up_mate_search()) first = 0;
    set_mated_values();
    root_best_value = ply[0].value;
    if (settings.iterativ_search == 0 && time_budget <= 0) first = settings.brute_force_depth;
    run_iterations(first);
    ensure_a_move();
    if (ply[0].move_count == 0 && !ply[0].in_check) ply[0].value = settings.draw_score;  // stalemate
}

void Search::end_move_search() {
    total_node_count += node_count;
    restore_settings();
}

}  // namespace korvane
