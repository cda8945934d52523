#include "engine/search/ordering.h"

namespace korvane {

// Ordering fills this in: prevalues, killers and static exchange.  Until it
// does, lists keep the generator's order.
void score_prevalues(int /*side*/) {}

}  // namespace korvane
