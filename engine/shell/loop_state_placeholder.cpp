// temporary: replaced when the real one lands.
#include <cstdarg>

#include "engine/shell/loop_imports_placeholder.h"

namespace korvane {

int8_t info_mode = 0;
int32_t in_command_loop = 0;
int32_t list_refresh = 0;
int32_t self_play_moves = 0;
FILE* gameinfo_file = nullptr;

void gameinfo_printf(const char* format, ...) {
    if (gameinfo_file == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(gameinfo_file, format, args);
    va_end(args);
}

}  // namespace korvane
