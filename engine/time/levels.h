// Levels and time allocation: the level in force, the time budget of a move
// computation (written into the search's limits, engine/search/limits.h)
// and the tests by which the root search decides that the time for a move
// is up.
//
// Exactly one level kind is in force at a time; a kind is in force while its
// setting is above 0.  With none in force the engine searches to its fixed
// brute-force depth.
#pragma once

#include <cstdint>

#include "engine/search/limits.h"
#include "engine/search/search.h"

namespace korvane {

// The clock's state: the level in force and the clocks an interface tells.
// Times are held in milliseconds, so that a level of "10 seconds plus 0.1
// per move" or "40 moves in 0:45" is held exactly; the budget arithmetic
// works in whole seconds as before, and a whole number of minutes or
// seconds gives the same budget it always gave.  A level kind is in force
// while its field is above 0.  The settings the search reads are its fields
// (engine/search/search.h): the mate-in level mate_in_moves, the budget
// time_budget, the hard limit hard_time_limit and the depth cap of `sd N`,
// search_depth_cap.  The member initialisers are the program-start values.
struct Levels {
    int64_t move_time_ms = 6000;       // "x seconds pr. move"; 6 seconds at program start
    int64_t game_in_ms = 0;            // sudden death: the whole game
    int64_t fischer_base_ms = 0;       // increment clock: base time
    int64_t fischer_increment_ms = 0;  // increment clock: time added per move
    int32_t moves_in_moves = 0;        // "y moves in x minutes": y
    int64_t moves_in_ms = 0;           // "y moves in x minutes": x (shown only)
    int32_t max_time = 0;              // own clock in hundredths, as the interface told it
    // Set once an interface has told the engine its own clock (`time`, or
    // the clock of a UCI `go`): from then on no move computation may run
    // the clock out, whatever the level.
    int32_t clock_told = 0;
    // Moves to the next time control as the interface counts them (UCI
    // movestogo); 0 = counted from the moves-in level and the moves played.
    int32_t moves_to_go = 0;
    // The time per move an interface enforces (`st N`, UCI movetime), in
    // milliseconds; 0 when another level replaced it.
    int64_t move_time_limit_ms = 0;
    // The three numbers of the last `level` line.  A number the line does
    // not hold keeps its previous value, so "level 0 3" keeps the increment
    // of the line before.
    int32_t level_moves = 0;
    int64_t level_base_ms = 0;
    int64_t level_increment_ms = 0;
};
extern Levels levels;

// Own-clock value that means "no clock" (set by `sd` and analysis).
constexpr int32_t CLOCK_UNLIMITED = 1000000;
// The largest budget in seconds: its hundredths, and the search's
// budget x 20 tests, still fit in 32 bits however large an `st` or a typed
// number of seconds is.
constexpr int32_t MAX_TIME_BUDGET = 20000000;

// Work values of the last budget computation, for the end-of-move report.
struct BudgetTrace {
    int32_t before_opening;   // budget before the opening reduction
    int32_t after_opening;    // budget after the opening reduction
    int32_t after_adjust;     // after the adjust_time step, before 14/10
    int32_t after_scaling;    // after the 14/10 step
    double time_left;         // seconds
    int32_t moves_left;
    int32_t black_material;   // bm
    int32_t white_material;   // wm
    int32_t double_king;      // 2k
    int32_t start_material;   // sm
    int32_t material_moves;   // ml: material level x 1000 + moves_left
};
// Zero until the first budget computation.
extern BudgetTrace budget_trace;

// Every level kind and the budget become 0.
void clear_level();
// Protocol setters, each given the whole command line.  A number that
// cannot be read leaves its variable as it was.
void level_command(const char* line);
void st_command(const char* line);
void sd_command(const char* line);
void time_command(const char* line);
void otim_command(const char* line);
// The own clock as an interface tells it, in hundredths of a second.
void set_own_clock(int32_t hundredths);

// The budget in whole seconds from the level in force (before the
// adjust_time and 14/10 steps), recording the work values.
int32_t compute_budget();
// The work values of the budget's stages back to 0, before a move
// computation prepares its budget.
void clear_budget_stages();
// Called at the start of every move computation: counts the home pieces,
// sets search.time_budget from the level (may raise brute_force_depth to 48
// and set check_search_depth to 0) and the hard limit (under an interface's
// `st`, movetime or clock, less the move_overhead setting for the
// interface's own delay).  Does not start the clock.
void prepare_budget();
// After the end-of-move report: a clock level's budget goes back to 0.
void end_of_move_level();

// Time-up tests of the root search; `iteration` is the iteration depth.
// Before each root move; `first_move` when it is the iteration's first.
bool time_up_before_root_move(int32_t iteration, bool first_move);
// At a node checkpoint one ply below the root.
bool time_up_at_checkpoint(int32_t iteration);
// True once the hard wall-clock limit has passed (reads the clock).
bool hard_time_limit_reached();

// Program-start values of the clock's state: a fresh Levels and budget
// trace.  The search's level fields start with a fresh Search
// (reset_search_state), the count of home pieces with a fresh Game.
void reset_level_state();

}  // namespace korvane
