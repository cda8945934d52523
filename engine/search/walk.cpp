// The tree walk of one iteration: a loop over the explicit search stack.
//
// Each turn of the loop looks at the current ply g and does one thing:
//   - g's list is done: the node is finished (stalemate test, value backed up
//     into the parent, cut-off test) and the walk steps up;
//   - otherwise the best remaining move of g is entered; the new node is
//     settled at once (a terminal value, an illegal move, a leaf) and the walk
//     steps up again, or it has moves and the next turn continues there.
//
// The algorithm is fail-hard alpha-beta: a node's working value starts at
// the bound its own side already holds two plies up, so a child that cannot
// beat that bound refutes its parent (the cut-off).
#include <cstdlib>

#include "engine/board/board.h"
#include "engine/board/consistency.h"
#include "engine/board/makemove.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/eval/eval.h"
#include "engine/io/clock.h"
#include "engine/io/happens.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/search/diagnostics.h"
#include "engine/search/hash.h"
#include "engine/search/hooks.h"
#include "engine/search/limits.h"
#include "engine/search/lines.h"
#include "engine/search/ordering.h"
#include "engine/search/search.h"
#include "engine/search/selective.h"

namespace korvane {

SearchHooks search_hooks;

namespace {

bool traced(int ply) { return korvane_trc != nullptr && trace_file_depth >= ply; }

// ---- the layers above, through the search's hooks ------------------------------

bool input_asks_to_stop() { return ask(search_hooks.stop_requested); }
bool hard_limit_passed() { return ask(search_hooks.hard_limit_reached); }
bool time_up_before_root_move(int32_t iteration, bool first_move) {
    return search_hooks.time_up_before_root_move != nullptr &&
           search_hooks.time_up_before_root_move(iteration, first_move);
}
bool time_up_at_checkpoint(int32_t iteration) {
    return search_hooks.time_up_at_checkpoint != nullptr && search_hooks.time_up_at_checkpoint(iteration);
}
void report_new_best() {
    if (search_hooks.new_best_root_move != nullptr) search_hooks.new_best_root_move();
}

// The move of `ply` the walk is on: the null move while it is being tried.
void current_move(int ply, int& from, int& to) {
    if (search.ply[ply].null_move_request < NO_NULL_MOVE) {
        from = to = NULL_MOVE_SQUARE;
        return;
    }
    from = move_from[ply][search.ply[ply].move_index];
    to = move_to[ply][search.ply[ply].move_index];
}

bool store_allowed_at_best() { return use_hashtables != 0 && use_hashtables != 11 && use_hashtables != 111; }
bool store_allowed_at_cut() { return use_hashtables != 0 && use_hashtables != 22 && use_hashtables != 222; }

// ---- the root --------------------------------------------------------------

// A new best root move: remembered, reported, and the mate bookkeeping.
void new_best_at_root() {
    search.root_best_value = search.ply[0].value;
    if (search.iteration_depth >= 1 && search.mate_mark == -1 && is_mate_for(engine_side, search.ply[0].value) &&
        search.mate_in_moves <= 0)
        search.mate_mark = search.iteration_depth + 1;
    if (magic_number == MAGIC_CUT_VALUE) search.previous_root_value = NO_ROOT_VALUE;
    report_new_best();
    if (search.mate_in_moves > 0 && is_mate_for(engine_side, search.ply[0].value)) {
        // Remember the mate and move the value one point towards 0, so that a
        // second mating root move is also found and reported.
        search.mate_in_solution_value = search.ply[0].value;
        search.mate_in_solution_from = search.ply[0].best_from;
        search.mate_in_solution_to = search.ply[0].best_to;
        search.ply[0].value += search.ply[0].value > 0 ? -1 : 1;
        search.root_best_value = search.ply[0].value;
    }
}

// A root move was searched: its value orders it in the next iteration.
void root_bookkeeping() {
    const int slot = search.ply[0].move_index;
    if (slot < 0 || slot >= MOVE_ROW_ROOM) return;
    search.ply[0].prevalue[slot] = search.ply[1].value;
    if (screen_info == 1) out(" %d", search.ply[1].value);
}

// An illegal root move leaves the root list for the rest of the computation.
void remove_root_move(int slot) {
    const int count = search.ply[0].move_count;
    if (slot < 0 || slot >= count) return;
    for (int i = slot; i + 1 < count; ++i) {
        move_from[0][i] = move_from[0][i + 1];
        move_to[0][i] = move_to[0][i + 1];
        search.ply[0].prevalue[i] = search.ply[0].prevalue[i + 1];
    }
    search.ply[0].move_count = static_cast<int16_t>(count - 1);
    move_from[0][count - 1] = static_cast<int8_t>(LIST_END);
    search.ply[0].move_index = static_cast<int16_t>(slot);
}

// ---- backing values up ---------------------------------------------------------

// The current move of parent P is its best so far, with the value of L.
void new_best_move(int parent, int child) {
    search.ply[parent].value = search.ply[child].value;
    search.ply[parent].cut_value = NO_CUT_VALUE;
    if (trace_file_depth >= 1 && traced(child)) trace_printf(" NBM(%d)", search.ply[child].value);
    search.ply[parent].horizon_mark = search.ply[child].horizon_mark;
    int from, to;
    current_move(parent, from, to);
    search.ply[parent].best_from = static_cast<int8_t>(from);
    search.ply[parent].best_to = static_cast<int8_t>(to);
    if (store_allowed_at_best()) store_entry(parent, search.ply[child].value);
    if (parent == 0) new_best_at_root();
}

// The value of ply L goes up into its parent.
void back_up(int child) {
    const int parent = child - 1;
    const int32_t v = search.ply[child].value;
    if (side_to_move == WHITE) {
        if (v < search.ply[parent].best) search.ply[parent].best = v;
        if (v < search.ply[parent].value) new_best_move(parent, child);
    } else {
        if (v > search.ply[parent].best) search.ply[parent].best = v;
        if (v > search.ply[parent].value) new_best_move(parent, child);
    }
}

// A root move refuted at ply 2 keeps the refutation value as its order.
void note_refuted_root_move() {
    const int slot = search.ply[0].move_index;
    if (slot < 0 || slot >= MOVE_ROW_ROOM) return;
    const int32_t v = search.ply[2].cut_value != NO_CUT_VALUE ? search.ply[2].cut_value : search.ply[2].value;
    search.ply[0].prevalue[slot] = v;
    if (screen_info == 1) out(" %d", v);
}

// Early iterations may search every reply of a refuted root move, so that
// the root moves get exact values to be ordered by.
bool root_cut_suppressed() {
    if (search.iteration_depth == brute_force_depth) return false;
    if (search.iteration_depth == 1 && magic_number == MAGIC_NO_CUT_ITERATION_1) return true;
    return search.iteration_depth == 2 && search.always_cut != 1;
}

// After a backup of ply g: when the value of g does not beat the bound its
// side holds two plies up, the parent's current move refutes the move before
// it, and the rest of the parent's list is skipped.  True when the walk has
// stepped back to the parent.
bool cut_off_test(int g) {
    if (g < 2) return false;
    const bool cut = side_to_move == WHITE ? search.ply[g].value <= search.ply[g - 2].value
                                           : search.ply[g].value >= search.ply[g - 2].value;
    if (!cut) return false;
    const int q = g - 1;
    if (store_allowed_at_cut()) store_entry(q, search.ply[g].best);
    if (g == 2) note_refuted_root_move();
    if (search.ply[g].cut_value != NO_CUT_VALUE) search.ply[g].value = search.ply[g].cut_value;
    if (screen_trace_depth >= g) out(" Cut %d %d", search.ply[g].value, search.ply[g - 2].value);
    search.cutoff_count += 1;
    update_killers(q);
    if (g == 2 && root_cut_suppressed()) {
        if (screen_info == 1) out(" no-cut ");
        return false;
    }
    if (king_capture_flag) return false;
    leave_node();
    return true;
}

void screen_trace(int ply) {
    if (screen_trace_depth >= ply) print_search_line();
}

// A settled node at ply L: its value goes up, then the walk steps up.
void close_node(int child) {
    screen_trace(child);
    if (child == 1) root_bookkeeping();
    back_up(child);
    cut_off_test(child);
    leave_node();
}

void evaluate_leaf(int leaf) {
    if (search.ply[leaf].legal_count != 0) {
        search.ply[leaf].value = evaluate();
        if (traced(leaf)) trace_printf(" v=%d", search.ply[leaf].value);
    } else if (!search.ply[leaf].in_check) {
        search.ply[leaf].value = draw_score;
        search.stalemate_count += 1;
        happens[HAPPENS_LEAF_STALEMATE] = '6';
        if (traced(leaf)) trace_printf(" v=stalemate");
    }
    search.ply[leaf].best = search.ply[leaf].value;
    close_node(leaf);
}

// The move into ply L turned out illegal: it is taken back and no longer
// counts as a move of its parent.
void take_back_illegal_move(int child) {
    if (traced(child)) trace_printf(" pseudomove");
    const int parent = child - 1;
    const int slot = search.ply[parent].move_index;
    leave_node();
    if (search.ply[parent].legal_count < LEGAL_UNCOUNTED) --search.ply[parent].legal_count;
    if (parent == 0) remove_root_move(slot);
}

// Magic 25: a node settled on a known value takes the stand-pat substitute.
void close_known_value(int child) {
    if (search.ply[child].cut_value != NO_CUT_VALUE) {
        search.ply[child].value = search.ply[child].cut_value;
        if (child == 1 && search.ply[0].move_index < MOVE_ROW_ROOM) search.ply[0].prevalue[search.ply[0].move_index] = search.ply[child].cut_value;
    }
    if (screen_trace_depth >= child) out("S/tpo-cut %d %d", search.ply[child].value, search.ply[child].cut_value);
    close_node(child);
}

// What follows the entry of a node at ply L.
void after_entry(int child) {
    if (search.result_code == RESULT_TERMINAL) {
        close_node(child);
    } else if (king_capture_flag) {
        take_back_illegal_move(child);
    } else if (search.result_code == RESULT_VALUE_KNOWN && magic_number == MAGIC_CUT_SUBSTITUTE) {
        close_known_value(child);
    } else if (child >= search.depth_limit || child >= MAX_SEARCH_PLY) {
        evaluate_leaf(child);
    }
    // Otherwise the walk goes on at the new node.
}

// A node whose list is done (or was never made).
void finish_node(int g) {
    if (use_hashtables >= 1 && magic_number == MAGIC_COMPLETION_MARK) mark_entry_complete(g);
    if (search.ply[g].legal_count == 0 && !search.ply[g].in_check) {
        search.ply[g].value = search.ply[g].best = draw_score + STALEMATE_BONUS;
        search.stalemate_count += 1;
        if (traced(g)) trace_printf(" v=stalemate2");
        happens[HAPPENS_LIST_STALEMATE] = '0';
    }
    close_node(g);
}

// ---- clock ---------------------------------------------------------------------

// Steps back to the root from any ply, without backing anything up.
void unwind_to_root() {
    while (current_ply > 0) {
        const int parent = current_ply - 1;
        int from, to;
        current_move(parent, from, to);
        side_to_move = static_cast<int8_t>(-side_to_move);
        --current_ply;
        --parent_ply;
        unmake_move(parent, from, to);
        search.ply[parent].null_move_request = NO_NULL_MOVE;
    }
    search.horizon = search.ply[0].entry_horizon;
    search.depth_limit = search.ply[0].entry_depth_limit;
    king_capture_flag = 0;
    search.result_code = RESULT_CONTINUE;
}

void time_is_up() {
    search.time_out_flag = 1;
    search.time_out_mark = '#';
    search.ply[0].value = search.root_best_value;
}

// The node checkpoints: one ply below the root the budget is tested every
// speed factor x 1000 nodes; under a hard wall-clock limit the limit is also
// tested at any ply at least every HARD_LIMIT_CHECK_NODES nodes.  True when
// the walk was taken back to the root.
bool checkpoint(int g) {
    if (search.hard_time_limit != NO_HARD_LIMIT && search.node_count > search.hard_limit_checkpoint) {
        search.hard_limit_checkpoint = search.node_count + HARD_LIMIT_CHECK_NODES;
        if (hard_limit_passed()) {
            time_is_up();
            unwind_to_root();
            return true;
        }
    }
    if (g != 1 || search.time_budget <= 0 || search.node_count <= search.node_checkpoint) return false;
    search.node_checkpoint = search.node_count + speed_factor * 1000.0;
    if (!time_up_at_checkpoint(search.iteration_depth)) return false;
    search.ply[0].value = search.root_best_value;
    search.time_out_mark = '#';
    leave_node();
    return true;
}

// The mate search spends its nodes where the engine has few good moves; at
// the root (breadth unlimited) only the node limit and the depth end the list.
void limit_mate_search(int g) {
    if (search.iteration_depth != 0 || side_to_move != engine_side) return;
    if (g > search.depth_limit || search.node_count > search.mate_node_limit ||
        search.ply[g].move_index + search.ply[g].move_count - search.ply[g].legal_count >= breadth_of(search.ply[g].node_budget, g))
        search.ply[g].move_index = search.ply[g].move_count;
}

// Before each root move: input and time.  False ends the iteration.
bool root_may_go_on() {
    if (search.ply[0].move_index >= search.ply[0].move_count) return false;
    search.root_move_depth = static_cast<int8_t>(search.iteration_depth);
    if (search.iteration_depth >= 3 && input_asks_to_stop()) {
        search.stop_flag = 1;
        search.ply[0].value = search.root_best_value;
        return false;
    }
    if (time_up_before_root_move(search.iteration_depth, search.ply[0].move_index == 0)) {
        time_is_up();
        return false;
    }
    return true;
}

void print_banner() {
    if (trace_file_depth >= 1) trace_printf("Search to depth %d", search.iteration_depth);
    if (screen_info != 1 && screen_trace_depth < 1) return;
    out("\n\n Search to depth %d", search.iteration_depth);
    out("\n    plus a %d ply extended selektive search", search.selective_depth);
    if (search.dynamic_limit < 80) out(" (plus dynamic quiet move extension)");
}

void grow_reported_depth() {
    static constexpr double THRESHOLDS[4] = {500, 2500, 12500, 60000};
    if (quiet_experiment == 0 || search.time_budget <= 0 || (play_mode == 4 && engine_side == BLACK)) return;
    if (search.iteration_depth >= 2 && search.iteration_depth <= 5 && search.node_count < THRESHOLDS[search.iteration_depth - 2])
        search.reported_selective_depth += 2;
}

void set_up_iteration() {
    const int d = search.iteration_depth;
    search.horizon = d;
    search.dynamic_limit = selektiv_search_dynamic;
    grow_reported_depth();
    if (d >= 1) {
        if (search.time_budget > 0 && magic_number != MAGIC_KEEP_SELECTIVE) search.selective_depth = 4;
        search.depth_limit = d + search.selective_depth;
        if (lazy_margin > 5) lazy_margin -= 5;
    } else {
        search.selective_depth = 0;
        search.depth_limit = static_cast<int32_t>(search.mate_depth);
        check_search_depth = search.depth_limit;
    }
    if (search.depth_limit > MAX_SEARCH_PLY) search.depth_limit = MAX_SEARCH_PLY;
    if (search.horizon > search.depth_limit) search.horizon = search.depth_limit;
    search.ply[0].entry_depth_limit = static_cast<int8_t>(search.depth_limit);
    search.ply[0].entry_horizon = static_cast<int8_t>(search.horizon);
    search.ply[0].move_index = 0;
    search.ply[0].null_move_request = NO_NULL_MOVE;
    search.hard_limit_checkpoint = search.node_count + HARD_LIMIT_CHECK_NODES;
    if (d == 1) search.iteration_one_percent = budget_used_percent();
    print_banner();
}

// One turn of the walk at ply g > 0 before a move is entered; false when the
// turn was used up (the node finished or the walk went back).
bool prepare_inner_move(int g) {
    limit_mate_search(g);
    if (checkpoint(g)) return false;
    if (search.ply[g].move_index >= search.ply[g].move_count) {
        finish_node(g);
        return false;
    }
    if (search.ply[g].null_move_request >= NO_NULL_MOVE) select_next_move(g);
    return true;
}

}  // namespace

void leave_node() {
    const int parent = current_ply - 1;
    int from, to;
    current_move(parent, from, to);
    side_to_move = static_cast<int8_t>(-side_to_move);
    --current_ply;
    --parent_ply;
    unmake_move(parent, from, to);
#ifdef KORVANE_CHECKED
    check_position(parent, side_to_move, "unmake");
#endif
    search.horizon = search.ply[parent].entry_horizon;
    search.depth_limit = search.ply[parent].entry_depth_limit;
    search.result_code = RESULT_CONTINUE;
    king_capture_flag = 0;
    if (search.ply[parent].null_move_request < NO_NULL_MOVE) {
        // The null move was tried first; the list itself starts now.
        search.ply[parent].null_move_request = NO_NULL_MOVE;
        return;
    }
    advance_to_next_move(parent);
}

void search_iteration() {
    const int32_t saved_check_depth = check_search_depth;
    set_up_iteration();
    for (;;) {
        const int g = current_ply;
        if (g == 0) {
            limit_mate_search(0);
            if (!root_may_go_on() || search.time_out_flag) break;
            select_next_move(0);
        } else if (!prepare_inner_move(g)) {
            continue;
        }
        int from, to;
        current_move(g, from, to);
        enter_node(from, to, 0);
        after_entry(current_ply);
    }
    if (use_hashtables >= 1 && magic_number == MAGIC_COMPLETION_MARK) mark_entry_complete(0);
    check_search_depth = saved_check_depth;
}

}  // namespace korvane
