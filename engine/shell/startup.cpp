// Start-up and shutdown of the engine, and the reset of every table to its
// program-start state.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/board/board.h"
#include "engine/board/keys.h"
#include "engine/board/random.h"
#include "engine/board/variant.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/console/console.h"
#include "engine/eval/eval.h"
#include "engine/io/clock.h"
#include "engine/io/input.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/search/hash.h"
#include "engine/search/hooks.h"
#include "engine/search/lines.h"
#include "engine/search/search.h"
#include "engine/shell/loop.h"
#include "engine/shell/resign.h"
#include "engine/shell/shell.h"
#include "engine/shell/thinking.h"
#include "engine/shell/uci_state.h"
#include "engine/time/levels.h"
#include "engine/time/timing.h"

namespace korvane {

namespace {

constexpr const char* CONFIGURATION_FILE = "korvane.ini";

void set_quiet_depth() {
    if (settings.quiet_experiment != 0) search.quiet_depth = settings.depth_quiet;
}

// The one transposition-table block.  Without it the engine cannot run the
// search it is built around, so start-up stops with a message.
void reserve_table_memory() {
    if (reserve_hash_table()) return;
    out("\ncannot allocate %lu bytes for hashtables - stopping.\n",
        static_cast<unsigned long>(HASH_BLOCK_BYTES));
    std::exit(2);
}

}  // namespace

// The configured piece values replace the compiled ones where they lie in
// 0..2000; the king keeps 6666.
void copy_configured_piece_values() {
    const int32_t configured[5] = {settings.pawn_piece_value, settings.knight_piece_value, settings.bishop_piece_value,
                                   settings.rook_piece_value, settings.queen_piece_value};
    for (int i = 0; i < 5; ++i)
        if (configured[i] >= 0 && configured[i] <= 2000) piece_value[PAWN + i] = configured[i];
}

void connect_layers() {
    connect_generator();
    search_hooks.stop_requested = input_stop_requested;
    search_hooks.time_up_before_root_move = time_up_before_root_move;
    search_hooks.time_up_at_checkpoint = time_up_at_checkpoint;
    search_hooks.hard_limit_reached = hard_time_limit_reached;
    search_hooks.new_best_root_move = report_new_best;
    console_compute_move = compute_move;
}

void ignore_interrupt(int signal_number) { std::signal(signal_number, ignore_interrupt); }

void start_up() {
    connect_layers();
    search.ply[0].null_move_request = NO_NULL_MOVE;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::signal(SIGINT, ignore_interrupt);
    read_configuration(CONFIGURATION_FILE);
    set_quiet_depth();
    reserve_table_memory();
    fill_key_tables();
    if (settings.use_hashtables > 0) hash_self_check();
    clear_hash_table();
    game.engine_side = WHITE;
    orthodox_setup();
    double_king_value = 2 * piece_value[KING];
    session.play_mode = PLAY_NORMAL;
    open_game_record();
    // The first game is a game of the configured variant, set up as `new`
    // sets up every later one.
    select_variant();
    new_game();
}

void prepare_tables_quietly() {
    // The reset already drew the key tables from seed 1 and filled the ray
    // steps, as start-up does; drawing the keys again would give other keys
    // than the engine's.
    reset_engine_state();
    output_capture_begin();
    read_configuration(CONFIGURATION_FILE);
    output_capture_end();
    set_quiet_depth();
    orthodox_setup();
    copy_configured_piece_values();
    output_capture_begin();
    select_variant();
    output_capture_end();
    double_king_value = 2 * piece_value[KING];
    reset_castling_rights();
    set_position_text(ORTHODOX_START);
    load_position();
}

void take_configured_piece_values() {
    copy_configured_piece_values();
    // The first game was set up with the compiled values; its material sums
    // are taken again with the values now in force, so that every move made
    // on it keeps board and sums in agreement.
    position.white_material[0] = 0;
    position.black_material[0] = 0;
    for (int square = SQUARE_A1; square <= SQUARE_H8; ++square) {
        int code = board[square];
        if (code >= PAWN)
            position.white_material[0] += piece_value[code];
        else if (code <= -PAWN)
            position.black_material[0] += piece_value[-code];
    }
}

void start_play() {
    take_configured_piece_values();
    command_loop();
}

int shut_down() {
    if (games_file_open) {
        new_game();
        close_game_record();
    }
    release_hash_table();
    return 1;
}

void reset_engine_state() {
    reset_settings();
    reset_piece_tables();
    reset_board_state();
    reset_search_state();
    reset_hash_state();
    reset_attack_templates();
    check = CheckState{};
    reset_eval_state();
    reset_level_state();
    reset_movegen_state();
    reset_record_state();
    session = Session{};
    reset_loop_state();
    reset_console_state();
    connect_layers();
    // The tables start-up fills before any game: keys from seed 1, ray steps.
    random_seed = 1;
    fill_key_tables();
    search.quiet_depth = 0;
    speed_factor = 0;
    speed_test_time = 0;
    reset_line_state();
    resign_count = 0;
    reset_uci_session();
}

}  // namespace korvane
