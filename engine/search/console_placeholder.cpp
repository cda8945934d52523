// temporary: replaced when the real one lands (the console menus and the
// test-suite runner own these settings).
#include <cstdarg>

#include "engine/search/diagnostics.h"

namespace korvane {

int32_t trace_file_depth = 0;
FILE* korvane_trc = nullptr;
int32_t screen_trace_depth = 0;
int32_t screen_info = 0;
int32_t print_prevalues = 0;
int32_t print_hash_io = 0;
int32_t solution_found = 0;
char reference_text[256] = "";

void verdict() {}

}  // namespace korvane
