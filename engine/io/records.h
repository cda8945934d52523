// The record files in the working folder: the game record games.txt, the
// protocol log gameinfo.trc and the search trace korvane.trc.  Each is a
// handle that is null while the file is closed, so every writer can simply
// test it; tests point the folder at a scratch directory.
#pragma once

#include <cstdint>
#include <cstdio>

namespace korvane {

// Game record (games.txt): open from start-up to shutdown.
extern FILE* games_file;
extern int32_t games_file_open;
void open_game_record();
void close_game_record();

// Protocol log (gameinfo.trc): nullptr when closed; the loop opens and closes it.
extern FILE* gameinfo_file;
void gameinfo_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Search trace (korvane.trc): nullptr when closed; a suite run opens it.
extern FILE* korvane_trc;
extern int32_t trace_file_depth;  // plies traced to korvane.trc (0 = off)
void trace_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Folder that receives the record files (games.txt, gameinfo.trc); empty
// means the working directory.  Tests point it at a scratch folder.
constexpr int RECORD_PATH_SIZE = 512;
void set_record_folder(const char* folder);
// The name of record file `name` in that folder, written into `path`.
void record_path(const char* name, char* path, int size);
// Creates (empties) record file `name` for writing.  When it cannot be
// created, "cannot create <name> - <what is lost>" is printed the first time
// for that file (`reported` remembers it) and nullptr returned.
FILE* create_record_file(const char* name, const char* lost, int32_t& reported);
// Program-start state of the record handles (closed, folder = working dir).
void reset_record_state();

}  // namespace korvane
