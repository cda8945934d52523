// korvane-dev bench [DEPTH]
//
// Fixed-depth move computations over a built-in list of positions (opening,
// middlegame, endgame, mates, and every variant), with the built-in settings
// (korvane.ini is not read, so that the count is the same everywhere), the
// table cleared and the random generator reseeded before each position.  One
// line per position; then "Nodes searched: N", the bench signature, and
// "Nodes/second: M".
#include <cstdio>

#include "engine/search/search.h"
#include "engine/shell/bench_positions.h"
#include "tools/korvane-dev/search_command.h"

namespace korvane_dev {

using namespace korvane;

int bench_command(int argc, char** argv) {
    int depth = DEFAULT_BENCH_DEPTH;
    if (argc > 3) {
        std::fprintf(stderr, "usage: korvane-dev bench [DEPTH]\n");
        return 2;
    }
    if (argc == 3 && !read_bench_depth(argv[2], depth)) {
        std::fprintf(stderr, "korvane-dev: DEPTH must be a number from 1 to %d\n", MAX_SEARCH_PLY);
        return 2;
    }
    run_bench(depth);
    return 0;
}

}  // namespace korvane_dev
