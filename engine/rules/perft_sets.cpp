#include "engine/rules/perft_sets.h"

#include "engine/board/board.h"
#include "engine/rules/attack_sets.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/rules/perft.h"
#include "engine/rules/pieces.h"
#include "engine/rules/slider_sets.h"
#include "engine/board/makemove.h"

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
    push_move(from, to);
    check_indicator = 0;
    second_check_direction = 0;
    king_capture_flag = 0;
    generation_mode = SCAN_MODE;
    generate_moves();
    const bool legal = !side_to_move_reaches_king();
    pop_move(from, to);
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

// The side to move's men that stand alone between their king and an enemy
// rook, bishop or queen on the line joining them: only their moves (and the
// king's, and en passant) can uncover the king.
Bitboard pinned_men(const BoardSets& b) {
    const int side = side_to_move;
    const int king = side > 0 ? white_king_square : black_king_square;
    if (king == 0) return 0;
    const int k = bit_index(king);
    const Bitboard* enemy = side > 0 ? b.black_kind : b.white_kind;
    const Bitboard own = side > 0 ? b.white : b.black;
    const Bitboard enemy_men = side > 0 ? b.black : b.white;
    Bitboard snipers = (rook_reach(k, enemy_men) & (enemy[ROOK] | enemy[QUEEN])) |
                       (bishop_reach(k, enemy_men) & (enemy[BISHOP] | enemy[QUEEN]));
    Bitboard pinned = 0;
    for (; snipers != 0; snipers &= snipers - 1) {
        const Bitboard between = SLIDERS.between[k][lowest_bit(snipers)] & b.occupied;
        if (between != 0 && (between & (between - 1)) == 0 && (between & own)) pinned |= between;
    }
    return pinned;
}

// Whether a move needs no look-up at all: the side is not in check and the
// man is neither the king nor pinned, and the move is no en-passant capture
// (a pawn's diagonal step onto an empty square), which takes a man off a
// second square.
bool surely_legal(int from, int to, Bitboard pinned) {
    const int side = side_to_move;
    const int mover = board[from];
    if (mover == side * KING || (pinned & cell_bit(from))) return false;
    const int destination = is_promotion_code(to) ? from + side * promotion_step(to) : to;
    const int distance = destination > from ? destination - from : from - destination;
    return !(mover == side * PAWN && distance != 10 && distance != 20 && board[destination] == EMPTY);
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
        // The node's scan left the check state of the side to move.
        const Bitboard pinned = check_indicator == 0 ? pinned_men(before) : ~Bitboard{0};
        for (int i = 0; i < count; ++i) {
            const int from = move_from[ply][i], to = move_to[ply][i];
            total += surely_legal(from, to, pinned) || legal_by_sets(from, to, before);
        }
        return total;
    }
    for (int i = 0; i < count; ++i) {
        const int from = move_from[ply][i], to = move_to[ply][i];
        push_move(from, to);
        if (list_moves()) total += count_below(depth - 1);
        pop_move(from, to);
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
