// The command line: marvelon takes no argument for its usual dialogue, and
// a few options that report on the program or choose the plain enumeration.
#pragma once

namespace marvelon {

// Returned by handle_arguments when the dialogue is to start.
constexpr int RUN_DIALOGUE = -1;
// Exit status for a command line the program does not understand.
constexpr int USAGE_ERROR_STATUS = 2;

// Acts on the arguments (argv[1] .. argv[count - 1]): --exhaustive turns the
// pruning off, --pruned the goal-directed bounds, --threads and --hash-mb
// set the threads and the memory of the search, --help and --version print
// their text. Returns RUN_DIALOGUE
// when the dialogue is to start, otherwise the exit status to end with at
// once (0 after --help or --version, USAGE_ERROR_STATUS after an unknown
// argument, which gets a one-line message on the error stream).
int handle_arguments(int count, const char* const* arguments);

}  // namespace marvelon
