// Clock and the machine speed test.
#pragma once

#include <cstdint>

#include "engine/io/clock.h"

namespace korvane {

// Both sides' material without kings at the start of a game (a constant the
// new-game procedure sets; the phase of the evaluation divides by a tenth).
extern int32_t start_material;

extern int32_t speed_factor;    // nodes per 1/500 s of test; 0 = not measured
extern double speed_test_time;  // seconds the test took

// Times 112,000 loads of position_text once per run and sets the factor.
void machine_speed_test();
// Prints the stored time and factor; repairs a failed measurement.
void speed_report();
// Turns a measured duration (seconds) into time and factor as the test does.
void set_speed_from_duration(double seconds);

}  // namespace korvane
