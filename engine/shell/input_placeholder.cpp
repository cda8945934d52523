// temporary: replaced when the real one lands (the command loop owns the
// input stop test).
#include "engine/shell/input.h"

namespace korvane {

bool input_stop_requested() { return false; }

}  // namespace korvane
