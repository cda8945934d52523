// Engine shell: start-up and shutdown, the random generator, small shared
// tables and the loop state that the rest of the engine reads.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/config/session.h"
#include "engine/io/records.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"

namespace korvane {

// Loop state.
extern int32_t post_mode;
extern int32_t ics_mode;
extern int32_t position_set;
extern int32_t self_play_limit;

// Loop flags read by the search.
extern int32_t in_command_loop;  // 1 while the protocol loop runs
extern int32_t list_refresh;     // 1 while the loop only refreshes the root list
extern int32_t self_play_moves;  // moves of the running self-play

// Finds the engine's move in the game position: the search's root, the
// clock's budget, mate search and iterations, the end-of-move report.  On
// return search.ply[0].best_from, search.ply[0].best_to hold the move (from LIST_END when there is
// none) and search.ply[0].value its value.
void compute_move();

// The new-game procedure: report, table cleared, start position, speed
// test, random seed, record separator, both clocks back to zero.
void new_game();

// Fills in the interfaces through which the lower layers call upwards: the
// search's condition for under-promotions in the generator; the input poll,
// the clock's time-up tests and the thinking output in the search's hooks;
// the move computation of the console menus.  Start-up and the reset do it.
void connect_layers();

// Interrupt handler that ignores the signal.
void ignore_interrupt(int signal_number);

// The whole start-up sequence, up to the first game.
void start_up();
// The same tables as start-up, silently and without the transposition table
// or the game record, with the configured variant set up and the orthodox
// start position loaded (developer tools).
void prepare_tables_quietly();
// Writes the configured piece values that lie in 0..2000 into the table.
void copy_configured_piece_values();
// The same, and the material sums of the game position taken again with
// them (start_play, before the first game is played).
void take_configured_piece_values();
// Start-up done: piece values copied, then the command loop runs until
// standard input ends.
void start_play();
// Shutdown after the command loop: closing separator, record closed, block
// released.  Returns the exit status.
int shut_down();

// Resets every process-wide table of the engine to its program-start state,
// so that tests never depend on each other: built-in settings, orthodox
// tables, an empty board, filled key tables and ray steps.  Does not print.
void reset_engine_state();

}  // namespace korvane
