/*
 * Defines the diagnostic switches shared as globals, with one call that sets the numeric ones back
 * to zero.
 */
#include "engine/search/diagnostics.h"

namespace korvane {

int32_t screen_trace_depth = 0;
int32_t screen_info = 0;
int32_t print_prevalues = 0;
int32_t print_hash_io = 0;
int32_t solution_found = 0;
char reference_text[256] = "..................................................";
int32_t exit_on_right = 0;

// The text in reference_text is kept across a reset.
void reset_diagnostics() {
    screen_trace_depth = 0;
    screen_info = 0;
    print_hash_io = 0;
    print_prevalues = 0;
    exit_on_right = 0;
    solution_found = 0;
}

}  // namespace korvane
