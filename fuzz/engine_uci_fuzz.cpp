// The UCI front end fed any lines after the `uci` that opens a session:
// positions, options, go with every limit, stop and isready during a search.
// Nothing may read or write outside the engine's tables, and the game
// position must stay whole.  The harness (command_loop_harness.h) says what
// the link of this target takes over from the real program.
#include "command_loop_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return run_command_loop("uci\n", data, size);
}
