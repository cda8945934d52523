/*
 * Prepares the engine's global state for a move computation and reads the outcome back from it.
 * Tables are set up first, then the position is loaded; the result line takes its move and value
 * from ply 0 of the search.
 */
#include "tools/korvane-dev/search_setup.h"

#include "engine/board/board.h"
#include "engine/board/notation.h"
#include "engine/config/settings.h"
#include "engine/io/output.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"
#include "engine/time/timing.h"

namespace korvane_dev {

using namespace korvane;

void set_up_search_tables(bool measure_speed) {
    prepare_tables_quietly();
    output_capture_begin();
    reserve_hash_table();
    const int32_t configured = settings.use_hashtables;
    if (settings.use_hashtables <= 0) settings.use_hashtables = 1;  // the clear needs it; the setting comes back
    clear_hash_table();
    settings.use_hashtables = configured;
    // Runs with the configured hash setting back in place, and inside the capture so its output
    // stays off the console.
    if (measure_speed) machine_speed_test();
    output_capture_end();
}

void load_search_position(const char* text) {
    reset_castling_rights();
    set_position_text(text);
    load_position();
    // Must follow the load, which sets the side to move.
    game.engine_side = position.side_to_move;
}

bool king_capture_flag_at_root() {
    reset_root();
    search.prepare_root_list();
    const bool flag = check.king_capture_flag != 0;
    // Cleared so that the finding does not carry over into later code.
    check.king_capture_flag = 0;
    return flag;
}

void print_result_line() {
    char text[8] = "none";
    // An origin off the board leaves the text at "none".
    if (is_board_square(search.ply[0].best_from)) move_text(search.ply[0].best_from, search.ply[0].best_to, position.side_to_move, text);
    out("\n%s %d %.0f\n", text, search.ply[0].value, search.node_count);
}

}  // namespace korvane_dev
