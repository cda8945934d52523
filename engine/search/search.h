// The search: the move computation with iterative deepening and a mate
// search, and the tree walk over the explicit search stack of Ply records
// (engine/search/stack.h).
//
// All of one search's state is one object, Search; the engine has one
// search, `search`.  The position it searches is the board's
// (engine/board/board.h), the transposition table is shared
// (engine/search/hash.h), and the settings and diagnostic switches are read
// where they live.
#pragma once

#include <cstdint>

#include "engine/board/board.h"
#include "engine/eval/eval.h"
#include "engine/search/hash.h"
#include "engine/search/hooks.h"
#include "engine/search/limits.h"
#include "engine/search/stack.h"

namespace korvane {

struct Search {
    // ---- the stack -------------------------------------------------------------
    Ply ply[PLY_ROOM];

    // ---- iteration state ---------------------------------------------------------
    int32_t iteration_depth = 0;     // nominal depth of the iteration; 0 = mate search
    int32_t horizon = 0;             // last ply of the brute-force part of the current path
    int32_t depth_limit = 0;         // ply at which the current path is evaluated
    int32_t selective_depth = 6;     // "selektive depth": plies of selective search past the horizon
    int32_t result_code = RESULT_CONTINUE;  // NodeResult of the last enter_node
    int32_t root_random = 0;         // random term of the current root move
    int32_t mate_mark = -1;          // iteration after which a found mate stops the search; -1 none
    int32_t dynamic_limit = 100;     // selektiv_search_dynamic, refreshed every iteration
    int8_t quiet_flag = 1;           // result of the last quiet test
    // Set by the stand-pat scan of the node being expanded when it found no
    // check: the side to move's map is then the one the node's generation
    // would write, and the generation leaves it as it stands.
    bool side_to_move_scanned = false;
    int32_t root_best_value = 0;     // best root value so far (restored when an iteration is cut short)
    int32_t previous_root_value = NO_ROOT_VALUE;  // value the mate search found
    int32_t reported_selective_depth = 0;  // selective depth shown in the report
    // Quiet depth of the selective search: stand-pat waits this many plies
    // past the horizon (depth_quiet under the quiet experiment, set at
    // start-up).
    int32_t quiet_depth = 0;
    int32_t always_cut = 1;          // working always-cut flag of this computation
    double mate_depth = 8;           // depth limit of the current mate-search pass
    double mate_node_limit = 0;      // nodes the mate search may spend
    double node_checkpoint = 625;    // node count of the next clock test
    double watch_checkpoint = 0;     // node count of the next look of the watch (walk.cpp)
    int8_t stop_flag = 0;            // the input stop test asked to stop
    int8_t time_out_flag = 0;        // the time-up tests ended the computation
    char time_out_mark = ' ';        // '#' when a node checkpoint ran out of time
    int8_t root_move_depth = 0;      // iteration depth when the last root move was begun
    int8_t mate_search_from = 0;     // the move the mate search found (0 when none)
    int8_t mate_search_to = 0;
    // Mate-in level: the root value and move remembered when a mate was found.
    int32_t mate_in_solution_value = NO_MATE_SOLUTION;
    int8_t mate_in_solution_from = 0;
    int8_t mate_in_solution_to = 0;
    // The table entry of the last probe or read: the probed position's
    // stored move, which move ordering puts first.
    HashEntry current_entry = {};
    // Settings the mate search changes for its passes, restored after.
    struct SavedSettings {
        int32_t initiative = 0;
        int32_t hashtables = 0;
        int32_t full_evaluation = 0;
        int32_t selective_depth = 0;
    } saved;

    // ---- time --------------------------------------------------------------------
    // Set by the clock (engine/time/levels.h) before the search starts.
    int32_t time_budget = 0;         // seconds for the current move; 0 = no time limit
    double hard_time_limit = NO_HARD_LIMIT;  // hundredths of a second (engine/search/limits.h)
    int32_t mate_in_moves = 0;       // the "mate in x moves" level when above 0
    // Last iteration allowed by `sd N` (N plies); 0 = no such limit.  It caps
    // the depth under every level, and `new` removes it.
    int32_t search_depth_cap = 0;
    // The stopwatch, in hundredths of a second.
    double search_start = 0;         // set when a move computation begins
    double clock_now = 0;            // refreshed by every read_search_clock()
    double clock_elapsed = 0;        // clock_now - search_start
    int32_t iteration_one_percent = 0;  // budget used percent when iteration 1 began

    // ---- watched from above -----------------------------------------------------
    // Nodes the computation may spend (a UCI `go nodes`); 0 = no limit.
    // Checked at the node checkpoints of the watch and before each root move.
    double node_limit = 0;
    // The protocol front end that watches this computation (hooks.h); none
    // when null.
    const SearchObserver* observer = nullptr;

    // ---- counters of the current move computation (printed by the report) -------
    double node_count = 0;
    double pseudomove_count = 0;     // illegal moves made and taken back
    double last_ply_count = 0;       // nodes met at the depth limit
    double cutoff_count = 0;
    double repeat_count = 0;         // repetitions scored as draws
    double stalemate_count = 0;
    // Since program start.
    double total_node_count = 0;
    double computed_moves = 0;       // move-time statistics, hundredths of a second
    double total_move_time = 0;
    double longest_move_time = 0;

    // ---- the move computation (compute.cpp) -------------------------------------------
    // The search's part of a move computation (compute_move, in the shell,
    // puts the clock's budget and the end-of-move report around it):
    //   begin_move_search: the root position prepared (table counters, sorted
    //     piece lists, lazy margin, the root list) and judged; false when a
    //     king is missing or can be taken, so that there is nothing to search;
    //   search_move: the stopwatch started, the mate search and the
    //     iterations; then ply[0].best_from, ply[0].best_to hold the move (from
    //     LIST_END when there is none) and ply[0].value its value;
    //   end_move_search: the node total kept, the settings the mate search
    //     changed restored.
    bool begin_move_search();
    void search_move(bool searchable);
    void end_move_search();
    // One iteration at iteration_depth (with the mate-search passes at depth 0).
    void run_iteration();
    // The mated values of every ply for the coming iteration (in the mate
    // search the root side's plies hold the root balance instead), and the
    // root's starting value from them.
    void set_mated_values();
    // Prepares the mate search (iteration 0) when the settings and the time
    // budget ask for one: forcing moves only, no table, material evaluation,
    // the root list of checks, the node budget and limit.  False when there
    // is no mate search to run (the settings are then as before).
    bool set_up_mate_search();

    // ---- the tree walk (walk.cpp) ----------------------------------------------------
    // The tree walk of one iteration from the root.
    void search_iteration();
    // Steps up: takes back the move into current_ply, restores the parent's
    // limits and chooses the parent's next move.  Only the walk's loop and
    // its unwinding move the stack.
    void leave_node();

    // Where the walk goes next: every step of the walk names the next one,
    // and only the loop in search_iteration carries out the moves of the
    // stack (ENTER_MOVE down, LEAVE, CUT_OFF, TAKE_BACK_ILLEGAL and UNWIND up).
    enum class Step : int8_t {
        CHOOSE_MOVE,        // the next move at the current ply, or the node is done
        ENTER_MOVE,         // make the chosen move, then judge the new node
        FINISH_NODE,        // the node's list is done: is it stalemate?
        CLOSE_NODE,         // back the settled node's value up; a cut-off?
        LEAVE,              // up one ply; the parent chooses its next move
        CUT_OFF,            // up two plies: the parent's remaining moves are skipped
        TAKE_BACK_ILLEGAL,  // up one ply; the illegal move no longer counts
        UNWIND,             // time is up: back to the root at once
        END_ITERATION,      // the root list is done or the iteration was stopped
    };

    // ---- node entry (node.cpp) ------------------------------------------------------
    // Steps down: makes (from, to) at current_ply + 1 and settles or prepares
    // the new node; from == to is the null move.  make_only = 1 stops after
    // the make and the table probe.  Returns result_code.
    int enter_node(int from, int to, int make_only);
    // Whole steps for tools and tests: push a ply, copy the extension counter,
    // make the move (counting its extensions as node entry does) and give the
    // move to the other side; and the reverse.
    void play_move(int from, int to);
    void take_back_move(int from, int to);

    // ---- move lists (lists.cpp) ------------------------------------------------------
    // Generation mode at current_ply, then the list bookkeeping of the node:
    // check line cleared, move_count, legal_count, extension counter,
    // move_index, end marker and the prevalue scorer.  map_current: the side
    // to move's map is already the one the generation would write (see
    // side_to_move_scanned), so the generation only lists.
    void generate_list(bool map_current = false);
    // The list of the game position (ply 0).  When remembered_from is not 0
    // the move (remembered_from, remembered_to) is swapped to the last place.
    // A selective flag left set is cleared first (and marked in the happens
    // line), unless forcing_only asks for the forcing moves alone, as the
    // mate search does.
    void prepare_root_list(int remembered_from = 0, int remembered_to = 0, bool forcing_only = false);
    // Extension-counter update after a list of n moves at a ply.
    void update_extension_counter(int at_ply, int n);
    // Whether (from, to) is a legal move of the side to move at current_ply
    // (at ply 0 it must stand in the root list).  Leaves the position as it
    // was; at plies above 0 the ply's move row is overwritten.  (legal.cpp)
    bool move_is_legal(int from, int to);

    // ---- selective search (selective.cpp) ----------------------------------------------
    // The decisions of node entry before the list is generated: horizon
    // extension, null move, quiet-depth mark, depth extension, stand-pat and
    // the recapture value.  True when the node stood pat and is cut (result 2).
    bool take_selective_decisions(int p);
    // Mate search: the node budget of ply p after its list was generated.
    void set_node_budget(int p);
    // The quietness test for the side to move: no man of value hangs.
    bool quiet_test();
    // Advances the list of a ply past its current move, skipping the moves a
    // selective node leaves out; may abandon or finalise the list.
    void advance_to_next_move(int at_ply);

    // ---- move ordering (ordering.cpp) ----------------------------------------------------
    // Scores the moves of the list at current_ply for `side` into the ply's
    // prevalues (called for a new list inside the ordered part of the tree).
    void score_prevalues(int side);
    // Brings the remaining move of a ply with the best prevalue for the side
    // to move into the slot of its move_index.
    void select_next_move(int at_ply);
    // Learns the current move of a ply as a killer after it refuted the parent.
    void update_killers(int at_ply);

    // ---- the transposition table (table.cpp, hash.cpp) ------------------------------------
    // The search's reads and writes of the shared table go through
    // current_entry.  Probe at node entry: reads the slot of the position at
    // a ply into current_entry; a mate value is moved to that ply.  When the
    // keys differ the entry's move is blanked.  True when both keys matched
    // (a hash-hit candidate).
    bool probe_table(int at_ply);
    // The H-cut test of a probed entry against the parent's bound.
    bool table_cut(int at_ply);
    // The hash-hit test of a probed entry (after the repetition tests).
    bool table_hit(int at_ply);
    // Stores the current move of the position at a ply with `value`, under
    // the replacement rule.
    void store_entry(int at_ply, int32_t value);
    // Finalises the entry of the position at a ply with its best value
    // (use_hashtables 78 and 79).
    void finalise_entry(int at_ply, int32_t best);
    // Marks the entry of the position at a ply final when its moves are all
    // searched (the completion-mark experiment).
    void mark_entry_complete(int at_ply);
    // One slot of the table into current_entry, and back.
    void read_slot(uint32_t index);
    void write_slot(uint32_t index);

    // ---- the evaluation of a leaf (evaluate.cpp) --------------------------------------------
    // The evaluation (engine/eval/eval.h) of the position at current_ply, told
    // what the search knows about the node.
    int32_t evaluate();

    // ---- the stopwatch (limits.cpp) and the console lines (lines.cpp) ---------------------
    // Starts the stopwatch of a move computation.
    void start_search_clock();
    // Reads the clock, refreshing clock_now and clock_elapsed; returns now.
    double read_search_clock();
    // Integer part of elapsed / (budget + 1): 100 means the budget is used.
    int32_t budget_used_percent();
    // "\n%8.2f sec.   " with the elapsed seconds, into text_buffer.
    void elapsed_text();
    // The moves from the root to current_ply and the value of the current ply.
    void print_search_line();

private:
    // The steps of the walk.
    Step choose_move();
    Step judge_new_node();
    Step finish_node();
    Step close_node();
    Step checkpoint(int g);
    // What the steps decide with.
    void current_move(int at_ply, int& from, int& to) const;
    void screen_trace(int at_ply);
    void new_best_at_root();
    void root_bookkeeping();
    void remove_root_move(int slot);
    void new_best_move(int parent, int child);
    void back_up(int child);
    void note_refuted_root_move();
    bool root_cut_suppressed() const;
    bool cut_off(int g);
    void evaluate_leaf(int leaf);
    void take_substitute_value(int child);
    void strike_illegal_move(int parent, int slot);
    void time_is_up();
    void stop_search();
    bool observer_wants_stop() const;
    bool node_limit_reached() const;
    bool watched() const;
    void set_next_watch();
    bool watch_says_stop();
    void limit_mate_search(int g);
    bool root_may_go_on();
    void print_banner() const;
    void grow_reported_depth();
    void set_up_iteration();
    int take_back_ply();
    void unwind_to_root();
    // The move computation.
    void restore_settings();
    void zero_search_counters();
    void clear_killers_and_marks();
    bool root_is_broken();
    bool iterations_done();
    void iteration_finished();
    void run_iterations(int first);
    void print_mate_pass();
    void after_mate_pass();
    bool another_mate_pass();
    void re_estimate_node_limit();
    void mate_search_passes();
    void prepare_computation();
    void ensure_a_move();
    // Node entry.
    void trace_entry(int p, int from, int to);
    void draw_root_random();
    void extend_for_queen_promotion(int at_ply);
    void extend_for_capture(int at_ply, int captured);
    void count_move_extensions(int at_ply, int from, int to, int mover);
    void initialise_ply(int p, int mover);
    bool variant_settles(int p, int mover);
    bool repetition_draw(int p);
    void settle(int p, int32_t value, int code);
    void expand_node(int p);
    bool settled_before_expansion(int p, int from, int to, int mover, bool candidate);
    void finish_entry(int p);
    void print_progress(int p, int from, int to);
    // Selective search.
    void horizon_extension(int p);
    bool null_move_allowed(int p);
    void null_move(int p);
    void depth_extension(int p);
    bool stand_on_value(int p, int32_t v);
    bool stand_pat(int p);
    bool recapture_value(int p);
    // Move ordering.
    void swap_slots(int at_ply, int i, int j);
    // The table.
    bool same_position(int at_ply) const;
    void trace_table_entry(const char* label, uint32_t index) const;
    bool stored_deep_enough(int at_ply) const;
    bool stored_this_move() const;
    void move_of(int at_ply, int& from, int& to) const;
    bool list_ends_after_current(int at_ply) const;
    bool may_replace(int depth, int from, int to, uint8_t move_number, bool same);
    // The evaluation of a leaf, the console lines.
    int32_t expected_loss_of_last_move() const;
    void print_line_move(int k);
};

// The engine's search.
extern Search search;

// Hands the generator the search's condition for under-promotions.
void connect_generator();

// Resets the search state to the program-start values.
void reset_search_state();

}  // namespace korvane
