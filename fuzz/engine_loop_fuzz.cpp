// The command loop fed any lines, as an interface or a person at the console
// might send them: protocol commands, moves, positions, the console menus.
// Nothing may read or write outside the engine's tables, and the game
// position must stay whole.  The harness (command_loop_harness.h) says what
// the link of this target takes over from the real program.
#include "command_loop_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return run_command_loop("", data, size); }
