// The game record games.txt.
#include <cstdarg>
#include <cstdio>

#include "engine/shell/output.h"
#include "engine/shell/shell.h"

namespace korvane {

FILE* games_file = nullptr;
FILE* gameinfo_file = nullptr;
int32_t games_file_open = 0;

void open_game_record() {
    if (games_file_open) return;
    games_file = std::fopen("games.txt", "w");
    if (games_file == nullptr) {
        // Play goes on without a record; the rest of the engine tests the flag.
        out("\ncannot create games.txt - no game record this run\n");
        return;
    }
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

}  // namespace korvane
