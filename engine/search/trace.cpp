// The search trace korvane.trc.
#include <cstdarg>

#include "engine/search/diagnostics.h"

namespace korvane {

void trace_printf(const char* format, ...) {
    if (korvane_trc == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(korvane_trc, format, args);
    va_end(args);
}

}  // namespace korvane
