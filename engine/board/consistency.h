// The whole-position consistency check: the board, the piece lists, the king
// squares, the material, the sets of men and the keys of a ply must all tell
// the same story.
// Tests call it after every change they make; a checked build
// (KORVANE_CHECKED, switched on by the sanitizer build) calls it after every
// make and unmake of the search and stops the program at the first fault.
#pragma once

namespace korvane {

// nullptr when the tables agree for the position at `ply` with `side` to
// move, else a short description of the first disagreement found.
const char* position_inconsistency(int ply, int side);

// Checked builds: stops the program with the description when the position
// is inconsistent.  `where` names the caller.
void check_position(int ply, int side, const char* where);

}  // namespace korvane
