#include "search.h"

#include "conditions.h"
#include "display.h"
#include "input.h"
#include "moves.h"
#include "output.h"
#include "position.h"
#include "pruning.h"
#include "terminal.h"

namespace marvelon {

int solutions_found;
int solutions_on_page;
bool pruning_enabled = true;
long waiting_hundredths;
SearchReporting search_reporting;

namespace {

// Set when the solution sink asks to end the search.
bool search_stopped = false;

constexpr int SOLUTIONS_PER_PAGE = 10;

// The memory of positions without solution pays from this many plies left
// on; below, the filters of the last two plies decide faster than a look-up.
constexpr int MEMORY_FROM_PLIES_LEFT = 3;

// The move under the index of a ply, as it will be made.
void print_move_to_try(int ply) {
    const PlyState& state = plies[ply];
    const int from = state.move_from[state.move_index];
    const int to_byte = state.move_to[state.move_index];
    const int target = is_promotion_code(to_byte) ? promotion_target(from, to_byte, side_to_move) : to_byte;
    print_move(board[from], from, to_byte, target, board[target]);
}

void print_progress_line() {
    out("\n");
    print_move_to_try(0);
    out(" %d / %d      moves so far: %8.0f", plies[0].move_index + 1, plies[0].move_count,
        static_cast<double>(moves_searched));
}

void print_solution(int depth) {
    ++solutions_found;
    if (++solutions_on_page > SOLUTIONS_PER_PAGE) {
        solutions_on_page = 1;
        // The time the reader spends at the page break is no search time.
        const long wait_start = clock_hundredths();
        press_return();
        waiting_hundredths += clock_hundredths() - wait_start;
    }
    out("\n");
    for (int ply = 0; ply < depth; ++ply) {
        const PlyState& state = plies[ply];
        const int from = state.move_from[state.move_index];
        print_move(state.moved_piece, from, state.move_to[state.move_index], state.target_square,
                   state.captured_content);
    }
    out("#");
}

Solution solution_at(int depth) {
    Solution solution{};
    solution.length = depth;
    for (int ply = 0; ply < depth; ++ply) {
        const PlyState& state = plies[ply];
        solution.moves[ply] = {state.moved_piece, state.move_from[state.move_index], state.move_to[state.move_index],
                               state.target_square, state.captured_content, state.gave_check};
    }
    return solution;
}

// Hands the line that reached the goal to the sink, or prints it.
void deliver_solution(int depth) {
    if (!search_reporting.take_solution) {
        print_solution(depth);
        return;
    }
    ++solutions_found;
    if (!search_reporting.take_solution(solution_at(depth))) search_stopped = true;
}

void print_progress_line_at_root() {
    if (current_ply == 0 && solutions_found == 0 && search_reporting.progress_lines) print_progress_line();
}

// After a move was taken back at the target depth with no legal reply found,
// or the mated side had no move at all, the position was mate (stalemate).
void note_mate_if_any(int depth) {
    if (current_ply == depth && !plies[depth].legal_reply_found) deliver_solution(depth);
}

// Walks back up after a move: takes moves back until a ply still has moves
// to try. Returns false when the root's moves are exhausted.
bool back_up(int depth, bool list_exhausted) {
    for (;;) {
        if (!list_exhausted) {
            take_back();
            // A legal reply to the mating move: no mate, leave the mating move.
            if (current_ply == depth && plies[depth].legal_reply_found) continue;
            if (plies[current_ply].move_index < plies[current_ply].move_count) return true;
        }
        note_mate_if_any(depth);
        if (current_ply == 0) return false;
        list_exhausted = false;
    }
}

// Depth-first over the per-ply move lists. At ply `depth` the mated side's
// replies are tried; each one leads to ply depth + 1 and is taken back at once.
void enumerate_helpmates(int depth) {
    for (;;) {
        print_progress_line_at_root();
        const bool rejected = make_move();
        const bool no_moves = !rejected && plies[current_ply].move_count == 0;
        if (!rejected && !no_moves && current_ply <= depth) continue;
        if (!back_up(depth, no_moves)) return;
        if (search_stopped) {
            while (current_ply > 0) take_back();
            return;
        }
    }
}

// ---- the pruned enumeration ----
//
// The same walk over the same move lists in the same order, recursively:
// it leaves out only moves and positions that provably lead to no solution,
// so the solutions come out as the plain enumeration prints them.

// The filters of the last plies and the reach test know what a mate needs;
// a stalemate needs none of it, so they stay off for it.
bool mate_filters_apply() { return play_rules.goal == Goal::MATE; }

void prepare_filter(MoveFilter& filter, int plies_left) {
    if (mate_filters_apply())
        prepare_move_filter(filter, plies_left);
    else
        filter.kind = FilterKind::NOTHING;
}

// The reach test counts the moves of both sides as if they took turns.
bool mate_provably_out_of_reach(int plies_left) {
    return mate_filters_apply() && play_rules.series_moves == 0 && mate_out_of_reach(plies_left);
}

// At the target depth the last move has given check (for a stalemate: has
// given none): it reaches the goal unless the other side has a legal reply.
void judge_mating_move(int depth) {
    PlyState& replies = plies[depth];
    MoveFilter filter;
    if (pruning_enabled) prepare_filter(filter, 0);
    while (replies.move_index < replies.move_count) {
        if (pruning_enabled && !filter_admits(filter, replies.move_from[replies.move_index], replies.move_to[replies.move_index])) {
            ++replies.move_index;
            continue;
        }
        const bool rejected = make_move();
        take_back();
        if (!rejected) return;
    }
    deliver_solution(depth);
}

void walk_moves(int depth);

// A position reached before the target depth: its moves, unless it is known
// to hold no solution.
void enter_position(int depth) {
    const int plies_left = depth - current_ply;
    if (plies[current_ply].move_count == 0 || mate_provably_out_of_reach(plies_left)) return;
    if (plies_left < MEMORY_FROM_PLIES_LEFT) {
        walk_moves(depth);
        return;
    }
    const PositionKey key = current_position_key(plies_left);
    if (known_without_solution(key)) return;
    const int solutions_before = solutions_found;
    walk_moves(depth);
    if (solutions_found == solutions_before) remember_no_solution(key);
}

void walk_moves(int depth) {
    PlyState& here = plies[current_ply];
    MoveFilter filter;
    prepare_filter(filter, depth - current_ply);
    while (here.move_index < here.move_count && !search_stopped) {
        print_progress_line_at_root();
        if (!filter_admits(filter, here.move_from[here.move_index], here.move_to[here.move_index])) {
            ++here.move_index;
            continue;
        }
        if (!make_move()) {
            if (current_ply == depth)
                judge_mating_move(depth);
            else
                enter_position(depth);
        }
        take_back();
    }
}

void enumerate_from_current_ply(int depth_left) {
    PlyState& ply = plies[current_ply];
    while (ply.move_index < ply.move_count) {
        const bool rejected = make_move();
        if (!rejected && depth_left > 1) enumerate_from_current_ply(depth_left - 1);
        take_back();
    }
}

void print_depth_conditions(int depth) {
    out("\niteration: %d", depth);
    if (movemating_piece != ANY_PIECE) out("\nmovemating_piece   %d", movemating_piece);
    if (matecaptured_piece != ANY_PIECE) out("\nmatecaptured_piece   %d", matecaptured_piece);
}

// The piece conditions are typed without colour; the colour follows from
// who mates at the first depth: with White to move, White mates at odd
// depths.
void colour_piece_conditions() {
    const bool white_mates = (side_to_move == WHITE) == (first_depth % 2 != 0);
    if (movemating_piece != ANY_PIECE) {
        const int code = movemating_piece < 0 ? -movemating_piece : movemating_piece;
        movemating_piece = static_cast<std::int8_t>(white_mates ? code : -code);
    }
    if (matecaptured_piece != ANY_PIECE && matecaptured_piece != 0) {
        const int code = matecaptured_piece < 0 ? -matecaptured_piece : matecaptured_piece;
        matecaptured_piece = static_cast<std::int8_t>(white_mates ? -code : code);
    }
}

// Depths the per-ply tables can hold, and a step that moves on.
bool depths_can_be_searched() {
    if (first_depth > last_depth) return true;
    if (first_depth < 1 || last_depth > MAX_DEPTH) {
        out("\n depths 1 to %d only!\n", MAX_DEPTH);
        return false;
    }
    if (first_depth < last_depth && depth_step < 1) {
        out("\n step 1 or more only!\n");
        return false;
    }
    return true;
}

}  // namespace

void print_search_speed(long start, long waited) {
    long elapsed = clock_hundredths() - start - waited;
    if (elapsed == 0) elapsed = 1;
    const double seconds = static_cast<double>(elapsed) / 100.0;
    const double moves = static_cast<double>(moves_searched);
    out("\nmoves searched (incl. illegal moves etc.) : %8.0f;      ", moves);
    out("\n %8.2f sec.", seconds);
    out("\n %8.0f nodes/sec.", moves / seconds);
}

void run_search(int depth) {
    // The last move is the mating side's: in a series the side to move makes
    // all moves but the last; otherwise the sides take turns.
    if (play_rules.series_moves > 0)
        mating_side = -side_to_move;
    else
        mating_side = depth % 2 != 0 ? side_to_move : -side_to_move;
    moves_searched = 0;
    solutions_on_page = 0;
    waiting_hundredths = 0;
    search_stopped = false;
    target_depth = depth;
    current_ply = 0;
    plies[0].move_index = 0;
    plies[0].mating_tracker = {mating_side_square, mating_side_allowance};
    plies[0].mated_tracker = {mated_side_square, mated_side_allowance};
    if (pruning_enabled) {
        start_no_solution_memory();
        walk_moves(depth);
    } else if (plies[0].move_count > 0) {
        enumerate_helpmates(depth);
    }
    plies[0].move_index = 0;
}

void search(int depth) {
    const long start = clock_hundredths();
    run_search(depth);
    print_search_speed(start, waiting_hundredths);
}

void solve() {
    if (!depths_can_be_searched()) {
        press_return();
        return;
    }
    colour_piece_conditions();
    int mirrorings = 0;
    for (int depth = first_depth; depth <= last_depth; depth += depth_step) {
        if (solutions_found > 0) break;
        print_depth_conditions(depth);
        search(depth);
        if (depth_step > 0 && depth_step % 2 != 0) {
            mirror_conditions();
            ++mirrorings;
        }
        if (depth_step < 1) break;  // a single depth
    }
    out("\n  solutions found : %d ", solutions_found);
    solutions_found = 0;
    if (mirrorings % 2 != 0) mirror_conditions();
    out("   (max. number of moves found in a position : %d)", largest_move_count);
    press_return();
}

void enumerate_lines(int depth) {
    target_depth = 0;
    current_ply = 0;
    plies[0].move_index = 0;
    if (depth > 0) enumerate_from_current_ply(depth);
    plies[0].move_index = 0;
}

}  // namespace marvelon
