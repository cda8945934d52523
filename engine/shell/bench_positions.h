// The fixed positions of the search benchmark, and one fixed-depth move
// computation on one of them from a cleanly reset engine (built-in settings,
// fresh table, random generator reseeded), so that node counts are the same
// on every run and every machine.
#pragma once

#include <cstdint>

namespace korvane {

struct BenchPosition {
    const char* label;
    int32_t* variant_flag;  // the variant's setting, nullptr for orthodox chess
    const char* position;
};

struct BenchResult {
    char move[8];  // coordinates, "none" when no move
    int32_t value;  // root value, white's point of view
    double nodes;
};

int bench_position_count();
const BenchPosition& bench_position(int index);
// Resets the engine, sets up the position (and its variant) and runs one
// computation to `depth` with the search output swallowed.
BenchResult run_bench_position(int index, int depth);
// The same for any position string of orthodox chess.
BenchResult run_fixed_depth_search(const char* position, int depth);

// The whole bench, as `korvane bench` and `korvane-dev bench` run it: one
// line per position, then "Nodes searched: N" (the bench signature) and
// "Nodes/second: M" as its last two lines.
constexpr int DEFAULT_BENCH_DEPTH = 3;
void run_bench(int depth);
// The DEPTH argument of the bench: a number from 1 to the deepest ply.
bool read_bench_depth(const char* text, int& depth);

}  // namespace korvane
