/*
 * Measures run time on a steady clock, so changes to the system time cannot shift it.
 */
#include "engine/io/clock.h"

#include <chrono>

namespace korvane {

int32_t speed_factor = 0;
double speed_test_time = 0;

namespace {
const auto process_start = std::chrono::steady_clock::now();
}  // namespace

double read_clock() {
    auto elapsed = std::chrono::steady_clock::now() - process_start;
    long long milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    // Integer division drops the remainder: 1239 ms gives 123.0.
    return static_cast<double>(milliseconds / 10);
}

}  // namespace korvane
