// The UCI front end: the second protocol of the chess world, spoken when
// the first command the engine reads is `uci`.  The command loop hands over
// to it and the xboard protocol and the console are left as they are.
//
// The front end reaches the engine through the functions the command loop
// uses: the game position is set up with the position loader, the new-game
// procedure and the make-only node entry, a move is found by compute_move
// under one of the engine's own levels, and while it searches the front end
// watches through the search's observer.  The engine's own texts are muted
// for the whole session; only UCI lines reach the interface.
#pragma once

namespace korvane {

// Whether `line` is the request that starts a UCI session ("uci", blanks
// around it allowed).
bool is_uci_request(const char* line);

// Answers the `uci` already read and serves UCI commands until `quit`
// (which ends the process with status 0, as the xboard quit does) or the end
// of input (which returns, for the usual shutdown).
void uci_session();

}  // namespace korvane
