/*
 * Holds the marker line and restores it, terminator included, in one copy.
 */
#include "engine/io/happens.h"

#include <cstring>

namespace korvane {

char happens[HAPPENS_LENGTH + 1] = "...................";

void reset_happens() { std::memcpy(happens, "...................", HAPPENS_LENGTH + 1); }

}  // namespace korvane
