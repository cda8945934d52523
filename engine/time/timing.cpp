// The clock and the machine speed test.
#include "engine/time/timing.h"

#include "engine/board/board.h"
#include "engine/io/clock.h"
#include "engine/io/output.h"

namespace korvane {

namespace {
constexpr int SPEED_TEST_LOADS = 112000;
}  // namespace

void set_speed_from_duration(double seconds) {
    // Zero would divide by zero below; the 0.01 put in its place gives a factor of 50000.
    if (seconds == 0) seconds = 0.01;
    speed_test_time = seconds;
    // The cast drops the fraction: 0.3 seconds gives 1666.
    speed_factor = static_cast<int32_t>(500 / seconds);
}

void speed_report() {
    out("\nPC-timetest:%5.2f ", speed_test_time);
    out("\nPC-speedfactor: %d ", speed_factor);
    if (speed_test_time <= 0) {
        speed_factor = 500;
        out("\n\n\n\nPC-timetest failed - leave Korvane and restart.\n");
    }
}

void machine_speed_test() {
    // A positive factor already set skips the measurement and the report.
    if (speed_factor > 0) return;
    out("running PC-speedtest...");
    double t0 = read_clock();
    for (int i = 0; i < SPEED_TEST_LOADS; ++i) load_position();
    double t1 = read_clock();
    // A clock difference of 50 becomes 0.5, hence a factor of 1000.
    set_speed_from_duration((t1 - t0) / 100);
    speed_report();
}

}  // namespace korvane
