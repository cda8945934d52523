// Park-Miller minimal standard generator.
#include "engine/board/random.h"

namespace korvane {

int32_t random_seed = 1;

int32_t next_random() {
    int32_t s = random_seed;
    int32_t t = 16807 * (s % 127773) - 2836 * (s / 127773);
    if (t < 0) t += 2147483647;
    random_seed = t;
    return t;
}

}  // namespace korvane
