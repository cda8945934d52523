// Clock and the machine speed test.
#pragma once

#include <cstdint>

#include "engine/io/clock.h"

namespace korvane {

// Times 112,000 loads of position_text once per run and sets the factor.
void machine_speed_test();
// Prints the stored time and factor; repairs a failed measurement.
void speed_report();
// Turns a measured duration (seconds) into time and factor as the test does.
void set_speed_from_duration(double seconds);

}  // namespace korvane
