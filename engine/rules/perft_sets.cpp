#include "engine/rules/perft_sets.h"

#include "engine/board/board.h"
#include "engine/rules/attack_sets.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/rules/perft.h"
#include "engine/rules/pieces.h"
#include "engine/search/makemove.h"

namespace korvane {

namespace {

bool side_to_move_reaches_king() {
    const int king = side_to_move == WHITE ? black_king_square : white_king_square;
    return king != 0 && attacked_by(side_to_move, king);
}

// The node's passes; false when the move into it was illegal.
bool list_moves() {
    build_node_maps();
    return king_capture_flag == 0 && !side_to_move_reaches_king();
}

// The scan of the reply side after the move, as perft() judges a leaf.
bool legal_by_scan(int from, int to) {
    play_move(from, to);
    check_indicator = 0;
    second_check_direction = 0;
    king_capture_flag = 0;
    generation_mode = SCAN_MODE;
    generate_moves();
    const bool legal = !side_to_move_reaches_king();
    take_back_move(from, to);
    return legal;
}

// The move (from, to) of the side to move on the sets of the board before
// it: the men it moves and takes changed, then the enemy's reach of the own
// king.  An en-passant capture is a pawn's diagonal step onto an empty square,
// as make-move takes it.
bool legal_by_sets(int from, int to, const BoardSets& before) {
    const int side = side_to_move;
    const int mover = board[from];
    const int destination = is_promotion_code(to) ? from + side * promotion_step(to) : to;
    const int enemy_king = side > 0 ? black_king_square : white_king_square;
    const bool king_move = mover == side * KING;
    const int distance = destination > from ? destination - from : from - destination;
    if ((king_move && (distance == 2)) || destination == enemy_king) return legal_by_scan(from, to);
    BoardSets after = before;
    Bitboard* enemy_kind = side > 0 ? after.black_kind : after.white_kind;
    const Bitboard from_bit = cell_bit(from), to_bit = cell_bit(destination);
    const int taken = board[destination];
    if (taken * side <= -PAWN) enemy_kind[taken < 0 ? -taken : taken] &= ~to_bit;
    after.occupied = (after.occupied & ~from_bit) | to_bit;
    if (mover == side * PAWN && distance != 10 && distance != 20 && taken == EMPTY) {
        const Bitboard passed = cell_bit(destination - 10 * side);
        enemy_kind[PAWN] &= ~passed;
        after.occupied &= ~passed;
    }
    const int own_king = king_move ? destination : (side > 0 ? white_king_square : black_king_square);
    return own_king == 0 || !side_reaches(-side, own_king, after);
}

bool sets_judge_leaves() { return variant_selected == 0 && orthodox_directions; }

uint64_t count_below(int depth) {
    const int ply = current_ply;
    const int count = generated_count;
    uint64_t total = 0;
    if (depth == 1) {
        if (!sets_judge_leaves()) {
            for (int i = 0; i < count; ++i) total += legal_by_scan(move_from[ply][i], move_to[ply][i]);
            return total;
        }
        const BoardSets before = board_sets();
        for (int i = 0; i < count; ++i) total += legal_by_sets(move_from[ply][i], move_to[ply][i], before);
        return total;
    }
    for (int i = 0; i < count; ++i) {
        const int from = move_from[ply][i], to = move_to[ply][i];
        play_move(from, to);
        if (list_moves()) total += count_below(depth - 1);
        take_back_move(from, to);
    }
    return total;
}

}  // namespace

uint64_t perft_by_sets(int depth) {
    if (depth == 0) return 1;
    if (depth < 0 || depth > PERFT_DEPTH_LIMIT || current_ply < 0 || current_ply + depth >= MOVE_LIST_PLIES)
        return 0;
    refresh_table_sets();
    list_moves();
    return count_below(depth);
}

}  // namespace korvane
