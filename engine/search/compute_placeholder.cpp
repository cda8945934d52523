// temporary: replaced when the real one lands.
#include "engine/console/pending.h"

namespace korvane {

int32_t stop_flag = 0;
double session_node_total = 0;
double move_time_count = 0;
double move_time_total = 0;
double move_time_longest = 0;

void compute_move() {}

}  // namespace korvane
