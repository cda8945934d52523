// Move ordering: prevalues of the moves of a freshly generated list.
#pragma once

namespace korvane {

// Scores the moves of the list at current_ply for `side` (called by the
// generator's list wrapper when the node is inside the ordered part of the
// tree).
void score_prevalues(int side);

}  // namespace korvane
