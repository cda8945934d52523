// Move ordering: prevalues of a freshly generated list (table move,
// centralisation, threats, recaptures, danger to the mover, captures,
// killers), the choice of the next move by prevalue, killer learning and
// the static exchange evaluation.
#pragma once

#include <cstdint>

namespace korvane {

// Static exchange of the man on `square`: what the side to move against it
// wins by the best capture sequence (0 or more).
int32_t static_exchange(int square);
// The same on `to` once the man on `from` has moved there (whatever stood
// on `to` gone): what it risks by standing there.
int32_t static_exchange_after_move(int from, int to);
// The static exchange of the man on `square` worked out by walking the
// lanes over the board: the reference the faster one is checked against.
int32_t static_exchange_by_lanes(int square);
// Prints the static exchange of every man on the board (the suite runner's
// dump under the diagnostic magic number).
void dump_static_exchange();

}  // namespace korvane
