// The command loop: the engine's dialogue with an xboard/WinBoard interface,
// a chess server or a person at the console.  One line at a time is read; its
// first word is looked up in the command table, and a word that is no
// command is the opponent's move.
#pragma once

#include <cstdint>

namespace korvane {

// The engine's version, in the name it gives interfaces.
constexpr const char* ENGINE_VERSION = "2.46 ZW";

// Where the loop goes after a command: read the next line (no prompt), back
// to the top (refresh the root list, prompt), think (compute and play the
// engine's move), or go on comparing the word with the next row.
enum class Flow : int8_t { READ, TOP, THINK, NEXT };

// One row of the command table.  The action runs when the word matches (a
// row without a word matches every word that reaches it); when it returns
// false the comparison goes on with the next row as if the word had not
// matched, otherwise `then` says where the loop goes.
struct CommandRow {
    const char* word;
    bool (*action)();
    Flow then;
    bool skipped_in_analysis;  // exit, quit and new of the normal table
};

// The rows tested first in analysis mode, and the normal table, in the order
// the words are compared.
extern const CommandRow analysis_rows[];
extern const int analysis_row_count;
extern const CommandRow command_rows[];
extern const int command_row_count;

// The line being served and its first word (the word also stands in
// position_text, where the move parser and setboard work on it).
extern char command_line[];

// Runs until standard input ends.  exit and quit end the process.
void command_loop();
// The root move list of the game position, by a move computation at minimum
// strength that prints nothing.
void refresh_root_moves();
// Serves one line already in command_line: the table walk, or move entry.
Flow serve_line();

// Steps of the loop (loop_play.cpp).
Flow top_of_loop();
Flow enter_opponent_move();
Flow think();
Flow game_over();
void charge_time(int side);

// setboard and analyze (loop_position.cpp).
Flow set_board_from_line();
Flow start_analysis();

// Whether the position just loaded can be played: one king each, no pawn
// on its first or last rank, and the side to move unable to take the enemy
// king (the refusal rule of setboard).
bool position_can_be_played();

// gameinfo.trc, created in the record folder when the loop starts; a file
// that cannot be created is reported once per run.
void open_gameinfo();
void close_gameinfo();

// The search's input stop test, asked between root moves: true when a
// complete line waiting in the input asks the engine to stop thinking.  In
// analysis mode every line does (the interface wants its command served);
// otherwise only `quit` does.  Ordinary protocol traffic (time, otim, ping,
// post, hard, easy ...) never stops a move computation.  Nothing is taken
// away from the input: the loop reads every line afterwards, in order.
bool input_stop_requested();

// Program-start values of the loop's own state: a fresh Protocol, and the
// protocol trace closed (reset_engine_state).
void reset_loop_state();

}  // namespace korvane
