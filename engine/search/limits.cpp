/*
 * Times one move computation; start_search_clock must run first, because later readings are
 * differences from search_start.
 */
#include "engine/search/limits.h"

#include <cstdio>

#include "engine/io/clock.h"
#include "engine/io/output.h"
#include "engine/search/search.h"

namespace korvane {

void Search::start_search_clock() {
    search_start = read_clock();
    clock_now = search_start;
    clock_elapsed = 0;
    iteration_one_percent = 0;
}

double Search::read_search_clock() {
    clock_now = read_clock();
    clock_elapsed = clock_now - search_start;
    return clock_now;
}

int32_t Search::budget_used_percent() {
    read_search_clock();
    // Hundredths divided by seconds give percent directly; the added 1 keeps a zero budget from
    // dividing by zero. 500 hundredths at budget 9 give 50.
    return static_cast<int32_t>(clock_elapsed / (time_budget + 1));
}

void Search::elapsed_text() {
    read_search_clock();
    std::snprintf(text_buffer, TEXT_BUFFER_SIZE, "\n%8.2f sec.   ", clock_elapsed / 100);
}

}  // namespace korvane
