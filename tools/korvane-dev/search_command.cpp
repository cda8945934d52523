// korvane-dev search [-d DEPTH | -t SECONDS] "POSITION"
//
// One move computation on POSITION, with the tables set up as at the
// engine's start (settings from korvane.ini in the working directory): with
// -d a fixed brute-force depth and no time limit, with -t the level
// "st SECONDS"; without either, the configured depth.  The thinking lines
// and the end-of-move report are printed as at the console; the last line
// is the chosen move in coordinates ("none" when there is none), the root
// value from white's point of view and the node count.
#include "tools/korvane-dev/search_command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/board/board.h"
#include "engine/board/notation.h"
#include "engine/config/settings.h"
#include "engine/io/output.h"
#include "engine/rules/attacks.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"
#include "engine/time/levels.h"
#include "engine/time/timing.h"
#include "tools/korvane-dev/search_setup.h"

namespace korvane_dev {

using namespace korvane;

namespace {

int usage() {
    std::fprintf(stderr, "usage: korvane-dev search [-d DEPTH | -t SECONDS] \"POSITION\"\n");
    return 2;
}

bool read_number(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
}

// The position's kings: a missing king, or one the side to move could take.
bool root_is_broken_position() {
    const bool kings = position.white_king_square != 0 && position.black_king_square != 0 &&
                       board[position.white_king_square] == KING && board[position.black_king_square] == -KING;
    return !kings;
}

}  // namespace

int search_command(int argc, char** argv) {
    int depth = -1, seconds = -1;
    int next = 2;
    if (argc == 5 && std::strcmp(argv[2], "-d") == 0) {
        if (!read_number(argv[3], 1, MAX_SEARCH_PLY, depth)) return usage();
        next = 4;
    } else if (argc == 5 && std::strcmp(argv[2], "-t") == 0) {
        if (!read_number(argv[3], 1, 3600, seconds)) return usage();
        next = 4;
    } else if (argc != 3) {
        return usage();
    }
    set_up_search_tables(seconds > 0);
    load_search_position(argv[next]);
    if (seconds > 0) {
        char line[32];
        std::snprintf(line, sizeof line, "st %d", seconds);
        st_command(line);
    } else {
        clear_level();
        if (depth > 0) settings.brute_force_depth = static_cast<int8_t>(depth);
    }
    const bool broken = root_is_broken_position();
    compute_move();
    if (broken || king_capture_flag_at_root())
        out("\nno search: a king is missing or can be taken in this position\n");
    print_result_line();
    return 0;
}

}  // namespace korvane_dev
