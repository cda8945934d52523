// The console's process-wide state: the suite-run counters and their
// start-up values.
#include <cstdarg>
#include <cstring>

#include "engine/console/console.h"
#include "engine/io/records.h"
#include "engine/search/diagnostics.h"

namespace korvane {

void (*console_compute_move)() = nullptr;

SuiteRun suite_run;

int32_t console_input_ended = 0;

void reset_suite_counters() {
    std::memset(reference_text, '.', SUITE_POSITION_LIMIT);
    reference_text[SUITE_POSITION_LIMIT] = '\0';
    SuiteRun fresh;
    fresh.typed_file_name = suite_run.typed_file_name;
    fresh.running = suite_run.running;
    suite_run = fresh;
}

void reset_console_state() {
    reset_diagnostics();
    // A trace file left open by an earlier run is closed, so that no handle
    // outlives the reset.
    if (korvane_trc != nullptr) std::fclose(korvane_trc);
    korvane_trc = nullptr;
    trace_file_depth = 0;
    reset_suite_counters();
    suite_run = SuiteRun{};
    console_input_ended = 0;
}

}  // namespace korvane
