// korvane-dev eval "POSITION"
//
// Sets the tables up as the engine does at start (settings from korvane.ini
// in the working directory), loads POSITION, builds both attack maps as node
// entry does (the side that has just moved is scanned, then the side to move
// is generated), counts Black's home pieces as a move computation does and
// evaluates.  Prints one line per running total in the order the terms are
// added, its label and its contribution (for "mat" the material itself),
// then the final value after the caps alone on the last line.
#include "tools/korvane-dev/eval_command.h"
#include "tools/korvane-dev/position_check.h"

#include <cstdio>

#include "engine/board/board.h"
#include "engine/eval/eval.h"
#include "engine/io/output.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"
#include "engine/time/levels.h"

namespace korvane_dev {

using namespace korvane;

int eval_command(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvane-dev eval \"POSITION\"\n");
        return 2;
    }
    warn_about_position(argv[2]);
    prepare_tables_quietly();
    reset_castling_rights();
    set_position_text(argv[2]);
    load_position();
    build_node_maps();
    game.home_piece_count = count_home_pieces();
    const int32_t value = search.evaluate();
    for (int term = 0; term < EVAL_TERM_COUNT; ++term) {
        const int32_t previous = term == TERM_MATERIAL ? 0 : eval_total[term - 1];
        out("%s %d\n", eval_term_label[term], eval_total[term] - previous);
    }
    out("%d\n", value);
    return 0;
}

}  // namespace korvane_dev
