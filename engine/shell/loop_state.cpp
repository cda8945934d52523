// Loop flags that the search reads; the command loop sets them.
#include "engine/shell/shell.h"

namespace korvane {

int32_t in_command_loop = 0;
int32_t list_refresh = 0;
int32_t self_play_moves = 0;

}  // namespace korvane
