// korvane-dev: developer commands on the engine's own tables.
//
//   korvane-dev perft [--qn] [--scan] DEPTH "POSITION"
//   korvane-dev divide [--qn] [--scan] DEPTH "POSITION"
//   korvane-dev eval "POSITION"           (eval_command.cpp)
//   korvane-dev search [-d DEPTH | -t SECONDS] "POSITION"   (search_command.cpp)
//   korvane-dev bench [DEPTH]             (bench_command.cpp)
//
// The tables are set up as at the engine's start, silently, from korvane.ini
// in the working directory when there is one, and the variant set-up of a new
// game is applied; POSITION is a position string as the engine loads it.  All
// four promotion pieces are counted, or with --qn only queen and knight (as
// the engine searches by default).  Every move is judged by the engine's own
// test, a scan of the reply side after the move, except at the last ply under
// orthodox rules, where the moves are judged from bitboards of the men;
// --scan judges those by the scan as well.  The
// count is the last line of standard output; the time taken goes to standard
// error, and so do warnings about parts of POSITION that the loader ignores
// (position_check.cpp).
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/board/board.h"
#include "engine/board/notation.h"
#include "engine/io/output.h"
#include "engine/rules/movegen.h"
#include "engine/rules/perft.h"
#include "engine/rules/pieces.h"
#include "engine/shell/shell.h"
#include "tools/korvane-dev/eval_command.h"
#include "tools/korvane-dev/position_check.h"
#include "tools/korvane-dev/search_command.h"

namespace {

using namespace korvane;

int usage() {
    std::fprintf(stderr,
                 "usage: korvane-dev perft [--qn] [--scan] DEPTH \"POSITION\"\n"
                 "       korvane-dev divide [--qn] [--scan] DEPTH \"POSITION\"\n"
                 "       korvane-dev eval \"POSITION\"\n"
                 "       korvane-dev search [-d DEPTH | -t SECONDS] \"POSITION\"\n"
                 "       korvane-dev bench [DEPTH]\n");
    return 2;
}

void report_root_move(int from, int to, uint64_t count) {
    char text[8];
    move_text(from, to, position.side_to_move, text);
    out("%s %" PRIu64 "\n", text, count);
}

void set_up_position(const char* position, bool all_promotions) {
    korvane_dev::warn_about_position(position);
    prepare_tables_quietly();
    // The loader keeps only rights whose king and rook stand at home, so
    // the position starts from all the rights the variant grants.
    reset_castling_rights();
    set_position_text(position);
    load_position();
    underpromotion_rule = all_promotions ? UNDERPROMOTION_ALWAYS : UNDERPROMOTION_NEVER;
}

bool read_depth(const char* text, int& depth) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > PERFT_DEPTH_LIMIT) return false;
    depth = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    if (std::strcmp(argv[1], "eval") == 0) return korvane_dev::eval_command(argc, argv);
    if (std::strcmp(argv[1], "search") == 0) return korvane_dev::search_command(argc, argv);
    if (std::strcmp(argv[1], "bench") == 0) return korvane_dev::bench_command(argc, argv);
    bool divide = std::strcmp(argv[1], "divide") == 0;
    if (!divide && std::strcmp(argv[1], "perft") != 0) return usage();
    int next = 2;
    bool all_promotions = true;
    bool scan = false;
    for (; next < argc && argv[next][0] == '-' && argv[next][1] == '-'; ++next) {
        if (std::strcmp(argv[next], "--qn") == 0)
            all_promotions = false;
        else if (std::strcmp(argv[next], "--scan") == 0)
            scan = true;
        else
            return usage();
    }
    if (argc - next != 2) return usage();
    int depth = 0;
    if (!read_depth(argv[next], depth)) {
        std::fprintf(stderr, "korvane-dev: DEPTH must be a number from 0 to %d\n", PERFT_DEPTH_LIMIT);
        return 2;
    }
    set_up_position(argv[next + 1], all_promotions);
    perft_leaf_test = scan ? LEAF_SCAN_ALWAYS : LEAF_BY_SETS;

    auto start = std::chrono::steady_clock::now();
    uint64_t count = divide && depth > 0 ? perft_divide(depth, report_root_move) : perft(depth);
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    out("%" PRIu64 "\n", count);
    std::fprintf(stderr, "%.3f s, %.0f leaves per second\n", seconds.count(),
                 seconds.count() > 0 ? static_cast<double>(count) / seconds.count() : 0.0);
    return 0;
}
