// Park-Miller minimal standard generator and the ray-step table.
#include <cstring>

#include "engine/shell/shell.h"

namespace korvane {

int32_t random_seed = 1;
int8_t ray_step[78];

int32_t next_random() {
    int32_t s = random_seed;
    // Schrage's method: 2147483647 = 16807 * 127773 + 2836, so neither product overflows 32 bits.
    // Seed 1 gives 16807; seed 0 would give 0 forever.
    int32_t t = 16807 * (s % 127773) - 2836 * (s / 127773);
    if (t < 0) t += 2147483647;
    random_seed = t;
    return t;
}

void fill_ray_step() {
    std::memset(ray_step, 0, sizeof ray_step);
    for (int d = 1; d <= 7; ++d) {
        ray_step[d] = 1;
        ray_step[9 * d] = 9;
        ray_step[10 * d] = 10;
        // The largest index written is 11 * 7 = 77, hence 78 entries.
        ray_step[11 * d] = 11;
    }
}

}  // namespace korvane
