#include "engine/search/limits.h"

#include <cstdio>

#include "engine/io/clock.h"
#include "engine/io/output.h"

namespace korvane {

int32_t time_budget = 0;
double hard_time_limit = NO_HARD_LIMIT;
int32_t mate_in_moves = 0;

double search_start = 0;
double clock_now = 0;
double clock_elapsed = 0;
int32_t iteration_one_percent = 0;

void start_search_clock() {
    search_start = read_clock();
    clock_now = search_start;
    clock_elapsed = 0;
    iteration_one_percent = 0;
}

double read_search_clock() {
    clock_now = read_clock();
    clock_elapsed = clock_now - search_start;
    return clock_now;
}

int32_t budget_used_percent() {
    read_search_clock();
    return static_cast<int32_t>(clock_elapsed / (time_budget + 1));
}

void elapsed_text() {
    read_search_clock();
    std::snprintf(text_buffer, TEXT_BUFFER_SIZE, "\n%8.2f sec.   ", clock_elapsed / 100);
}

}  // namespace korvane
