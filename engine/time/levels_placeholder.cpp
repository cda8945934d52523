// temporary: replaced when the real one lands.
#include <cstdio>

#include "engine/shell/loop_imports_placeholder.h"

namespace korvane {

// Holds the level settings and the own clock as plain globals, which the st and time lines fill in
// and clear_level zeroes.
int32_t seconds_per_move = 6, game_in_minutes = 0, fischer_base = 0, fischer_increment = 0,
        moves_in_moves = 0, moves_in_minutes = 0, mate_in_moves = 0, max_time = 0, time_budget = 0;

void clear_level() {
    // max_time is left out, so the clock last told outlives a change of level.
    time_budget = game_in_minutes = fischer_base = fischer_increment = 0;
    mate_in_moves = moves_in_moves = moves_in_minutes = seconds_per_move = 0;
}
void level_command(const char*) {}
void st_command(const char* line) {
    // Must come before the scan, since it zeroes seconds_per_move: "st 5" then leaves 5 there and
    // in time_budget, an unreadable number leaves both 0.
    clear_level();
    if (std::sscanf(line, "st %d", &seconds_per_move) == 1) time_budget = seconds_per_move;
}
void sd_command(const char*) { clear_level(); }
// When no number can be read, max_time keeps its previous value.
void time_command(const char* line) { std::sscanf(line, "time %d", &max_time); }
void otim_command(const char*) {}

}  // namespace korvane
