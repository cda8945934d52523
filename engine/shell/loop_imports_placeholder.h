// temporary: replaced when the real one lands.
// Names the command loop uses that other parts of the engine will provide:
// the move computation and make-only node entry, the loop flags the search
// reads, the protocol trace handle and the console menu.
#pragma once

#include <cstdint>
#include <cstdio>

namespace korvane {

// Search: raised by refresh_root_moves, the computation prints nothing.
extern int32_t list_only;

// Console (engine/console/console.h).
void main_menu();

}  // namespace korvane
