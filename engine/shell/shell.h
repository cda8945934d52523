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

// The command loop's state: how the interface wants the engine to talk and
// play, and what the loop keeps from one line to the next.  The member
// initialisers are the program-start values; reset_loop_state() assigns a
// fresh object.
struct Protocol {
    int32_t post_mode = 0;          // thinking lines wanted (`post`)
    int32_t ics_mode = 0;           // playing on a chess server (`ics`)
    int32_t position_set = 0;       // the game began from a set position
    int32_t self_play_limit = 160;  // moves of self-play before it stops
    int32_t in_command_loop = 0;    // 1 while the protocol loop runs
    int32_t list_refresh = 0;       // 1 while the loop only refreshes the root list
    int32_t self_play_moves = 0;    // moves of the running self-play
    double white_score_total = 0;   // endless self-play score accounts
    double black_score_total = 0;
    int32_t position_refused = 0;   // setboard refused a position: no moves until new or a good setboard
    int32_t saved_screen_info = 0;  // screen info at loop entry, restored when self-play ends
    int32_t ping_number = 0;        // last number read after ping
    int32_t gameinfo_reported = 0;  // the trace file could not be created and that was said
    // Set when a game-over handling ran and no line has been read since: a
    // start position that is itself over (a fault of the variant's set-up)
    // then waits for input instead of starting game after game.
    bool game_over_unanswered = false;
};
extern Protocol protocol;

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
