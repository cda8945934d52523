// temporary: replaced when the real one lands.
// Stands in for the move computation until the search exists: it only builds
// the root list of legal moves (as the real one does at minimum strength for
// the command loop) and chooses no move.
#include "engine/board/board.h"
#include "engine/rules/movegen.h"
#include "engine/rules/perft.h"
#include "engine/search/makemove.h"
#include "engine/search/search.h"
#include "engine/shell/loop_imports_placeholder.h"
#include "engine/search/stack.h"

namespace korvane {

int32_t list_only = 0;

namespace {
int kept_count = 0;
void keep_move(int from, int to, uint64_t) {
    move_from[0][kept_count] = static_cast<int8_t>(from);
    move_to[0][kept_count] = static_cast<int8_t>(to);
    ++kept_count;
}
}  // namespace

void compute_move() {
    reset_root();
    kept_count = 0;
    perft_divide(1, keep_move);
    move_from[0][kept_count] = LIST_END;
    move_count[0] = static_cast<int16_t>(kept_count);
    best_from[0] = LIST_END;
    best_to[0] = LIST_END;
}

int enter_node(int from, int to, int) {
    play_move(from, to);
    return 0;
}

void leave_node() {}

}  // namespace korvane
