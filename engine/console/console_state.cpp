// The console's process-wide state: the suite-run counters and their
// start-up values.
#include <cstdarg>
#include <cstring>

#include "engine/console/console.h"
#include "engine/io/records.h"
#include "engine/search/diagnostics.h"

namespace korvane {

void (*console_compute_move)() = nullptr;

int32_t position_counter = 0;
int32_t solved_count = 0;
int32_t wrong_count = 0;
int32_t unsolved_count = 0;
double sumscore = 0;
int32_t typed_file_name = 0;
int32_t suite_running = 0;

int32_t console_input_ended = 0;

void reset_suite_counters() {
    std::memset(reference_text, '.', SUITE_POSITION_LIMIT);
    reference_text[SUITE_POSITION_LIMIT] = '\0';
    position_counter = 0;
    solved_count = 0;
    wrong_count = 0;
    unsolved_count = 0;
    sumscore = 0;
}

void reset_console_state() {
    reset_diagnostics();
    // A trace file left open by an earlier run is closed, so that no handle
    // outlives the reset.
    if (korvane_trc != nullptr) std::fclose(korvane_trc);
    korvane_trc = nullptr;
    trace_file_depth = 0;
    reset_suite_counters();
    typed_file_name = 0;
    suite_running = 0;
    console_input_ended = 0;
}

}  // namespace korvane
