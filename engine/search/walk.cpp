// The tree walk of one iteration: a loop over the explicit search stack.
//
// The walk is a small machine.  Each step looks at the node at the current
// ply, decides one thing in chess terms and names the step that comes next
// (Search::Step); the loop in search_iteration is the only place that moves
// the stack, down by entering a move (enter_node) or up by taking one back
// (leave_node, twice at a cut-off, or all the way to the root when time is
// up).  In outline:
//
//   CHOOSE_MOVE  at the root: stop when the input, the clock, a node limit
//                or the front end's observer says so, else the root move
//                with the best prevalue; below it: the checkpoints of the
//                clock and the watch, then the next move by prevalue, or the
//                node's list is done;
//   ENTER_MOVE   the move is made and the new node settled or expanded; the
//                new node is then judged: a terminal value, an illegal move,
//                a known value, a leaf to evaluate, or a node whose own moves
//                come next;
//   FINISH_NODE  a node whose list is done: without a legal move and not in
//                check it is stalemate;
//   CLOSE_NODE   a settled node's value goes up into its parent, and when it
//                does not beat the bound its side holds two plies up, the
//                parent's move refutes the move before it (a cut-off);
//   LEAVE, CUT_OFF, TAKE_BACK_ILLEGAL, UNWIND: the moves of the stack.
//
// The algorithm is fail-hard alpha-beta: a node's working value starts at
// the bound its own side already holds two plies up, so a child that cannot
// beat that bound refutes its parent.
#include <cstdlib>

#include "engine/board/board.h"
#include "engine/board/consistency.h"
#include "engine/board/makemove.h"
#include "engine/config/experiments.h"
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

bool traced(int at_ply) { return korvane_trc != nullptr && trace_file_depth >= at_ply; }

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

bool store_allowed_at_best() {
    return settings.use_hashtables != 0 && settings.use_hashtables != 11 && settings.use_hashtables != 111;
}
bool store_allowed_at_cut() {
    return settings.use_hashtables != 0 && settings.use_hashtables != 22 && settings.use_hashtables != 222;
}

}  // namespace

void Search::screen_trace(int at_ply) {
    if (screen_trace_depth >= at_ply) print_search_line();
}

void Search::current_move(int at_ply, int& from, int& to) const {
    if (ply[at_ply].null_move_request < NO_NULL_MOVE) {
        from = to = NULL_MOVE_SQUARE;
        return;
    }
    from = move_from[at_ply][ply[at_ply].move_index];
    to = move_to[at_ply][ply[at_ply].move_index];
}

// ---- the root --------------------------------------------------------------

// A new best root move: remembered, reported, and the mate bookkeeping.
void Search::new_best_at_root() {
    root_best_value = ply[0].value;
    if (iteration_depth >= 1 && mate_mark == -1 && is_mate_for(game.engine_side, ply[0].value) && mate_in_moves <= 0)
        mate_mark = iteration_depth + 1;
    if (experiment(Experiment::CUT_VALUE)) previous_root_value = NO_ROOT_VALUE;
    report_new_best();
    if (observer != nullptr && observer->new_best_root_move != nullptr) observer->new_best_root_move();
    if (mate_in_moves > 0 && is_mate_for(game.engine_side, ply[0].value)) {
        // Remember the mate and move the value one point towards 0, so that a
        // second mating root move is also found and reported.
        mate_in_solution_value = ply[0].value;
        mate_in_solution_from = ply[0].best_from;
        mate_in_solution_to = ply[0].best_to;
        ply[0].value += ply[0].value > 0 ? -1 : 1;
        root_best_value = ply[0].value;
    }
}

// A root move was searched: its value orders it in the next iteration.
void Search::root_bookkeeping() {
    const int slot = ply[0].move_index;
    if (slot < 0 || slot >= MOVE_ROW_ROOM) return;
    ply[0].prevalue[slot] = ply[1].value;
    if (screen_info == 1) out(" %d", ply[1].value);
}

// An illegal root move leaves the root list for the rest of the computation:
// later moves and their prevalues move up one slot.
void Search::remove_root_move(int slot) {
    const int count = ply[0].move_count;
    if (slot < 0 || slot >= count) return;
    for (int i = slot; i + 1 < count; ++i) {
        move_from[0][i] = move_from[0][i + 1];
        move_to[0][i] = move_to[0][i + 1];
        ply[0].prevalue[i] = ply[0].prevalue[i + 1];
    }
    ply[0].move_count = static_cast<int16_t>(count - 1);
    move_from[0][count - 1] = static_cast<int8_t>(LIST_END);
    ply[0].move_index = static_cast<int16_t>(slot);
}

// ---- backing values up ---------------------------------------------------------

// The current move of the parent is its best so far, with the child's value:
// remembered as the parent's best move and stored in the table.
void Search::new_best_move(int parent, int child) {
    ply[parent].value = ply[child].value;
    ply[parent].cut_value = NO_CUT_VALUE;
    if (trace_file_depth >= 1 && traced(child)) trace_printf(" NBM(%d)", ply[child].value);
    ply[parent].horizon_mark = ply[child].horizon_mark;
    int from, to;
    current_move(parent, from, to);
    ply[parent].best_from = static_cast<int8_t>(from);
    ply[parent].best_to = static_cast<int8_t>(to);
    if (store_allowed_at_best()) store_entry(parent, ply[child].value);
    if (parent == 0) new_best_at_root();
}

// The child's value goes up into its parent, whose side takes the better of
// it and what it had: white the higher value, black the lower.
void Search::back_up(int child) {
    const int parent = child - 1;
    const int32_t v = ply[child].value;
    if (position.side_to_move == WHITE) {
        if (v < ply[parent].best) ply[parent].best = v;
        if (v < ply[parent].value) new_best_move(parent, child);
    } else {
        if (v > ply[parent].best) ply[parent].best = v;
        if (v > ply[parent].value) new_best_move(parent, child);
    }
}

// A root move refuted at ply 2 keeps the refutation value as its order.
void Search::note_refuted_root_move() {
    const int slot = ply[0].move_index;
    if (slot < 0 || slot >= MOVE_ROW_ROOM) return;
    const int32_t v = ply[2].cut_value != NO_CUT_VALUE ? ply[2].cut_value : ply[2].value;
    ply[0].prevalue[slot] = v;
    if (screen_info == 1) out(" %d", v);
}

// Early iterations may search every reply of a refuted root move, so that
// the root moves get exact values to be ordered by.
bool Search::root_cut_suppressed() const {
    if (iteration_depth == settings.brute_force_depth) return false;
    if (iteration_depth == 1 && experiment(Experiment::NO_CUT_IN_ITERATION_1)) return true;
    return iteration_depth == 2 && always_cut != 1;
}

// After a backup of ply g: when the value of g does not beat the bound its
// side holds two plies up, the parent's current move refutes the move before
// it.  The refutation is stored and learnt as a killer; true when the rest
// of the parent's list is to be skipped.
bool Search::cut_off(int g) {
    if (g < 2) return false;
    const bool refuted = position.side_to_move == WHITE ? ply[g].value <= ply[g - 2].value : ply[g].value >= ply[g - 2].value;
    if (!refuted) return false;
    const int q = g - 1;
    if (store_allowed_at_cut()) store_entry(q, ply[g].best);
    if (g == 2) note_refuted_root_move();
    if (ply[g].cut_value != NO_CUT_VALUE) ply[g].value = ply[g].cut_value;
    if (screen_trace_depth >= g) out(" Cut %d %d", ply[g].value, ply[g - 2].value);
    cutoff_count += 1;
    update_killers(q);
    if (g == 2 && root_cut_suppressed()) {
        if (screen_info == 1) out(" no-cut ");
        return false;
    }
    return !check.king_capture_flag;
}

// ---- the steps -------------------------------------------------------------------

// CLOSE_NODE: the node at the current ply is settled.  Its value goes up into
// the parent; a cut-off takes the walk up past the parent, whose remaining
// moves are skipped, otherwise the walk goes up one ply.
Search::Step Search::close_node() {
    const int child = position.current_ply;
    screen_trace(child);
    if (child == 1) root_bookkeeping();
    back_up(child);
    return cut_off(child) ? Step::CUT_OFF : Step::LEAVE;
}

// A leaf at the depth limit: evaluated, unless the side to move has no legal
// move; then it is stalemate when not in check (in check, the mated value it
// was entered with stands).
void Search::evaluate_leaf(int leaf) {
    if (ply[leaf].legal_count != 0) {
        ply[leaf].value = evaluate();
        if (traced(leaf)) trace_printf(" v=%d", ply[leaf].value);
    } else if (!ply[leaf].in_check) {
        ply[leaf].value = settings.draw_score;
        stalemate_count += 1;
        happens[HAPPENS_LEAF_STALEMATE] = '6';
        if (traced(leaf)) trace_printf(" v=stalemate");
    }
    ply[leaf].best = ply[leaf].value;
}

// The known value of a node (a table or stand-pat cut) takes the stand-pat
// substitute under the experiment that asks for it.
void Search::take_substitute_value(int child) {
    if (ply[child].cut_value != NO_CUT_VALUE) {
        ply[child].value = ply[child].cut_value;
        if (child == 1 && ply[0].move_index < MOVE_ROW_ROOM) ply[0].prevalue[ply[0].move_index] = ply[child].cut_value;
    }
    if (screen_trace_depth >= child) out("S/tpo-cut %d %d", ply[child].value, ply[child].cut_value);
}

// After ENTER_MOVE: what the new node at the current ply is.  A terminal
// value (a draw, a repetition, a variant win, a table hit) closes it; a move
// that left the king en prise is taken back; at the depth limit the node is
// a leaf and is evaluated; otherwise its own moves come next.
Search::Step Search::judge_new_node() {
    const int child = position.current_ply;
    if (result_code == RESULT_TERMINAL) return Step::CLOSE_NODE;
    if (check.king_capture_flag) {
        if (traced(child)) trace_printf(" pseudomove");
        return Step::TAKE_BACK_ILLEGAL;
    }
    if (result_code == RESULT_VALUE_KNOWN && experiment(Experiment::CUT_SUBSTITUTE)) {
        take_substitute_value(child);
        return Step::CLOSE_NODE;
    }
    if (child >= depth_limit || child >= MAX_SEARCH_PLY) {
        evaluate_leaf(child);
        return Step::CLOSE_NODE;
    }
    return Step::CHOOSE_MOVE;
}

// After TAKE_BACK_ILLEGAL: the illegal move no longer counts as a move of
// the parent, and at the root it leaves the list for good.
void Search::strike_illegal_move(int parent, int slot) {
    if (ply[parent].legal_count < LEGAL_UNCOUNTED) --ply[parent].legal_count;
    if (parent == 0) remove_root_move(slot);
}

// FINISH_NODE: the node's list is done (or was never made).  A side that had
// moves but none of them legal, and is not in check, is stalemated.
Search::Step Search::finish_node() {
    const int g = position.current_ply;
    if (settings.use_hashtables >= 1 && experiment(Experiment::COMPLETION_MARK)) mark_entry_complete(g);
    if (ply[g].legal_count == 0 && !ply[g].in_check) {
        ply[g].value = ply[g].best = settings.draw_score + STALEMATE_BONUS;
        stalemate_count += 1;
        if (traced(g)) trace_printf(" v=stalemate2");
        happens[HAPPENS_LIST_STALEMATE] = '0';
    }
    return Step::CLOSE_NODE;
}

// ---- clock ---------------------------------------------------------------------

void Search::time_is_up() {
    time_out_flag = 1;
    time_out_mark = '#';
    ply[0].value = root_best_value;
}

// A stop asked for from outside (the input stop test, the observer) or by
// the node limit: the best move so far stands.
void Search::stop_search() {
    stop_flag = 1;
    ply[0].value = root_best_value;
}

bool Search::observer_wants_stop() const {
    return observer != nullptr && observer->stop_requested != nullptr && observer->stop_requested();
}

bool Search::node_limit_reached() const { return node_limit > 0 && node_count >= node_limit; }

// The watch looks at the clock, the node count and the observer.  It runs
// only under a hard time limit, a node limit or an observer; otherwise it
// costs one test per turn and changes nothing.
bool Search::watched() const {
    return hard_time_limit != NO_HARD_LIMIT || node_limit > 0 ||
           (observer != nullptr && observer->stop_requested != nullptr);
}

void Search::set_next_watch() {
    watch_checkpoint = node_count + HARD_LIMIT_CHECK_NODES;
    if (node_limit > 0 && node_limit < watch_checkpoint) watch_checkpoint = node_limit;
}

// True when the computation must end now (the flag that says why is set).
bool Search::watch_says_stop() {
    if (hard_limit_passed()) {
        time_is_up();
        return true;
    }
    if (node_limit_reached() || observer_wants_stop()) {
        stop_search();
        return true;
    }
    return false;
}

// The node checkpoints: while the watch runs (a hard wall-clock limit, a
// node limit or an observer that may ask to stop) it looks at any ply at
// least every HARD_LIMIT_CHECK_NODES nodes, and exactly at a node limit;
// when it says stop the walk unwinds to the root at once.  One ply below
// the root the budget is tested every speed factor x 1000 nodes, and when
// it is used up the root's best value so far stands and the walk goes back
// to the root.  CHOOSE_MOVE when neither applies.
Search::Step Search::checkpoint(int g) {
    if (watched() && node_count >= watch_checkpoint) {
        set_next_watch();
        if (watch_says_stop()) {
            return Step::UNWIND;
        }
    }
    if (g != 1 || time_budget <= 0 || node_count <= node_checkpoint) return Step::CHOOSE_MOVE;
    node_checkpoint = node_count + speed_factor * 1000.0;
    if (!time_up_at_checkpoint(iteration_depth)) return Step::CHOOSE_MOVE;
    ply[0].value = root_best_value;
    time_out_mark = '#';
    return Step::LEAVE;
}

// The mate search spends its nodes where the engine has few good moves; at
// the root (breadth unlimited) only the node limit and the depth end the list.
void Search::limit_mate_search(int g) {
    if (iteration_depth != 0 || position.side_to_move != game.engine_side) return;
    if (g > depth_limit || node_count > mate_node_limit ||
        ply[g].move_index + ply[g].move_count - ply[g].legal_count >= breadth_of(ply[g].node_budget, g))
        ply[g].move_index = ply[g].move_count;
}

// Before each root move: the list may be done, the interface may ask the
// engine to stop (from iteration 3 on), or the clock may say the time for
// this move is up.  False ends the iteration with the best value so far.
bool Search::root_may_go_on() {
    if (ply[0].move_index >= ply[0].move_count) return false;
    root_move_depth = static_cast<int8_t>(iteration_depth);
    if (iteration_depth >= 3 && input_asks_to_stop()) {
        stop_search();
        return false;
    }
    if (node_limit_reached() || observer_wants_stop()) {
        stop_search();
        return false;
    }
    if (time_up_before_root_move(iteration_depth, ply[0].move_index == 0)) {
        time_is_up();
        return false;
    }
    return true;
}

// CHOOSE_MOVE: the next move at the current ply, by prevalue (the null move,
// when the node asked for it, comes first and needs no choice); FINISH_NODE
// when the list is done, END_ITERATION when the root may not go on.
Search::Step Search::choose_move() {
    const int g = position.current_ply;
    limit_mate_search(g);
    if (g == 0) {
        if (stop_flag || time_out_flag || !root_may_go_on()) return Step::END_ITERATION;
        select_next_move(0);
        return Step::ENTER_MOVE;
    }
    const Step clock = checkpoint(g);
    if (clock != Step::CHOOSE_MOVE) return clock;
    if (ply[g].move_index >= ply[g].move_count) return Step::FINISH_NODE;
    if (ply[g].null_move_request >= NO_NULL_MOVE) select_next_move(g);
    return Step::ENTER_MOVE;
}

// ---- the iteration -------------------------------------------------------------

void Search::print_banner() const {
    if (trace_file_depth >= 1) trace_printf("Search to depth %d", iteration_depth);
    if (screen_info != 1 && screen_trace_depth < 1) return;
    out("\n\n Search to depth %d", iteration_depth);
    out("\n    plus a %d ply extended selektive search", selective_depth);
    if (dynamic_limit < 80) out(" (plus dynamic quiet move extension)");
}

// Under the quiet experiment, a search that uses few nodes in its early
// iterations reports a deeper selective search.
void Search::grow_reported_depth() {
    static constexpr double THRESHOLDS[4] = {500, 2500, 12500, 60000};
    if (settings.quiet_experiment == 0 || time_budget <= 0 ||
        (session.play_mode == PLAY_ENDLESS && game.engine_side == BLACK))
        return;
    if (iteration_depth >= 2 && iteration_depth <= 5 && node_count < THRESHOLDS[iteration_depth - 2])
        reported_selective_depth += 2;
}

// The limits of the iteration: the horizon at the nominal depth, the depth
// limit a selective search beyond it (4 plies under a time level), or the
// mate search's depth in iteration 0.
void Search::set_up_iteration() {
    const int d = iteration_depth;
    horizon = d;
    dynamic_limit = settings.selektiv_search_dynamic;
    grow_reported_depth();
    if (d >= 1) {
        if (time_budget > 0 && !experiment(Experiment::KEEP_SELECTIVE_DEPTH)) selective_depth = 4;
        depth_limit = d + selective_depth;
        if (lazy_margin > 5) lazy_margin -= 5;
    } else {
        selective_depth = 0;
        depth_limit = static_cast<int32_t>(mate_depth);
        settings.check_search_depth = depth_limit;
    }
    if (depth_limit > MAX_SEARCH_PLY) depth_limit = MAX_SEARCH_PLY;
    if (horizon > depth_limit) horizon = depth_limit;
    ply[0].entry_depth_limit = static_cast<int8_t>(depth_limit);
    ply[0].entry_horizon = static_cast<int8_t>(horizon);
    ply[0].move_index = 0;
    ply[0].null_move_request = NO_NULL_MOVE;
    set_next_watch();
    if (d == 1) iteration_one_percent = budget_used_percent();
    print_banner();
}

// ---- moving the stack ------------------------------------------------------------

// Takes back the move that led to current_ply: the position, the side to
// move and the ply counters step up one ply.  Returns the parent's ply.
int Search::take_back_ply() {
    const int parent = position.current_ply - 1;
    int from, to;
    current_move(parent, from, to);
    position.side_to_move = static_cast<int8_t>(-position.side_to_move);
    --position.current_ply;
    --position.parent_ply;
    unmake_move(parent, from, to);
    return parent;
}

void Search::leave_node() {
    const int parent = take_back_ply();
#ifdef KORVANE_CHECKED
    check_position(parent, position.side_to_move, "unmake");
#endif
    horizon = ply[parent].entry_horizon;
    depth_limit = ply[parent].entry_depth_limit;
    result_code = RESULT_CONTINUE;
    check.king_capture_flag = 0;
    if (ply[parent].null_move_request < NO_NULL_MOVE) {
        // The null move was tried first; the list itself starts now.
        ply[parent].null_move_request = NO_NULL_MOVE;
        return;
    }
    advance_to_next_move(parent);
}

// Steps back to the root from any ply, without backing anything up.
void Search::unwind_to_root() {
    while (position.current_ply > 0) {
        const int parent = take_back_ply();
        ply[parent].null_move_request = NO_NULL_MOVE;
    }
    horizon = ply[0].entry_horizon;
    depth_limit = ply[0].entry_depth_limit;
    check.king_capture_flag = 0;
    result_code = RESULT_CONTINUE;
}

void Search::search_iteration() {
    const int32_t saved_check_depth = settings.check_search_depth;
    set_up_iteration();
    Step step = Step::CHOOSE_MOVE;
    while (step != Step::END_ITERATION) {
        switch (step) {
            case Step::CHOOSE_MOVE:
                step = choose_move();
                break;
            case Step::ENTER_MOVE: {
                int from, to;
                current_move(position.current_ply, from, to);
                enter_node(from, to, 0);
                step = judge_new_node();
                break;
            }
            case Step::FINISH_NODE:
                step = finish_node();
                break;
            case Step::CLOSE_NODE:
                step = close_node();
                break;
            case Step::LEAVE:
                leave_node();
                step = Step::CHOOSE_MOVE;
                break;
            case Step::CUT_OFF:
                leave_node();
                leave_node();
                step = Step::CHOOSE_MOVE;
                break;
            case Step::TAKE_BACK_ILLEGAL: {
                const int parent = position.current_ply - 1;
                const int slot = ply[parent].move_index;
                leave_node();
                strike_illegal_move(parent, slot);
                step = Step::CHOOSE_MOVE;
                break;
            }
            case Step::UNWIND:
                unwind_to_root();
                step = Step::CHOOSE_MOVE;
                break;
            case Step::END_ITERATION:
                break;
        }
    }
    if (settings.use_hashtables >= 1 && experiment(Experiment::COMPLETION_MARK)) mark_entry_complete(0);
    settings.check_search_depth = saved_check_depth;
}

}  // namespace korvane
