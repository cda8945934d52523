// The new-game procedure: the last game's end is reported, the table
// cleared, the start position of the variant loaded, the machine timed once,
// the random generator reseeded and the game record given its separator.
#include <cstdio>

#include "engine/board/board.h"
#include "engine/board/random.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/io/clock.h"
#include "engine/io/happens.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/rules/pieces.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"
#include "engine/time/timing.h"

namespace korvane {

namespace {

void report_last_game() {
    int32_t value = search.ply[0].value;
    if (game.engine_side == BLACK) value = -value;
    if (value >= -29999 && value <= 29999)
        out("\n\nReady for a new game now...\n\n");
    else if (game.halfmoves_played > 0)
        out("\ncomputer mates\n");
}

void write_record_separator() {
    if (!games_file_open) return;
    std::fprintf(games_file, "\n");
    if (protocol.self_play_limit == 160)
        std::fprintf(games_file, "\ntime: white:%6.2f black:%6.2f %s", game.white_time_used, game.black_time_used,
                     happens);
    std::fprintf(games_file, "\n\n[Event \"x\"]\n");
}

}  // namespace

void new_game() {
    if (!session.analyze_mode) report_last_game();
    clear_hash_table();
    if (protocol.position_set) {
        protocol.position_set = 0;
    } else if (!session.analyze_mode) {
        reset_castling_rights();
        set_position_text(start_position_of_variant());
        load_position();
    }
    out("\n");
    machine_speed_test();
    random_seed = static_cast<int32_t>(100 * speed_test_time);
    game.start_material = START_MATERIAL;
    write_record_separator();
    game.white_time_used = 0;
    game.black_time_used = 0;
}

}  // namespace korvane
