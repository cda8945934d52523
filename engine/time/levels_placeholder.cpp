// temporary: replaced when the real one lands.
#include "engine/console/pending.h"

namespace korvane {

int32_t seconds_per_move = 6;
int32_t game_in_minutes = 0;
int32_t fischer_base = 0;
int32_t fischer_increment = 0;
int32_t moves_in_moves = 0;
int32_t moves_in_minutes = 0;
int32_t mate_in_moves = 0;
int32_t time_budget = 0;

void clear_level() {
    time_budget = 0;
    game_in_minutes = 0;
    fischer_base = 0;
    fischer_increment = 0;
    mate_in_moves = 0;
    moves_in_moves = 0;
    moves_in_minutes = 0;
    seconds_per_move = 0;
}

}  // namespace korvane
