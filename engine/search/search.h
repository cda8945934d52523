// The search: the move computation with iterative deepening and a mate
// search, the tree walk over the explicit search stack (engine/search/stack.h)
// and the state the generator, the evaluation and the game loop read.
#pragma once

#include <cstdint>

#include "engine/board/board.h"
#include "engine/eval/eval.h"
#include "engine/search/search.h"
#include "engine/search/stack.h"

namespace korvane {

// ---------------------------------------------------------------------------
// Iteration state.
extern int32_t iteration_depth;     // nominal depth of the iteration; 0 = mate search
extern int32_t horizon;             // last ply of the brute-force part of the current path
extern int32_t depth_limit;         // ply at which the current path is evaluated
extern int32_t selective_depth;     // "selektive depth": plies of selective search past the horizon
extern int32_t result_code;         // NodeResult of the last enter_node
extern int32_t root_random;         // random term of the current root move
extern int32_t mate_mark;           // iteration after which a found mate stops the search; -1 none
extern int32_t dynamic_limit;       // selektiv_search_dynamic, refreshed every iteration
extern int8_t quiet_flag;           // result of the last quiet test
extern int32_t root_best_value;     // best root value so far (restored when an iteration is cut short)
extern int32_t previous_root_value; // value the mate search found, NO_ROOT_VALUE when none
extern int32_t reported_selective_depth;  // selective depth shown in the report
// Quiet depth of the selective search: stand-pat waits this many plies past
// the horizon (depth_quiet under the quiet experiment, set at start-up).
extern int32_t quiet_depth;
extern int32_t always_cut;          // working always-cut flag of this computation
extern double mate_depth;           // depth limit of the current mate-search pass
extern double mate_node_limit;      // nodes the mate search may spend
extern double node_checkpoint;      // node count of the next clock test
extern int8_t stop_flag;            // the input stop test asked to stop
extern int8_t time_out_flag;        // the time-up tests ended the computation
extern char time_out_mark;          // '#' when a node checkpoint ran out of time, else ' '
extern int8_t root_move_depth;      // iteration depth when the last root move was begun
extern int8_t mate_search_from;     // the move the mate search found (0 when none)
extern int8_t mate_search_to;

// Mate-in level: the root value and move remembered when a mate was found.
extern int32_t mate_in_solution_value;  // NO_MATE_SOLUTION when none
extern int8_t mate_in_solution_from;
extern int8_t mate_in_solution_to;

// ---------------------------------------------------------------------------
// Counters of the current move computation (printed by the report).
extern double node_count;
extern double pseudomove_count;  // illegal moves made and taken back
extern double last_ply_count;    // nodes met at the depth limit
extern double cutoff_count;
extern double repeat_count;      // repetitions scored as draws
extern double stalemate_count;
extern double total_node_count;  // nodes since program start

// Move-time statistics since program start (hundredths of a second).
extern double computed_moves;
extern double total_move_time;
extern double longest_move_time;

// State read by the evaluation at a leaf.
//   expected_loss[p][i]: what move slot i of ply p risks on its destination
//     (0 or negative, white's view), written by the move scorer of the ply
//     just above the depth limit; the leaf evaluation adds the entry of the
//     move that led to it.
//   material_only_mark[p]: 1 when ply p lies below a stand-pat node that was
//     marked for material-only evaluation (magic number 2); a node copies
//     its parent's mark on entry.
constexpr int MOVE_SLOTS = 256;  // as many as a row of the move list
extern int32_t expected_loss[PLY_ROOM][MOVE_SLOTS];
extern int8_t material_only_mark[PLY_ROOM];

// ---------------------------------------------------------------------------
// Interface.

// The evaluation (engine/eval/eval.h) of the position at current_ply, told
// what the search knows about the node.
int32_t evaluate();

// The search's part of a move computation (compute_move, in the shell, puts
// the clock's budget and the end-of-move report around it):
//   begin_move_search: the root position prepared (table counters, sorted
//     piece lists, lazy margin, the root list) and judged; false when a king
//     is missing or can be taken, so that there is nothing to search;
//   search_move: the stopwatch started, the mate search and the iterations;
//     then best_from[0], best_to[0] hold the move (from LIST_END when there
//     is none) and ply_value[0] its value;
//   end_move_search: the node total kept, the settings the mate search
//     changed restored.
bool begin_move_search();
void search_move(bool searchable);
void end_move_search();
// One iteration at iteration_depth (with the mate-search passes at depth 0).
void run_iteration();
// The mated values of every ply for the coming iteration (in the mate search
// the root side's plies hold the root balance instead), and the root's
// starting value from them.
void set_mated_values();
// Prepares the mate search (iteration 0) when the settings and the time
// budget ask for one: forcing moves only, no table, material evaluation, the
// root list of checks, the node budget and limit.  False when there is no
// mate search to run (the settings are then as before).
bool set_up_mate_search();
// The tree walk of one iteration from the root.
void search_iteration();
// Steps down: makes (from, to) at current_ply + 1 and settles or prepares the
// new node; from == to is the null move.  make_only = 1 stops after the make
// and the table probe.  Returns result_code.
int enter_node(int from, int to, int make_only);
// Steps up: takes back the move into current_ply, restores the parent's
// limits and chooses the parent's next move.
void leave_node();

// Generation mode at current_ply, then the list bookkeeping of the node:
// check line cleared, move_count, legal_count, extension counter,
// move_index, end marker and the prevalue scorer.
void generate_list();
// The list of the game position (ply 0).  When remembered_from is not 0 the
// move (remembered_from, remembered_to) is swapped to the last place.  A
// selective flag left set is cleared first (and marked in the happens
// line), unless forcing_only asks for the forcing moves alone, as the mate
// search does.
void prepare_root_list(int remembered_from = 0, int remembered_to = 0, bool forcing_only = false);
// Extension-counter update after a list of n moves at ply p.
void update_extension_counter(int ply, int n);
// Hands the generator the search's condition for under-promotions.
void connect_generator();

// Whole steps for tools and tests: push a ply, copy the extension counter,
// make the move (counting its extensions as node entry does) and give the
// move to the other side; and the reverse.
void play_move(int from, int to);
void take_back_move(int from, int to);

// Whether (from, to) is a legal move of the side to move at current_ply
// (at ply 0 it must stand in the root list).  Leaves the position as it was;
// at plies above 0 the ply's move row is overwritten.
bool move_is_legal(int from, int to);

// Resets the search state to the program-start values.
void reset_search_state();

}  // namespace korvane
