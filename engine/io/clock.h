// The runtime clock (hundredths of a second since the process started) and
// the speed of the machine it runs on.
#pragma once

#include <cstdint>

namespace korvane {

double read_clock();

// The machine's speed, as the speed test at the first new game measured it.
extern int32_t speed_factor;    // nodes per 1/500 s of test; 0 = not measured
extern double speed_test_time;  // seconds the test took

}  // namespace korvane
