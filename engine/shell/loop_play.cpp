// The playing steps of the command loop: the top of the loop, the time
// charge, the opponent's move, the engine's move (think), self-play and the
// end of a game.
#include <csignal>

#include "engine/board/board.h"
#include "engine/board/notation.h"
#include "engine/config/experiments.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/io/clock.h"
#include "engine/io/happens.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/rules/game_end.h"
#include "engine/rules/movegen.h"
#include "engine/search/diagnostics.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "engine/shell/announce.h"
#include "engine/shell/loop.h"
#include "engine/shell/resign.h"
#include "engine/shell/shell.h"
#include "engine/time/timing.h"

namespace korvane {

namespace {

// A clock difference outside this range means the clock has wrapped; such a
// move is charged as 30 seconds.
constexpr double LONGEST_MOVE = 360000;  // hundredths: one hour
constexpr double WRAPPED_MOVE_CHARGE = 3000;

// Depth limits of the make-only node entry for the opponent's and the
// engine's move.
constexpr int32_t OPPONENT_MOVE_DEPTH_LIMIT = 77;
constexpr int32_t ENGINE_MOVE_DEPTH_LIMIT = 1;

// Endless self-play scores a game by the last root value, capped here.
constexpr int32_t SCORE_CAP = 300;

bool root_list_empty() { return move_from[0][0] == LIST_END; }
void mark_root_list_empty() { move_from[0][0] = LIST_END; }

void flip_engine_side() { game.engine_side = static_cast<int8_t>(-game.engine_side); }

void print_time_line() {
    out("\ntime: white:%6.2f black:%6.2f %s", game.white_time_used, game.black_time_used, happens);
}

// The moves of the record stand ten half-moves to a line.
bool record_line_ends() { return (game.halfmoves_played + 1) % 10 == 0; }

void leave_self_play_state() {
    screen_info = protocol.saved_screen_info;
    close_gameinfo();
    protocol.in_command_loop = 0;
    flip_engine_side();
}

// Endless self-play: the game just played is scored by the last root value
// (white's view): the side it favours gains 0.5 to 1 point, the other the
// rest.
void score_self_play_game() {
    int32_t v = search.ply[0].value;
    int32_t m = v < 0 ? -v : v;
    if (m > SCORE_CAP) m = SCORE_CAP;
    double p = 0.5 + m / 600.0;
    if (v > 0) {
        protocol.white_score_total += p;
        protocol.black_score_total += 1 - p;
    } else {
        protocol.black_score_total += p;
        protocol.white_score_total += 1 - p;
    }
}

// Endless self-play after a finished or stopped game: scored and restarted,
// or left when the last computation was cut short by the clock.
Flow score_or_leave_endless_play() {
    if (search.time_out_flag) {
        leave_self_play_state();
        return Flow::READ;
    }
    score_self_play_game();
    new_game();
    game.engine_side = BLACK;
    protocol.self_play_moves = 0;
    return Flow::THINK;
}

Flow continue_self_play() {
    if (protocol.self_play_moves < protocol.self_play_limit &&
        (!search.time_out_flag || settings.magic_number > SELF_PLAY_IGNORES_TIME_OUT)) {
        game.move_start = read_clock();
        return Flow::THINK;
    }
    if (session.play_mode == PLAY_SELF) {
        session.play_mode = PLAY_NORMAL;
        print_time_line();
        leave_self_play_state();
        return Flow::READ;
    }
    return score_or_leave_endless_play();
}

// The engine's chosen move (the first move of the principal variation) is
// played when it stands in the root list; otherwise the happens line shows
// why and the position stays as it is.
bool play_chosen_move() {
    int from = search.ply[0].best_from;
    int to = search.ply[0].best_to;
    if (from == LIST_END || !is_board_square(from)) {
        happens[HAPPENS_NO_MOVE] = '4';
        return false;
    }
    if (find_move(from, to) < 0) {
        happens[HAPPENS_MOVE_NOT_LISTED] = '5';
        return false;
    }
    search.depth_limit = ENGINE_MOVE_DEPTH_LIMIT;
    search.enter_node(from, to, 1);
    commit_move();
    return true;
}

}  // namespace

void charge_time(int side) {
    double now = read_clock();
    double spent = now - game.move_start;
    if (spent < -1 || spent > LONGEST_MOVE) {
        if (games_file_open) std::fprintf(games_file, " {midnight-30!?} ");
        happens[HAPPENS_CLOCK_RANGE] = '3';
        spent = WRAPPED_MOVE_CHARGE;
    }
    if (side == WHITE)
        game.white_time_used += spent / 100;
    else
        game.black_time_used += spent / 100;
}

Flow top_of_loop() {
    protocol.list_refresh = 1;
    refresh_root_moves();
    protocol.list_refresh = 0;
    if (!protocol.game_over_unanswered && (game_end_test() || root_list_empty())) {
        mark_root_list_empty();
        return game_over();
    }
    protocol.game_over_unanswered = false;
    game.move_start = read_clock();
    std::signal(SIGINT, ignore_interrupt);
    if (!session.xboard_mode) out("> ");
    return Flow::READ;
}

Flow game_over() {
    if (session.play_mode == PLAY_ENDLESS) return score_or_leave_endless_play();
    new_game();
    game.engine_side = BLACK;
    out("\n Oh, the game is over...   ");
    protocol.self_play_moves = 0;
    protocol.game_over_unanswered = true;
    return Flow::TOP;
}

Flow enter_opponent_move() {
    int from = 0, to = 0;
    bool found = protocol.position_refused == 0 && read_move(position.position_text, POSITION_TEXT_SIZE, from, to);
    if (found) {
        found = false;
        for (int i = 0; i < MOVE_ROW_ROOM && move_from[0][i] != LIST_END; ++i)
            if (move_from[0][i] == from && move_to[0][i] == to) found = true;
    }
    if (!found) {
        out("\n\n");
        return Flow::TOP;
    }
    gameinfo_printf("\n Opponent move: %s\n", position.position_text);
    if (games_file_open) {
        std::fprintf(games_file, " %s ", position.position_text);
        if (record_line_ends()) std::fprintf(games_file, "\n");
    }
    search.depth_limit = OPPONENT_MOVE_DEPTH_LIMIT;
    search.enter_node(from, to, 1);
    commit_move();
    flip_engine_side();
    return session.play_mode == PLAY_FORCE ? Flow::TOP : Flow::THINK;
}

Flow think() {
    // A refused position is not the interface's position: nothing is
    // computed on it.
    if (protocol.position_refused) return Flow::TOP;
    if (game_end_test()) {
        out("\n");
        mark_root_list_empty();
        return game_over();
    }
    flip_engine_side();
    if (experiment(Experiment::CLEAR_TABLE)) clear_hash_table();
    compute_move();
    charge_time(game.engine_side);
    if (session.play_mode != PLAY_SELF) print_time_line();
    if (root_list_empty()) return game_over();
    if (!play_chosen_move()) {
        flip_engine_side();  // nothing was played: the opponent still moved last
        return Flow::TOP;
    }
    ++protocol.self_play_moves;
    if (session.play_mode == PLAY_SELF && protocol.self_play_moves % 8 == 0) out("\n");
    if (session.play_mode == PLAY_SELF || session.play_mode == PLAY_ENDLESS) return continue_self_play();
    return Flow::TOP;
}

int answer_draw_offer() {
    int32_t m = search.ply[0].value;
    if (game.engine_side == BLACK) m = -m;
    if (game.halfmoves_played > 200 && m <= 0) {
        out_line_start();
        out("offer draw\n");
        return 1;
    }
    out("draw offer declined!");
    out("Korvane is still optimistic about it's chances\n");
    out("to win!\n");
    return 0;
}

void reset_loop_state() {
    protocol = Protocol{};
    close_gameinfo();
}

}  // namespace korvane
