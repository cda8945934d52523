// Positions in the command loop: the root move list, setboard with its check
// that a position can arise in a game, the analysis run, and the protocol
// trace file.
#include <cstdio>
#include <cstring>

#include "engine/board/board.h"
#include "engine/board/men_sets.h"
#include "engine/config/experiments.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/console/console.h"
#include "engine/io/input.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/search/diagnostics.h"
#include "engine/search/hash.h"
#include "engine/search/limits.h"
#include "engine/search/lines.h"
#include "engine/search/search.h"
#include "engine/shell/loop.h"
#include "engine/shell/shell.h"
#include "engine/shell/thinking.h"
#include "engine/time/levels.h"

namespace korvane {

namespace {

// Fields of a setboard line that are kept: board, side, castling, en
// passant, the two counters and a few more (only board and side are used).
constexpr int SETBOARD_FIELDS = 10;

constexpr const char* ILLEGAL_POSITION_ANSWER = "tellusererror Illegal position\n";
constexpr const char* ILLEGAL_POSITION_CONSOLE = "\nIllegal position - the game position stays as it was\n";

// Analysis: the deepest iteration and the selective depth it searches with.
constexpr int8_t ANALYSIS_DEPTH = 48;
constexpr int32_t ANALYSIS_SELECTIVE_DEPTH = 6;
constexpr int32_t ANALYSIS_TRACE_DEPTH = -30000;

// The game position (ply 0) as setboard found it, kept while a new one is
// tried so that a refused position leaves the game as it was.
struct GamePosition {
    Mailbox board_cells;
    PieceList lists[PIECE_LIST_COUNT];
    int8_t white_king, black_king, side, engine, solution_from_square, solution_to_square;
    char solution;
    int32_t white_sum, black_sum, history_count, halfmoves;
    PlyState state;
    uint32_t history_a[HISTORY_SIZE], history_b[HISTORY_SIZE];
    uint32_t key_a, key_b;
    char last_text[POSITION_TEXT_SIZE];
    double started;
};
GamePosition kept_position;

void keep_game_position(GamePosition& p) {
    p.board_cells = position.mailbox;
    std::memcpy(p.lists, position.piece_list, sizeof p.lists);
    p.white_king = position.white_king_square;
    p.black_king = position.black_king_square;
    p.side = position.side_to_move;
    p.engine = game.engine_side;
    p.solution_from_square = game.solution_from;
    p.solution_to_square = game.solution_to;
    p.solution = game.solution_mark;
    p.white_sum = position.white_material[0];
    p.black_sum = position.black_material[0];
    p.history_count = game.history_last;
    p.halfmoves = game.halfmoves_played;
    p.state = position.ply_state[0];
    std::memcpy(p.history_a, game.history_key_a, sizeof p.history_a);
    std::memcpy(p.history_b, game.history_key_b, sizeof p.history_b);
    p.key_a = position.current_key_a;
    p.key_b = position.current_key_b;
    std::memcpy(p.last_text, position.last_position_text, sizeof p.last_text);
    p.started = game.move_start;
}

void restore_game_position(const GamePosition& p) {
    position.mailbox = p.board_cells;
    refresh_men_sets();
    std::memcpy(position.piece_list, p.lists, sizeof p.lists);
    position.white_king_square = p.white_king;
    position.black_king_square = p.black_king;
    position.side_to_move = p.side;
    game.engine_side = p.engine;
    game.solution_from = p.solution_from_square;
    game.solution_to = p.solution_to_square;
    game.solution_mark = p.solution;
    position.white_material[0] = p.white_sum;
    position.black_material[0] = p.black_sum;
    game.history_last = p.history_count;
    game.halfmoves_played = p.halfmoves;
    position.ply_state[0] = p.state;
    std::memcpy(game.history_key_a, p.history_a, sizeof p.history_a);
    std::memcpy(game.history_key_b, p.history_b, sizeof p.history_b);
    position.current_key_a = p.key_a;
    position.current_key_b = p.key_b;
    std::memcpy(position.last_position_text, p.last_text, sizeof p.last_text);
    game.move_start = p.started;
    reset_root();
}

// The fields after the word, joined with single spaces into position_text.
void join_setboard_fields() {
    char field[SETBOARD_FIELDS][LINE_LIMIT];
    int found = std::sscanf(command_line, "setboard %255s %255s %255s %255s %255s %255s %255s %255s %255s %255s",
                            field[0], field[1], field[2], field[3], field[4], field[5], field[6],
                            field[7], field[8], field[9]);
    position.position_text[0] = '\0';
    for (int i = 0; i < found; ++i) {
        if (i > 0) std::strncat(position.position_text, " ", POSITION_TEXT_SIZE - 1 - std::strlen(position.position_text));
        std::strncat(position.position_text, field[i], POSITION_TEXT_SIZE - 1 - std::strlen(position.position_text));
    }
}

// A pawn of the side to move that attacks the enemy king: the generator's
// king-capture test does not see it when the capture would be a promotion
// (a pawn on its seventh rank), so the test is made here as well.
bool pawn_attacks_enemy_king() {
    if (position.side_to_move == WHITE) {
        int king = position.black_king_square;
        return board[king - 9] == PAWN || board[king - 11] == PAWN;
    }
    int king = position.white_king_square;
    return board[king + 9] == -PAWN || board[king + 11] == -PAWN;
}

void report_refused_position() {
    if (session.xboard_mode) {
        out_line_start();
        out("%s", ILLEGAL_POSITION_ANSWER);
    } else {
        out("%s", ILLEGAL_POSITION_CONSOLE);
    }
}

}  // namespace

bool position_can_be_played() { return position_is_playable() && !pawn_attacks_enemy_king(); }

Flow set_board_from_line() {
    keep_game_position(kept_position);
    join_setboard_fields();
    load_position();
    // A position that cannot arise in a game (a king missing or doubled, a
    // pawn on its first or last rank, a king that could be taken at once)
    // would mislead the search and the evaluation: it is never played.
    if (!position_can_be_played()) {
        restore_game_position(kept_position);
        protocol.position_refused = 1;
        report_refused_position();
        return Flow::TOP;
    }
    protocol.position_refused = 0;
    protocol.position_set = 1;
    new_game();
    game.engine_side = static_cast<int8_t>(-game.engine_side);
    return Flow::TOP;
}

void refresh_root_moves() {
    const int8_t depth = settings.brute_force_depth;
    const int32_t selective = search.selective_depth, check = settings.check_search_depth,
                  mate = settings.mate_search_depth, info = screen_info, iterative = settings.iterativ_search,
                  hashing = settings.use_hashtables;
    const Levels level = levels;
    const int32_t mate_in = search.mate_in_moves, budget = search.time_budget, depth_cap = search.search_depth_cap;
    const double hard_limit = search.hard_time_limit;
    settings.brute_force_depth = 1;
    search.selective_depth = 1;
    settings.check_search_depth = settings.mate_search_depth = screen_info = settings.iterativ_search =
        settings.use_hashtables = 0;
    clear_level();
    levels.max_time = 0;
    search.search_depth_cap = 0;
    search.hard_time_limit = NO_HARD_LIMIT;
    game.engine_side = static_cast<int8_t>(-game.engine_side);
    compute_move();
    game.engine_side = static_cast<int8_t>(-game.engine_side);
    settings.brute_force_depth = depth;
    search.selective_depth = selective;
    settings.check_search_depth = check;
    settings.mate_search_depth = mate;
    screen_info = info;
    settings.iterativ_search = iterative;
    settings.use_hashtables = hashing;
    levels = level;
    search.mate_in_moves = mate_in;
    search.time_budget = budget;
    search.search_depth_cap = depth_cap;
    search.hard_time_limit = hard_limit;
}

Flow start_analysis() {
    levels.max_time = CLOCK_UNLIMITED;
    session.analyze_mode = 1;
    session.play_mode = PLAY_FORCE;
    screen_trace_depth = ANALYSIS_TRACE_DEPTH;
    settings.brute_force_depth = ANALYSIS_DEPTH;
    search.selective_depth = ANALYSIS_SELECTIVE_DEPTH;
    settings.check_search_depth = 0;
    search.time_budget = 0;
    solution_found = 0;
    reset_suite_counters();
    clear_hash_table();
    line_style = 1;
    analysis_line = 1;
    trace_file_depth = 0;
    // Reloading the last position string would throw away the moves played
    // on it since, and the interface analyses the position on its board: the
    // string is reloaded only when no move has been played on it.
    if (!experiment(Experiment::KEEP_BOARD) && game.halfmoves_played == 0) {
        set_position_text(position.last_position_text);
        load_position();
    }
    game.halfmoves_played = 0;
    screen_info = 0;
    compute_move();
    return Flow::TOP;
}

void open_gameinfo() {
    if (gameinfo_file != nullptr) std::fclose(gameinfo_file);
    gameinfo_file = create_record_file("gameinfo.trc", "no protocol trace this run", protocol.gameinfo_reported);
}

void close_gameinfo() {
    if (gameinfo_file == nullptr) return;
    std::fclose(gameinfo_file);
    gameinfo_file = nullptr;
}

}  // namespace korvane
