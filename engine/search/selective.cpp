// Selective search: the two moving limits of a path (horizon and depth
// limit), stand-pat beyond the horizon, the filter of selective nodes and
// the node budgets of the mate search.
#include "engine/search/selective.h"

#include "engine/board/board.h"
#include "engine/board/variant.h"
#include "engine/config/experiments.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/eval/eval.h"
#include "engine/io/happens.h"
#include "engine/io/output.h"
#include "engine/io/records.h"
#include "engine/rules/attack_sets.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/search/diagnostics.h"
#include "engine/search/hash.h"
#include "engine/search/lines.h"
#include "engine/search/ordering.h"
#include "engine/search/search.h"

namespace korvane {

namespace {

// Extension beyond the limits of a path: the limits never pass the last ply
// of the search stack.
void raise_limit(int32_t& limit) {
    if (limit < MAX_SEARCH_PLY) ++limit;
}

bool traced(int p) { return korvane_trc != nullptr && trace_file_depth >= p; }

// Whether the side to move could take the king of the side that has just
// moved: the move into the node was illegal.  The side to move's attacks
// are scanned early for this; a node that is not in check has no check state
// to lose.
bool move_into_node_was_illegal() {
    scan_for_opponent_into_sets();
    const bool takes_king = check.indicator != 0;
    if (takes_king) clear_check_line();
    check.indicator = 0;
    check.second_direction = 0;
    return takes_king;
}

bool behind_since_root(int p) {
    const int32_t now = position.white_material[p] - position.black_material[p];
    const int32_t root = position.white_material[0] - position.black_material[0];
    return position.side_to_move == WHITE ? now < root : now > root;
}

}  // namespace

void Search::horizon_extension(int p) {
    if (p >= horizon || ply[p].extension_counter < dynamic_limit) return;
    happens[HAPPENS_HORIZON_EXTENSION] = 'G';
    ply[p].extension_counter -= dynamic_limit;
    if (depth_limit < MAX_SEARCH_PLY) {
        ++horizon;
        ++depth_limit;
    }
}

bool Search::null_move_allowed(int p) {
    if (p > horizon - 2 || ply[p].in_check) return false;
    if (ply[p - 1].null_move_request != NO_NULL_MOVE || iteration_depth <= 0) return false;
    const int32_t needed = KING_VALUE + 800;
    if (position.white_material[p] <= needed || position.black_material[p] <= needed) return false;
    if (experiment(Experiment::NO_NULL_MOVE) || bishop_pair_switch(BishopPairSwitch::NO_NULL_MOVE)) return false;
    return !(session.play_mode == PLAY_ENDLESS && game.engine_side != WHITE);
}

void Search::null_move(int p) {
    if (!null_move_allowed(p)) return;
    ply[p].null_move_request = NULL_MOVE_REQUESTED;
    position.ply_state[p].null_move = 1;
    --horizon;
    --depth_limit;
}

void Search::depth_extension(int p) {
    if (p < horizon || ply[p].extension_counter < dynamic_limit) return;
    if (ply[p].in_check || ply[p].null_move_done) return;
    happens[HAPPENS_DEPTH_EXTENSION] = 'H';
    ply[p].extension_counter -= dynamic_limit;
    raise_limit(depth_limit);
}

// Takes the static value v as the node's value when it is better for the
// side to move; true when that already refutes the parent's move.
bool Search::stand_on_value(int p, int32_t v) {
    ply[p].stand_pat_node = 1;
    if (p == horizon) ply[p].horizon_mark = HORIZON_STAND_PAT;
    if (experiment(Experiment::CUT_VALUE)) ply[p].cut_value = v;
    if (!experiment(Experiment::KEEP_BEST)) ply[p].best = v;
    if (position.side_to_move == WHITE) {
        if (v > ply[p].value) ply[p].value = v;
    } else if (v < ply[p].value) {
        ply[p].value = v;
    }
    if (screen_trace_depth >= p) {
        print_search_line();
        out(" (sel) ");
    }
    const bool cut = position.side_to_move == WHITE ? ply[p].value >= ply[p - 1].value
                                           : ply[p].value <= ply[p - 1].value;
    if (cut) result_code = RESULT_VALUE_KNOWN;
    return cut;
}

// Stand-pat; true when the node is cut on its static value.  A node reached
// by an illegal move never stands pat: its list must be generated so that
// the walk sees the king capture and takes the move back.
bool Search::stand_pat(int p) {
    if (check.king_capture_flag || p < horizon || ply[p].in_check) return false;
    if (move_into_node_was_illegal()) return false;
    // No man of the side to move reaches the enemy king, and the node is
    // not in check: the node's generation, should it come, walks every man
    // and marks the very map this scan has just made.  Nothing until then
    // moves a man or writes a map (the quiet test and the evaluation read
    // them), so the generation need not mark it again.
    side_to_move_scanned = true;
    if (iteration_depth == 0) {
        if (ply[p].in_check) return false;
        selective_filter.on = 1;
        if (p < 7) return false;
    } else {
        if (ply[p].in_check || p < horizon + quiet_depth || !quiet_test()) return false;
    }
    selective_filter.on = 1;
    const int32_t v = evaluate();
    if (traced(p)) trace_printf(" v-sel=%d", v);
    if (experiment(Experiment::MATERIAL_ONLY)) ply[p].material_only_mark = 1;
    return stand_on_value(p, v);
}

// Experiment 33: a side that has lost material since the root may stand on
// its static value (the recapture value).
bool Search::recapture_value(int p) {
    if (!experiment(Experiment::RECAPTURE_VALUE)) return false;
    if (ply[p].stand_pat_node && iteration_depth <= 0) return false;
    if (ply[p].in_check) return false;
    if (!(iteration_depth == 0 || p > horizon + 3) || !behind_since_root(p)) return false;
    selective_filter.on = 1;
    const int32_t v = evaluate();
    happens[HAPPENS_RECAPTURE_VALUE] = 'D';
    ply[p].value = v;
    if (traced(p)) trace_printf(" v-recap=%d", v);
    if (p == horizon) ply[p].horizon_mark = HORIZON_STAND_PAT;
    if (!experiment(Experiment::KEEP_BEST)) ply[p].best = ply[p].value;
    if (screen_trace_depth >= p) {
        print_search_line();
        out(" (sel-recap) ");
    }
    ply[p].stand_pat_node = 1;
    return false;
}

int breadth_of(double x, int ply) {
    if (ply == 0) return BREADTH_UNLIMITED;
    if (x < 2) return 0;
    if (x < 1000) return 1;
    if (x < 1000000) return 2;
    if (x < 100000000) return 4;
    if (x < 900000000) return 8;
    return BREADTH_UNLIMITED;
}

bool Search::take_selective_decisions(int p) {
    horizon_extension(p);
    null_move(p);
    if (quiet_depth > 0) happens[HAPPENS_QUIET_DEPTH] = 'E';
    depth_extension(p);
    if (stand_pat(p)) return true;
    recapture_value(p);
    return false;
}

void Search::set_node_budget(int p) {
    const int n = ply[p].move_count;
    if (n <= 0) {
        ply[p].node_budget = ply[p - 1].node_budget;
        return;
    }
    const int mover = -position.side_to_move;
    if (mover == game.engine_side) {
        const int b = breadth_of(ply[p].node_budget, p);
        const int share = b == 0 ? 1 : (n < b ? n : b);
        ply[p].node_budget = ply[p - 1].node_budget / share;
    } else {
        ply[p].node_budget = ply[p - 1].node_budget / n;
    }
}

bool Search::quiet_test() {
    quiet_flag = 1;
    const int side = position.side_to_move;
    const int first = side == WHITE ? 0 : 5;
    static constexpr int KINDS[4] = {WHITE_ROOKS, WHITE_BISHOPS, WHITE_KNIGHTS, WHITE_QUEENS};
    for (int kind : KINDS) {
        const PieceList& list = position.piece_list[first + kind];
        for (int i = 0; i < list.count; ++i) {
            const int square = list.squares[i];
            if (!attacked_by(-side, square)) continue;
            const int attacker = map_entry(-side, square);
            const int man = board[square];
            const int32_t attacker_value = piece_value[attacker < 0 ? -attacker : attacker];
            const int32_t own_value = piece_value[man < 0 ? -man : man];
            if (!attacked_by(side, square) || attacker_value - own_value < -80 ||
                static_exchange(square) > 80) {
                quiet_flag = 0;
                return false;
            }
        }
    }
    return true;
}

void Search::advance_to_next_move(int at_ply) {
    if (ply[at_ply].value == ply[at_ply + 1].mated_value) {
        ply[at_ply].move_index = LIST_ABANDONED;
        return;
    }
    const bool selective = ply[at_ply].stand_pat_node != 0;
    const int count = ply[at_ply].move_count;
    bool cut_short = false;
    int i = ply[at_ply].move_index + 1;
    for (; i < count; ++i) {
        if (!selective) break;
        if ((at_ply > horizon + 7 && i > 2) || (at_ply > horizon + 11 && i > 1)) {
            cut_short = true;
            continue;
        }
        const int32_t pre = ply[at_ply].prevalue[i];
        const bool poor = position.side_to_move == WHITE ? pre <= -50 : pre >= 50;
        if (at_ply >= horizon && !experiment(Experiment::NO_PREVALUE_FILTER) && poor) continue;
        break;
    }
    ply[at_ply].move_index = static_cast<int16_t>(i);
    if (i >= count && !cut_short && (settings.use_hashtables == 78 || settings.use_hashtables == 79))
        finalise_entry(at_ply, ply[at_ply].best);
}

}  // namespace korvane
