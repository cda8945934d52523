// UCI `go`: the interface's limits become one of the engine's own levels,
// compute_move finds the move, and the front end reports it.
//
//   wtime/btime with movestogo   -> the moves-in level (moves to the control)
//   wtime/btime with an increment -> the increment level
//   wtime/btime alone             -> the game-in level
//   movetime                      -> seconds per move, as a hard limit
//   depth                         -> the last iteration (fixed depth alone)
//   nodes                         -> a node limit
//   mate                          -> the mate-in level
//   infinite (and ponder)         -> an analysis until stop
//   nothing                       -> the level the session began with
//
// Clocks come in milliseconds and are held so: a base of 1,500 ms or an
// increment of 30 ms is a level like any other, and the own clock (in
// hundredths) caps every move less the move overhead.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/board/board.h"
#include "engine/config/settings.h"
#include "engine/rules/movegen.h"
#include "engine/search/search.h"
#include "engine/shell/loop.h"
#include "engine/board/notation.h"
#include "engine/io/output.h"
#include "engine/shell/shell.h"
#include "engine/shell/uci_state.h"
#include "engine/time/levels.h"
#include "engine/shell/report.h"
#include "engine/time/timing.h"

namespace korvane {

namespace {

// The longest principal variation the table gives.
constexpr int PV_ROOM = 14;
constexpr int64_t NOT_GIVEN = -1;

struct GoRequest {
    int64_t wtime = NOT_GIVEN, btime = NOT_GIVEN, winc = 0, binc = 0;
    int64_t movestogo = 0, movetime = NOT_GIVEN, depth = 0, nodes = 0, mate = 0;
    bool infinite = false, ponder = false;
};

std::string next_word(const char*& p) {
    while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
    const char* start = p;
    while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\r') ++p;
    return std::string(start, static_cast<size_t>(p - start));
}

// The number after a keyword; a missing or damaged one is reported and the
// keyword dropped.
bool read_number(const char*& p, const std::string& keyword, int64_t& value) {
    const char* before = p;
    const std::string word = next_word(p);
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || errno == ERANGE) {
        uci_info_string("go %s needs a number", keyword.c_str());
        p = before;
        return false;
    }
    value = number;
    return true;
}

struct GoNumber {
    const char* keyword;
    int64_t GoRequest::*field;
};
constexpr GoNumber GO_NUMBERS[] = {
    {"wtime", &GoRequest::wtime},         {"btime", &GoRequest::btime},   {"winc", &GoRequest::winc},
    {"binc", &GoRequest::binc},           {"movestogo", &GoRequest::movestogo},
    {"movetime", &GoRequest::movetime},   {"depth", &GoRequest::depth},   {"nodes", &GoRequest::nodes},
    {"mate", &GoRequest::mate},
};

bool is_go_keyword(const std::string& word) {
    if (word == "infinite" || word == "ponder" || word == "searchmoves") return true;
    for (const GoNumber& number : GO_NUMBERS)
        if (word == number.keyword) return true;
    return false;
}

GoRequest read_go(const char* p) {
    GoRequest go;
    for (std::string word = next_word(p); !word.empty(); word = next_word(p)) {
        if (word == "infinite") {
            go.infinite = true;
        } else if (word == "ponder") {
            go.ponder = true;
        } else if (word == "searchmoves") {
            // The engine searches every root move; the moves named are passed over.
            uci_info_string("searchmoves is not supported: every move is searched");
            const char* before = p;
            for (std::string move = next_word(p); !move.empty() && !is_go_keyword(move); move = next_word(p))
                before = p;
            p = before;
        } else {
            for (const GoNumber& number : GO_NUMBERS) {
                if (word != number.keyword) continue;
                read_number(p, word, go.*number.field);
                break;
            }
        }
    }
    return go;
}

int32_t clamp_to_int32(int64_t value) {
    return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value);
}

int32_t clamp_depth(int64_t depth) { return static_cast<int32_t>(depth > MAX_SEARCH_PLY ? MAX_SEARCH_PLY : depth); }

// The own clock: at least a hundredth, so that a clock that has run out
// still caps the move (at once).
void take_clock(int64_t clock, int64_t increment, int64_t moves_to_control) {
    const int64_t ms = clock > 0 ? clock : 1;
    set_own_clock(clamp_to_int32(ms / 10 > 0 ? ms / 10 : 1));
    if (moves_to_control > 0) {
        levels.moves_in_moves = clamp_to_int32(moves_to_control);
        levels.moves_in_ms = ms;
        levels.moves_to_go = levels.moves_in_moves;
    } else if (increment > 0) {
        levels.fischer_base_ms = ms;
        levels.fischer_increment_ms = increment;
    } else {
        levels.game_in_ms = ms;
    }
}

// movetime: the engine's seconds per move, and the interface's hard limit
// (0 ms leaves the search no time at all).
void take_move_time(int64_t movetime) {
    levels.move_time_ms = movetime > 0 ? movetime : 1;
    levels.move_time_limit_ms = levels.move_time_ms;
    search.time_budget = clamp_to_int32(levels.move_time_ms / 1000);
}

// The mate-in level as the console menu sets it: a full-width search of
// 2n - 1 plies on material alone.
void take_mate(int64_t moves) {
    const int64_t n = moves > MAX_SEARCH_PLY ? MAX_SEARCH_PLY : moves;
    search.mate_in_moves = static_cast<int32_t>(n);
    settings.full_evaluation = 0;
    settings.mate_search_depth = 0;
    search.selective_depth = 1;
    settings.check_search_depth = 0;
    settings.brute_force_depth = static_cast<int8_t>(clamp_depth(2 * n - 1));
}

void set_level(const GoRequest& go) {
    clear_level();
    levels.clock_told = 0;
    levels.max_time = 0;
    search.node_limit = 0;
    search.search_depth_cap = 0;
    const bool white = uci.root_side == WHITE;
    const int64_t clock = white ? go.wtime : go.btime;
    const int64_t increment = white ? go.winc : go.binc;
    const bool analysis = go.infinite || go.ponder;
    const bool timed = !analysis && (go.movetime != NOT_GIVEN || clock != NOT_GIVEN);
    if (analysis) {
        settings.brute_force_depth = MAX_SEARCH_PLY;
    } else if (go.movetime != NOT_GIVEN) {
        take_move_time(go.movetime);
        if (clock != NOT_GIVEN) set_own_clock(clamp_to_int32(clock > 10 ? clock / 10 : 1));  // caps it too
    } else if (clock != NOT_GIVEN) {
        take_clock(clock, increment, go.movestogo);
    } else if (go.mate <= 0 && go.depth <= 0 && go.nodes <= 0) {
        // A bare go: the engine's own level of the session's start.
        levels.move_time_ms = uci.settings.move_time_ms;
        search.time_budget = clamp_to_int32(levels.move_time_ms / 1000);
    }
    if (go.mate > 0) take_mate(go.mate);
    if (go.depth > 0) {
        search.search_depth_cap = clamp_depth(go.depth);
        if (!timed && go.mate <= 0) settings.brute_force_depth = static_cast<int8_t>(search.search_depth_cap);
    }
    if (go.nodes > 0) {
        search.node_limit = static_cast<double>(go.nodes);
        if (!timed && go.mate <= 0 && go.depth <= 0) settings.brute_force_depth = MAX_SEARCH_PLY;
    }
}

// ---- what the interface is told ------------------------------------------------

// UCI texts of the root moves, taken before the search moves the board.
struct RootText {
    int8_t from, to;
    char text[UCI_MOVE_TEXT_SIZE];
};
RootText root_texts[MOVE_ROW_ROOM];
int root_text_count = 0;

void take_root_texts() {
    list_every_root_move();
    root_text_count = 0;
    for (int i = 0; i < search.ply[0].move_count && i < MOVE_ROW_ROOM && move_from[0][i] != LIST_END; ++i) {
        RootText& entry = root_texts[root_text_count++];
        entry.from = move_from[0][i];
        entry.to = move_to[0][i];
        uci_move_text(entry.from, entry.to, entry.text);
    }
}

const char* root_text(int from, int to) {
    for (int i = 0; i < root_text_count; ++i)
        if (root_texts[i].from == from && root_texts[i].to == to) return root_texts[i].text;
    return nullptr;
}

// "cp N" or "mate N" from the side to move at the root.
std::string score_text() {
    const int32_t value = uci.root_side == WHITE ? search.ply[0].value : -search.ply[0].value;
    char text[32];
    if (value > MATE_RANGE || value < -MATE_RANGE) {
        int32_t plies = MATE_VALUE - (value > 0 ? value : -value);
        if (plies < 1) plies = 1;
        std::snprintf(text, sizeof text, "mate %d", value > 0 ? (plies + 1) / 2 : -((plies + 1) / 2));
    } else {
        std::snprintf(text, sizeof text, "cp %d", value);
    }
    return text;
}

int selective_depth_reached() {
    int deepest = 1;
    while (deepest <= MAX_SEARCH_PLY && position.ply_state[deepest].ep_square != EP_UNREACHED) ++deepest;
    return deepest - 1;
}

void print_info(int depth, const std::string& pv) {
    const double elapsed_ms = (read_clock() - search.search_start) * 10;
    const double ms = elapsed_ms > 1 ? elapsed_ms : 1;
    const int seldepth = selective_depth_reached();
    protocol_out("info depth %d seldepth %d score %s nodes %.0f nps %.0f time %.0f pv %s\n", depth,
                 seldepth > depth ? seldepth : depth, score_text().c_str(), search.node_count,
                 search.node_count * 1000 / ms, elapsed_ms, pv.c_str());
}

// The best root move and, at the root, the table's line after it.
std::string principal_variation(bool whole_line) {
    const char* first = root_text(search.ply[0].best_from, search.ply[0].best_to);
    if (first == nullptr) return "";
    if (!whole_line) return first;
    int8_t from[PV_ROOM], to[PV_ROOM];
    const int count = expected_line_moves(from, to, PV_ROOM);
    std::string line = first;
    if (count == 0) return line;
    // The later moves are written from the positions they are played in.
    for (int i = 1; i < count; ++i) {
        char text[UCI_MOVE_TEXT_SIZE];
        move_text(from[i], to[i], i % 2 == 0 ? uci.root_side : -uci.root_side, text);
        line += ' ';
        line += text;
    }
    return line;
}

void new_best_root_move() {
    // The mate search weighs the material, not the position: only a mate
    // it finds is worth telling.
    if (search.iteration_depth < 1 && !is_mate_for(uci.root_side, search.ply[0].value)) return;
    uci.best_found = true;
    print_info(search.iteration_depth > 0 ? search.iteration_depth : 1, principal_variation(false));
}

void iteration_finished() {
    uci.completed_depth = search.iteration_depth;
    print_info(search.iteration_depth, principal_variation(true));
}

// A stop is served once the search has a move of its own: the first root
// move of iteration 1 takes a moment, and a move picked without any search
// would throw the game away for nothing.
bool stop_requested() { return poll_uci_input() && uci.best_found; }

constexpr SearchObserver OBSERVER = {new_best_root_move, iteration_finished, stop_requested};

// The move to send: the one found, or when none was (or it is not legal
// after all) the first legal move; "0000" when there is no legal move.
std::string best_move_text() {
    const int from = search.ply[0].best_from, to = search.ply[0].best_to;
    if (is_board_square(from) && search.move_is_legal(from, to)) {
        if (const char* text = root_text(from, to)) return text;
    }
    for (int i = 0; i < root_text_count; ++i)
        if (search.move_is_legal(root_texts[i].from, root_texts[i].to)) return root_texts[i].text;
    return "0000";
}

}  // namespace

void go_command(const char* arguments) {
    const GoRequest go = read_go(arguments);
    if (uci.refused) {
        uci_info_string("the last position was refused: no move to give");
        protocol_out("bestmove 0000\n");
        return;
    }
    const UciSearchSettings saved{settings.brute_force_depth, search.selective_depth,   settings.check_search_depth,
                                  settings.mate_search_depth, settings.full_evaluation, levels.move_time_ms};
    uci.root_side = position.side_to_move;
    uci.completed_depth = 0;
    uci.stop = false;
    uci.best_found = false;
    uci.analysing = go.infinite || go.ponder;
    uci.searching = true;
    take_root_texts();
    set_level(go);
    game.engine_side = position.side_to_move;
    game.move_start = read_clock();
    search.observer = &OBSERVER;
    compute_move();
    search.observer = nullptr;
    // An analysis ends only when the interface says so, even once the
    // engine has nothing more to search.
    if (uci.analysing && !uci.stop) wait_for_uci_stop();
    uci.searching = false;
    uci.analysing = false;
    charge_time(game.engine_side);
    // The last word on the move found: its value and line (a search stopped
    // before it found a move of its own has no value to tell).
    if (uci.best_found && is_board_square(search.ply[0].best_from))
        print_info(uci.completed_depth > 0 ? uci.completed_depth : 1, principal_variation(true));
    const std::string move = best_move_text();
    protocol_out("bestmove %s\n", move.c_str());
    uci.last_best_move = move;
    uci.last_best_ply = game.halfmoves_played;
    note_engine_move_recorded();
    search.node_limit = 0;
    search.search_depth_cap = 0;
    settings.brute_force_depth = saved.brute_force_depth;
    search.selective_depth = saved.selective_depth;
    settings.check_search_depth = saved.check_search_depth;
    settings.mate_search_depth = saved.mate_search_depth;
    settings.full_evaluation = saved.full_evaluation;
    if (uci.quit && !uci.input_ended) std::exit(0);
}

}  // namespace korvane
