// Resignation and draw offers, decided on the engine's own view of the last
// search value.
#pragma once

#include <cstdint>

namespace korvane {

// Consecutive announced moves valued at -1100 or less.
extern int32_t resign_count;

// Called before the engine's move is announced: may print "offer draw" and
// the resignation lines.  1 when the engine resigns (no move is announced).
int consider_resigning();
// The answer to the opponent's draw offer (command loop).  1 when accepted.
int answer_draw_offer();

}  // namespace korvane
