// The command line. Without arguments (or with search options alone:
// --exhaustive, --pruned, --threads, --hash-mb) marvelon runs its menus;
// with --fen and --stip it solves that problem, with file names every
// problem in the files, and then ends with an exit status.
#pragma once

namespace marvelon {

// Returned by handle_arguments when the dialogue is to start.
constexpr int RUN_DIALOGUE = -1;
// Exit status for a command line the program does not understand.
constexpr int USAGE_ERROR_STATUS = 2;

// Acts on the arguments (argv[1] .. argv[count - 1]). Returns RUN_DIALOGUE
// when the dialogue is to start, otherwise the exit status to end with: 0
// after --help or --version, or after a problem solved with solutions, 1
// when a problem has none, and USAGE_ERROR_STATUS for arguments it cannot
// use or input it cannot read (with a one-line message on the error stream).
int handle_arguments(int count, const char* const* arguments);

}  // namespace marvelon
