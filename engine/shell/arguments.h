// Command-line arguments of korvane.  Interfaces start the engine without
// any; a person may ask for the usage or the version.
#pragma once

namespace korvane {

// Result of handle_arguments() when the engine is to start as usual.
constexpr int START_ENGINE = -1;
// Exit status for an argument the engine does not know.
constexpr int EXIT_BAD_ARGUMENT = 2;

// Serves --help and --version (prints, returns 0) and refuses anything else
// with a one-line message on standard error (returns EXIT_BAD_ARGUMENT).
// Without arguments it prints nothing and returns START_ENGINE.
int handle_arguments(int argc, const char* const* argv);

}  // namespace korvane
