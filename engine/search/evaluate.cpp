// The evaluation of the node the walk stands on, with what the search knows
// about it.
#include "engine/board/board.h"
#include "engine/eval/eval.h"
#include "engine/search/search.h"

namespace korvane {

// At the depth limit the move that led here may still lose what move
// ordering expected it to lose on its destination.
int32_t Search::expected_loss_of_last_move() const {
    if (position.current_ply < 1 || position.current_ply != depth_limit) return 0;
    const int slot = ply[position.parent_ply].move_index;
    if (slot < 0 || slot >= MOVE_SLOTS) return 0;
    return ply[position.parent_ply].expected_loss[slot];
}

int32_t Search::evaluate() {
    LeafFacts leaf;
    leaf.node_number = node_count;
    leaf.expected_loss = expected_loss_of_last_move();
    leaf.material_only_mark = ply[position.current_ply].material_only_mark;
    leaf.has_parent = position.parent_ply >= 0;
    leaf.parent_value = leaf.has_parent ? ply[position.parent_ply].value : 0;
    leaf.root_random = root_random;
    return evaluate_position(leaf);
}

}  // namespace korvane
