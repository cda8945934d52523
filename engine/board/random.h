// The random generator: Park-Miller minimal standard.  It fills the key
// tables at start-up (seed 1), gives each root move its random term, and is
// reseeded by every new game and every committed move.
#pragma once

#include <cstdint>

namespace korvane {

extern int32_t random_seed;
int32_t next_random();

}  // namespace korvane
