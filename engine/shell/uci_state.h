// The UCI front end's own state and the routines its files share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// Longest UCI line the front end reads: a position command carries the
// whole game, six characters a half-move.
constexpr int UCI_LINE_SIZE = 65536;
// Commands kept while a search runs; an interface sends none then but stop,
// isready, ponderhit and quit, which are served at once.
constexpr int UCI_DEFERRED_LIMIT = 64;
// Room for a move in UCI notation ("e7e8q") and its terminator.
constexpr int UCI_MOVE_TEXT_SIZE = 8;

// The game position as the interface described it: where it starts and the
// moves played from there.
struct UciGame {
    bool from_start = true;  // startpos, else the FEN below
    std::string fen;
    std::vector<std::string> moves;
};

// Search settings a `go` may change for one move, as korvane.ini and the
// options left them; every `go` starts from these.
struct UciSearchSettings {
    int8_t brute_force_depth = 0;
    int32_t selective_depth = 0;
    int32_t check_search_depth = 0;
    int32_t mate_search_depth = 0;
    int32_t full_evaluation = 0;
    int64_t move_time_ms = 0;  // the level a bare `go` plays at
};

// Everything the front end keeps between commands.
struct UciSession {
    bool debug = false;
    // The last position command was refused: the engine keeps the position
    // before it, which is not the interface's, so `go` answers bestmove 0000
    // until a position is accepted.
    bool refused = false;
    UciGame game;
    // The engine's last best move and the half-move of the game it was for,
    // so that it is not written to the record a second time when the
    // interface sends it back in the next position command.
    std::string last_best_move;
    int last_best_ply = -1;
    // Nothing has been written to the record's current game since its
    // header: a new position then needs no header of its own.
    bool record_game_empty = true;
    UciSearchSettings settings;
    // While a search runs.
    bool searching = false;
    bool analysing = false;     // go infinite or ponder: only stop ends it
    bool stop = false;
    bool quit = false;
    bool input_ended = false;   // the interface has closed the input
    bool best_found = false;    // the search has found a best move of its own
    int root_side = 1;
    int completed_depth = 0;
    std::vector<std::string> deferred;
};
extern UciSession uci;

// Program-start state of the front end (tests; reset_engine_state).
void reset_uci_session();

// ---- uci_loop.cpp: reading and serving lines -------------------------------
// Serves one line between searches.
void serve_uci_line(const char* line);
// During a search: serves the waiting lines that must be answered at once
// (isready, stop, ponderhit, quit, debug) and keeps the others for later.
// Returns whether the search must stop.
bool poll_uci_input();
// After `go infinite`: waits, serving lines as above, until stop or quit.
void wait_for_uci_stop();
// "info string ..." to the interface.
void uci_info_string(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- uci_options.cpp ------------------------------------------------------
void print_uci_options();
void setoption_command(const char* arguments);
// Whether Fischer random castling (king takes own rook) is in force.
bool uci_fischer_castling();

// ---- uci_position.cpp -----------------------------------------------------
void position_command(const char* arguments);
// ucinewgame: a new game in the record, the start position of the variant.
void uci_new_game();
// The start position of the variant as the game position, nothing written.
void uci_start_position();
// The engine's move of a search has gone to the record.
void note_engine_move_recorded();
// The root list of the game position with every move the rules allow,
// under-promotions included (the search itself lists fewer).
void list_every_root_move();
// A move of the side to move at ply 0 in UCI notation (castling as king
// takes rook when Fischer random castling is in force).
void uci_move_text(int from, int to_code, char* text);

// ---- uci_search.cpp -------------------------------------------------------
void go_command(const char* arguments);

}  // namespace korvane
