#include "engine/search/limits.h"

#include <cstdio>

#include "engine/io/clock.h"
#include "engine/io/output.h"
#include "engine/search/search.h"

namespace korvane {

void start_search_clock() {
    search.search_start = read_clock();
    search.clock_now = search.search_start;
    search.clock_elapsed = 0;
    search.iteration_one_percent = 0;
}

double read_search_clock() {
    search.clock_now = read_clock();
    search.clock_elapsed = search.clock_now - search.search_start;
    return search.clock_now;
}

int32_t budget_used_percent() {
    read_search_clock();
    return static_cast<int32_t>(search.clock_elapsed / (search.time_budget + 1));
}

void elapsed_text() {
    read_search_clock();
    std::snprintf(text_buffer, TEXT_BUFFER_SIZE, "\n%8.2f sec.   ", search.clock_elapsed / 100);
}

}  // namespace korvane
