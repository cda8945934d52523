// korvane-dev bench [DEPTH]
//
// Fixed-depth move computations over a built-in list of positions (opening,
// middlegame, endgame, mates, and every variant), with the built-in settings
// (korvane.ini is not read, so that the count is the same everywhere), the
// table cleared and the random generator reseeded before each position.  One
// line per position; then "Nodes searched: N", the bench signature, and
// "Nodes/second: M".
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/board/board.h"
#include "engine/board/notation.h"
#include "engine/config/settings.h"
#include "engine/io/output.h"
#include "engine/rules/pieces.h"
#include "engine/shell/bench_positions.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"
#include "engine/time/levels.h"
#include "tools/korvane-dev/search_command.h"

namespace korvane_dev {

using namespace korvane;

namespace {

constexpr int DEFAULT_BENCH_DEPTH = 3;

}  // namespace

int bench_command(int argc, char** argv) {
    int depth = DEFAULT_BENCH_DEPTH;
    if (argc > 3) {
        std::fprintf(stderr, "usage: korvane-dev bench [DEPTH]\n");
        return 2;
    }
    if (argc == 3) {
        char* end = nullptr;
        long v = std::strtol(argv[2], &end, 10);
        if (end == argv[2] || *end != '\0' || v < 1 || v > MAX_SEARCH_PLY) {
            std::fprintf(stderr, "korvane-dev: DEPTH must be a number from 1 to %d\n", MAX_SEARCH_PLY);
            return 2;
        }
        depth = static_cast<int>(v);
    }
    double total = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < bench_position_count(); ++i) {
        BenchResult r = run_bench_position(i, depth);
        total += r.nodes;
        out("%2d %-14s %-6s %6d %10.0f\n", i + 1, bench_position(i).label, r.move, r.value, r.nodes);
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    out("Nodes searched: %.0f\n", total);
    out("Nodes/second: %.0f\n", seconds.count() > 0 ? total / seconds.count() : 0.0);
    return 0;
}

}  // namespace korvane_dev
