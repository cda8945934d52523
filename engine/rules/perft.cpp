// Perft.  A move is legal when, after it has been made, the reply side's
// attack map does not reach the mover's king.  Above the last ply the reply
// side's own move generation (which builds that map and raises
// king_capture_flag) decides it, exactly as a search node finds an illegal
// move one ply later.  At the last ply the moves are only judged, not
// listed further, and that is where nearly all the work lies:
// - by a scan: the move is made, the reply side scanned and the move taken
//   back (the engine's own test, for every rule set);
// - by sets (orthodox rules): the position's men as bitboards, the move's
//   changes applied to them, and the enemy's reach of the own king asked by
//   a few look-ups from the king's square.  In a position not in check a
//   move of a man that is neither the king nor pinned, and is no en-passant
//   capture, cannot uncover the king and needs no look-up at all.  Castling
//   and a move onto the enemy king's square are judged by the scan.
#include "engine/rules/perft.h"

#include "engine/board/board.h"
#include "engine/board/makemove.h"
#include "engine/board/notation.h"
#include "engine/rules/attack_sets.h"
#include "engine/rules/attacks.h"
#include "engine/rules/bitboard.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/rules/slider_sets.h"

namespace korvane {

int8_t perft_leaf_test = LEAF_BY_SETS;

namespace {

// Whether the map of the side to move reaches the king of the side that has
// just moved.
bool side_to_move_reaches_king() {
    int king = position.side_to_move == WHITE ? position.black_king_square : position.white_king_square;
    return king != 0 && attacked_by(position.side_to_move, king);
}

// Legality of the move just made, from a scan of the reply side.
bool move_was_legal() {
    check.indicator = 0;
    check.second_direction = 0;
    check.king_capture_flag = 0;
    generation_mode = SCAN_MODE;
    generate_moves();
    return !side_to_move_reaches_king();
}

bool legal_by_scan(int from, int to) {
    push_move(from, to);
    const bool legal = move_was_legal();
    pop_move(from, to);
    return legal;
}

// Lists the moves of the side to move as a search node does: the side that
// has just moved is scanned for the check state, then the side to move is
// generated.  False when the side to move could take the enemy king, i.e.
// the move into this position was illegal.
bool list_moves() {
    build_node_maps();
    return check.king_capture_flag == 0 && !side_to_move_reaches_king();
}

// ---- leaves judged from sets --------------------------------------------------

// The rule sets whose legality the sets decide: orthodox pieces and no
// variant with rules of its own (the castling variants only change which
// castling moves are listed, and castling is scanned).
bool sets_judge_leaves() {
    return perft_leaf_test == LEAF_BY_SETS && variant_selected == 0 && orthodox_directions;
}

// Where a listed move lands (a promotion code names its file step) and how
// far it goes.
struct MoveShape {
    int destination;
    int distance;
};
MoveShape shape_of(int from, int to) {
    const int destination = is_promotion_code(to) ? from + position.side_to_move * promotion_step(to) : to;
    return {destination, destination > from ? destination - from : from - destination};
}

// A pawn's diagonal step onto an empty square: en passant, as make takes it.
bool is_en_passant(int mover, const MoveShape& move) {
    return mover == position.side_to_move * PAWN && move.distance != 10 && move.distance != 20 &&
           board[move.destination] == EMPTY;
}

// The move (from, to) of the side to move on the sets of the board before
// it: the men it moves and takes changed, then the enemy's reach of the own
// king.
bool legal_by_sets(int from, int to, const BoardSets& before) {
    const int side = position.side_to_move;
    const int mover = board[from];
    const MoveShape move = shape_of(from, to);
    const int enemy_king = side > 0 ? position.black_king_square : position.white_king_square;
    const bool king_move = mover == side * KING;
    if ((king_move && move.distance == 2) || move.destination == enemy_king) return legal_by_scan(from, to);
    BoardSets after = before;
    Bitboard* enemy_kind = side > 0 ? after.black_kind : after.white_kind;
    const Bitboard from_bit = cell_bit(from), to_bit = cell_bit(move.destination);
    const int taken = board[move.destination];
    if (taken * side <= -PAWN) enemy_kind[taken < 0 ? -taken : taken] &= ~to_bit;
    after.occupied = (after.occupied & ~from_bit) | to_bit;
    if (is_en_passant(mover, move)) {
        const Bitboard passed = cell_bit(move.destination - 10 * side);
        enemy_kind[PAWN] &= ~passed;
        after.occupied &= ~passed;
    }
    const int own_king = king_move ? move.destination : (side > 0 ? position.white_king_square : position.black_king_square);
    return own_king == 0 || !side_reaches(-side, own_king, after);
}

// The side to move's men that stand alone between their king and an enemy
// rook, bishop or queen on the line joining them: only their moves (and the
// king's, and en passant) can uncover the king.
Bitboard pinned_men(const BoardSets& b) {
    const int side = position.side_to_move;
    const int king = side > 0 ? position.white_king_square : position.black_king_square;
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

// Whether a move needs no look-up at all, in a position not in check: the
// man is neither the king nor pinned, and the move takes no man off a second
// square.
bool surely_legal(int from, int to, Bitboard pinned) {
    const int mover = board[from];
    if (mover == position.side_to_move * KING || (pinned & cell_bit(from))) return false;
    return !is_en_passant(mover, shape_of(from, to));
}

uint64_t count_leaves_by_sets() {
    const int ply = position.current_ply;
    const int count = generated_count;
    const BoardSets& before = men_sets;
    // The node's scan has just left the check state of the side to move; in
    // check every move is looked up.
    const Bitboard pinned = check.indicator == 0 ? pinned_men(before) : ~Bitboard{0};
    uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        const int from = move_from[ply][i], to = move_to[ply][i];
        total += surely_legal(from, to, pinned) || legal_by_sets(from, to, before);
    }
    return total;
}

// ---- the tree -------------------------------------------------------------------

// The legal moves of a position whose list stands at current_ply.
uint64_t count_leaves() {
    if (sets_judge_leaves()) return count_leaves_by_sets();
    const int ply = position.current_ply;
    const int count = generated_count;
    uint64_t total = 0;
    for (int i = 0; i < count; ++i) total += legal_by_scan(move_from[ply][i], move_to[ply][i]);
    return total;
}

// Sequences below a position whose list stands at current_ply.
uint64_t count_below(int depth) {
    if (depth == 1) return count_leaves();
    const int ply = position.current_ply;
    const int count = generated_count;
    uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        int from = move_from[ply][i], to = move_to[ply][i];
        push_move(from, to);
        if (list_moves()) total += count_below(depth - 1);
        pop_move(from, to);
    }
    return total;
}

bool depth_in_range(int depth) {
    return depth >= 1 && depth <= PERFT_DEPTH_LIMIT && position.current_ply >= 0 &&
           position.current_ply + depth < MOVE_LIST_PLIES;
}

}  // namespace

uint64_t perft(int depth) {
    if (depth == 0) return 1;
    if (!depth_in_range(depth)) return 0;
    list_moves();
    return count_below(depth);
}

uint64_t perft_divide(int depth, DivideReport report) {
    if (!depth_in_range(depth)) return 0;
    list_moves();
    const int ply = position.current_ply;
    const int count = generated_count;
    uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        int from = move_from[ply][i], to = move_to[ply][i];
        push_move(from, to);
        bool legal = depth == 1 ? move_was_legal() : list_moves();
        uint64_t below = legal && depth > 1 ? count_below(depth - 1) : (legal ? 1 : 0);
        pop_move(from, to);
        if (!legal) continue;
        report(from, to, below);
        total += below;
    }
    return total;
}

}  // namespace korvane
