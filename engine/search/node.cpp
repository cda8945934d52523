// Node entry: every step down the tree makes one move, pushes one ply and
// decides whether the new position is already settled (a draw, a repetition,
// a stored value, a won variant position, a quiet leaf) or must be expanded
// into a move list for the walk.
#include <cstdlib>

#include "engine/board/board.h"
#include "engine/board/consistency.h"
#include "engine/board/lines.h"
#include "engine/board/makemove.h"
#include "engine/board/notation.h"
#include "engine/board/random.h"
#include "engine/board/variant.h"
#include "engine/config/experiments.h"
#include "engine/config/settings.h"
#include "engine/eval/eval.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/rules/attacks.h"
#include "engine/rules/game_end.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/search/diagnostics.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "engine/search/selective.h"

namespace korvane {

namespace {

bool traced(int ply) { return korvane_trc != nullptr && trace_file_depth >= ply; }

void trace_square(int square) {
    trace_printf("%1c%1c", 'a' + (square - 10) % 10 - 1, '0' + (square - 10) / 10);
}

int value_of(int code) { return piece_value[code < 0 ? -code : code]; }

// ---- terminal tests -----------------------------------------------------

int count_of(int list) { return position.piece_list[list].count; }

// King and one pawn against a bare king with the defending king directly
// in front of the pawn (and not on its last rank): a draw.
bool pawn_blocked_by_king() {
    if (experiment(Experiment::PAWN_DRAWS_OFF)) return false;
    const int p = position.current_ply;
    const int pawn = piece_value[PAWN];
    if (position.black_material[p] == KING_VALUE && position.white_material[p] == KING_VALUE + pawn &&
        count_of(WHITE_PAWNS) == 1) {
        const int king = position.black_king_square;
        if (board[king - 10] == PAWN && king < SQUARE_A8) return true;
    }
    if (position.white_material[p] == KING_VALUE && position.black_material[p] == KING_VALUE + pawn &&
        count_of(BLACK_PAWNS) == 1) {
        const int king = position.white_king_square;
        if (board[king + 10] == -PAWN && king > SQUARE_H1) return true;
    }
    return false;
}

// Rook pawns with a bishop that does not control the promotion corner,
// against a bare king standing in that corner.  `first` is the stronger
// side's queen list index (WHITE_QUEENS or BLACK_QUEENS).
bool wrong_bishop_corner(int first, int bare_king, const int corners[2], const int regions[2][4]) {
    const PieceList& pawns = position.piece_list[first + WHITE_PAWNS];
    const PieceList& bishops = position.piece_list[first + WHITE_BISHOPS];
    if (bishops.count == 0 || bishops_on_one_colour(bishops) != 0) return false;
    for (int c = 0; c < 2; ++c) {
        bool in_region = false;
        for (int i = 0; i < 4; ++i) in_region |= regions[c][i] == bare_king;
        if (!in_region) continue;
        const int file = (corners[c] - 10) % 10;
        bool all_on_file = true;
        for (int i = 0; i < pawns.count; ++i) all_on_file &= (pawns.squares[i] - 10) % 10 == file;
        if (all_on_file && square_colour(bishops.squares[0]) != square_colour(corners[c])) return true;
    }
    return false;
}

// Endings known to be drawn, from ply 4 on: two knights alone, and rook
// pawns with the wrong bishop.
bool known_drawn_ending() {
    static constexpr int WHITE_CORNERS[2] = {SQUARE_A8, SQUARE_H8};
    static constexpr int WHITE_REGIONS[2][4] = {{91, 92, 81, 82}, {97, 98, 87, 88}};
    static constexpr int BLACK_CORNERS[2] = {SQUARE_A1, SQUARE_H1};
    static constexpr int BLACK_REGIONS[2][4] = {{21, 22, 31, 32}, {27, 28, 37, 38}};
    const int p = position.current_ply;
    int strong;
    if (position.black_material[p] == KING_VALUE && count_of(WHITE_QUEENS) == 0 && count_of(WHITE_ROOKS) == 0)
        strong = WHITE_QUEENS;
    else if (position.white_material[p] == KING_VALUE && count_of(BLACK_QUEENS) == 0 && count_of(BLACK_ROOKS) == 0)
        strong = BLACK_QUEENS;
    else
        return false;
    const int pawns = count_of(strong + WHITE_PAWNS);
    if (pawns == 0) return count_of(strong + WHITE_KNIGHTS) == 2 && count_of(strong + WHITE_BISHOPS) == 0;
    if (strong == WHITE_QUEENS) return wrong_bishop_corner(strong, position.black_king_square, WHITE_CORNERS, WHITE_REGIONS);
    return wrong_bishop_corner(strong, position.white_king_square, BLACK_CORNERS, BLACK_REGIONS);
}

bool material_draw(int p) {
    if (variant_selected != 0) return false;
    if ((position.captured_piece[p - 1] != EMPTY || p == 1) && insufficient_material()) return true;
    if (pawn_blocked_by_king()) return true;
    return p >= 4 && known_drawn_ending();
}

// Step 12: at the depth limit only a direct check is looked at further.  The
// check test relies on the man now standing on the destination; a bad code
// there beeps and the test goes on (it then finds no check).
bool checks_at_horizon(int from, int to, int mover) {
    const int destination = destination_of(from, to, mover);
    if (!is_man_code(board[destination])) out_bell();
    return gives_check(from, destination) != 0;
}

}  // namespace

void Search::trace_entry(int p, int from, int to) {
    if (!traced(p)) return;
    if (p == 1) trace_printf("    NODES=%8.0f    ", node_count);
    if (p == 2) trace_printf("    ");
    trace_printf(" ");
    trace_square(from);
    trace_square(to);
    trace_printf("(%d)", p);
    if (print_prevalues == 1 && p >= 1 && ply[p - 1].move_index < MOVE_ROW_ROOM)
        trace_printf(" preval:%d", ply[p - 1].prevalue[ply[p - 1].move_index]);
}

// The random term of a root move: larger while many black men are at home,
// so that the engine varies its opening play.
void Search::draw_root_random() {
    const int h = game.home_piece_count;
    const int r = next_random();
    const int t = (r % 13 - 6) * h / (h == 8 ? 4 : 8);
    root_random = h > 5 ? t * settings.open_random_moves_weight / 8 : 0;
}

// A new queen deep in the tree extends the search, more so at the depth
// limit where it would otherwise go unseen.
void Search::extend_for_queen_promotion(int at_ply) {
    int32_t& counter = ply[at_ply].extension_counter;
    int32_t quarter = dynamic_limit / 4;
    if (at_ply < depth_limit - 1)
        counter += 3;
    else if (at_ply == depth_limit)
        counter += 2 * quarter + 2;
    else
        counter += quarter + 3;
}

void Search::extend_for_capture(int at_ply, int captured) {
    int value = value_of(captured);
    if (value == piece_value[QUEEN])
        ply[at_ply].extension_counter += 5;
    else if (value == piece_value[ROOK])
        ply[at_ply].extension_counter += 4;
    else if (value == piece_value[BISHOP] || value == piece_value[KNIGHT])
        ply[at_ply].extension_counter += 3;
    else
        ply[at_ply].extension_counter += 1;
}

// The move just made into `ply` by `mover` adds to the extension counter
// when it captured or made a new queen.
void Search::count_move_extensions(int at_ply, int from, int to, int mover) {
    if (from == to) return;
    if (position.moved_piece[at_ply - 1] == mover * PAWN && is_promotion_code(to)) {
        const int piece = variant_number == SHATRANJ ? QUEEN : promotion_piece(to);
        if (piece == QUEEN && at_ply > 3) extend_for_queen_promotion(at_ply);
    }
    const int captured = position.captured_piece[at_ply - 1];
    if (captured != EMPTY) extend_for_capture(at_ply, captured);
}

// Step 3: the ply's records before the move is made.  `mover` is the side
// making the move into ply p.
void Search::initialise_ply(int p, int mover) {
    ply[p].best = mover == WHITE ? MATE_VALUE + p : -MATE_VALUE - p;
    ply[p].cut_value = NO_CUT_VALUE;
    ply[p].extension_counter = ply[p - 1].extension_counter;
    ply[p].legal_count = LEGAL_UNCOUNTED;
    ply[p].move_count = 0;
    ply[p].move_index = 0;
    ply[p].in_check = 0;
    ply[p].stand_pat_node = 0;
    ply[p].null_move_request = NO_NULL_MOVE;
    ply[p].null_move_done = ply[p - 1].null_move_done;
    ply[p].material_only_mark = ply[p - 1].material_only_mark;
    if (p >= 2) {
        // Fail-hard: the node starts at the bound its side already holds
        // two plies up, or at its own mated value while that side has none.
        ply[p].value = ply[p - 2].value == ply[p - 2].mated_value ? ply[p].mated_value : ply[p - 2].value;
        return;
    }
    ply[1].value = ply[1].mated_value;
    draw_root_random();
    if (ply[0].move_index == 0) ply[1].extension_counter += 4;
}

// Rooksquare: a man reaching the far corners wins; extinction: a side that
// loses the last man of any kind has lost.  Returns true when settled.
bool Search::variant_settles(int p, int mover) {
    if (variant_number == ROOKSQUARE) {
        if (board[SQUARE_A8] >= PAWN || board[SQUARE_H8] >= PAWN) {
            ply[p].value = MATE_VALUE - p;
            return true;
        }
        if (board[SQUARE_A1] <= -PAWN || board[SQUARE_H1] <= -PAWN) {
            ply[p].value = p - MATE_VALUE;
            return true;
        }
    }
    if (variant_number == EXTINCT && extinction_flag != 0) {
        for (const PieceList& list : position.piece_list) {
            if (list.count != 0) continue;
            ply[p].value = mover == WHITE ? EXTINCTION_WIN - p : p - EXTINCTION_WIN;
            return true;
        }
    }
    return false;
}

// Fifty-move rule and repetition: the new position's keys against those of
// every second earlier position with the same side to move, back to the last
// capture or pawn move, continuing into the game history before ply 0.
bool Search::repetition_draw(int p) {
    const int k = position.ply_state[p].fifty_move_clock;
    if (k >= 100) return true;
    const uint32_t a = position.ply_state[p].key_a;
    const uint32_t b = position.ply_state[p].key_b;
    for (int q = p - 4; q >= p - k; q -= 2) {
        uint32_t qa = 0, qb = 0;
        if (q >= 0) {
            qa = position.ply_state[q].key_a;
            qb = position.ply_state[q].key_b;
        } else if (game.history_last + q >= 0 && game.history_last + q < HISTORY_SIZE) {
            qa = game.history_key_a[game.history_last + q];
            qb = game.history_key_b[game.history_last + q];
        }
        if (qa == a && qb == b) {
            repeat_count += 1;
            return true;
        }
    }
    return false;
}

void Search::settle(int p, int32_t value, int code) {
    ply[p].value = value;
    result_code = code;
}

// Step 13: attack maps, check state, the selective decisions and the list.
void Search::expand_node(int p) {
    scan_side_that_moved_into_sets();
    const int king = position.side_to_move == WHITE ? position.white_king_square : position.black_king_square;
    ply[p].in_check = king != 0 && attacked_by(-position.side_to_move, king) ? 1 : 0;
    selective_filter.on = 0;
    side_to_move_scanned = false;
    if (take_selective_decisions(p)) return;  // stood pat and cut
    rejected_count = 0;
    check.king_capture_flag = 0;
    generate_list(side_to_move_scanned);
    if (iteration_depth == 0 && !check.king_capture_flag) set_node_budget(p);
    // A filtered list that left moves out says nothing about mate or
    // stalemate: a stand-pat node, or a mate-search node where the side
    // seeking the mate (the root side, to move at the even plies) simply has
    // no check left; that node keeps the value it was entered with, "nothing
    // found".  (A mate-search node with checks keeps its count of them: the
    // node budget measures its breadth by that count.)
    const bool out_of_checks = iteration_depth == 0 && p % 2 == 0 && selective_filter.on && ply[p].move_count == 0;
    if (rejected_count > 0 && (ply[p].stand_pat_node || out_of_checks)) ply[p].legal_count = LEGAL_NOT_JUDGED;
    if (check.king_capture_flag) pseudomove_count += 1;
}

// Steps 7 to 12 for a node reached by a real move; true when it is settled
// or is a quiet leaf.
bool Search::settled_before_expansion(int p, int from, int to, int mover, bool candidate) {
    if (variant_selected != 0 && variant_settles(p, mover)) {
        result_code = RESULT_TERMINAL;
        return true;
    }
    if (material_draw(p) || repetition_draw(p)) {
        settle(p, settings.draw_score, RESULT_TERMINAL);
        return true;
    }
    if (candidate && table_hit(p)) {
        settle(p, current_entry.value, RESULT_TERMINAL);
        return true;
    }
    if (p < depth_limit) return false;
    last_ply_count += 1;
    if (checks_at_horizon(from, to, mover)) return false;
    ply[p].legal_count = LEGAL_NOT_JUDGED;
    ply[p].in_check = 0;
    return true;
}

void Search::finish_entry(int p) {
    ply[p].entry_depth_limit = static_cast<int8_t>(depth_limit);
    ply[p].entry_horizon = static_cast<int8_t>(horizon);
    node_count += 1;
}

void Search::print_progress(int p, int from, int to) {
    if (screen_info != 1 || (p != 1 && p != 2)) return;
    if (p == 1) out("\n  ");
    if (p == 2 && ply[1].move_index >= LIST_ABANDONED) {
        out("*");
        return;
    }
    int code = board[to > 98 ? destination_of(from, to, -position.side_to_move) : to];
    print_piece_letter(code);
    print_square(from);
    print_square(destination_of(from, to, -position.side_to_move));
    out(p == 1 ? " : " : "  ");
}

int Search::enter_node(int from, int to, int make_only) {
    const int mover = position.side_to_move;
    const int p = position.current_ply + 1;
    ++position.current_ply;
    ++position.parent_ply;
    result_code = RESULT_CONTINUE;
    check.king_capture_flag = 0;
    trace_entry(p, from, to);
    initialise_ply(p, mover);

    make_move(from, to);
    count_move_extensions(p, from, to, mover);
    position.side_to_move = static_cast<int8_t>(-mover);
#ifdef KORVANE_CHECKED
    check_position(p, position.side_to_move, "make");
#endif
    print_progress(p, from, to);

    if (from == to) {
        ply[p].legal_count = LEGAL_NOT_JUDGED;
        ply[p].null_move_done = 1;
        expand_node(p);
        finish_entry(p);
        return result_code;
    }

    bool candidate = false;
    if (p < selective_depth + iteration_depth && settings.use_hashtables > 0) {
        candidate = probe_table(p);
        if (candidate && table_cut(p)) {
            settle(p, current_entry.value, RESULT_VALUE_KNOWN);
            finish_entry(p);
            return result_code;
        }
    } else {
        current_entry.from = 0;
        current_entry.final = 0;
    }
    if (make_only == 1 || !settled_before_expansion(p, from, to, mover, candidate)) {
        if (make_only != 1) expand_node(p);
    }
    finish_entry(p);
    return result_code;
}

void Search::play_move(int from, int to) {
    const int mover = position.side_to_move;
    ++position.current_ply;
    ++position.parent_ply;
    ply[position.current_ply].extension_counter = ply[position.current_ply - 1].extension_counter;
    make_move(from, to);
    count_move_extensions(position.current_ply, from, to, mover);
    position.side_to_move = static_cast<int8_t>(-position.side_to_move);
}

void Search::take_back_move(int from, int to) { pop_move(from, to); }

}  // namespace korvane
