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

// Level settings (0 or below = that kind is not in force); the mate-in
// level, which the search reads, is mate_in_moves (engine/search/limits.h).
extern int32_t seconds_per_move;   // "x seconds pr. move"; 6 at program start
extern int32_t game_in_minutes;    // sudden death: the whole game in x minutes
extern int32_t fischer_base;       // increment clock: base time in minutes
extern int32_t fischer_increment;  // increment clock: seconds added per move
extern int32_t moves_in_moves;     // "y moves in x minutes": y
extern int32_t moves_in_minutes;   // "y moves in x minutes": x (shown only)
extern int32_t max_time;           // own clock in hundredths, as the interface told it

extern int32_t st_seconds;         // N of the last `st N`; 0 when another level replaced it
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

// The budget in whole seconds from the level in force (before the
// adjust_time and 14/10 steps), recording the work values.
int32_t compute_budget();
// The work values of the budget's stages back to 0, before a move
// computation prepares its budget.
void clear_budget_stages();
// Called at the start of every move computation: counts the home pieces,
// sets search.time_budget from the level (may raise brute_force_depth to 48 and
// set check_search_depth to 0) and the hard limit.  Does not start the clock.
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

// Program-start values of the level state.
void reset_level_state();

}  // namespace korvane
