// temporary: replaced when the real one lands.
#include "engine/search/search.h"

namespace korvane {

void compute_move() {}

}  // namespace korvane
