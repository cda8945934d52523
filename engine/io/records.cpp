// The record files: their handles and the folder they are created in.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/io/output.h"
#include "engine/io/records.h"

namespace korvane {

FILE* games_file = nullptr;
FILE* gameinfo_file = nullptr;
FILE* korvane_trc = nullptr;
int32_t trace_file_depth = 0;
int32_t games_file_open = 0;

namespace {
char record_folder[RECORD_PATH_SIZE] = "";
int32_t games_file_reported = 0;
}  // namespace

void set_record_folder(const char* folder) {
    std::snprintf(record_folder, sizeof record_folder, "%s", folder);
}

void record_path(const char* name, char* path, int size) {
    if (record_folder[0] == '\0')
        std::snprintf(path, static_cast<size_t>(size), "%s", name);
    else
        std::snprintf(path, static_cast<size_t>(size), "%s/%s", record_folder, name);
}

FILE* create_record_file(const char* name, const char* lost, int32_t& reported) {
    char path[RECORD_PATH_SIZE + 32];
    record_path(name, path, sizeof path);
    FILE* file = std::fopen(path, "w");
    if (file == nullptr && !reported) {
        // Said once: an interface would otherwise see the same line at every
        // game, and play goes on without the file anyway.
        out("\ncannot create %s - %s\n", name, lost);
        reported = 1;
    }
    return file;
}

void open_game_record() {
    if (games_file_open) return;
    games_file = create_record_file("games.txt", "no game record this run", games_file_reported);
    // Play goes on without a record; the rest of the engine tests the flag.
    if (games_file == nullptr) return;
    games_file_open = 1;
    std::fprintf(games_file, "\n\n\n[Event \"x\"]\n");
}

void close_game_record() {
    if (!games_file_open) return;
    std::fclose(games_file);
    games_file = nullptr;
    games_file_open = 0;
}

void gameinfo_printf(const char* format, ...) {
    if (gameinfo_file == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(gameinfo_file, format, args);
    va_end(args);
}

void trace_printf(const char* format, ...) {
    if (korvane_trc == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(korvane_trc, format, args);
    va_end(args);
}

void reset_record_state() {
    close_game_record();
    record_folder[0] = '\0';
    games_file_reported = 0;
}

}  // namespace korvane
