#include "search.h"

#include <cstdio>
#include <memory>
#include <thread>

#include "conditions.h"
#include "display.h"
#include "goal.h"
#include "input.h"
#include "moves.h"
#include "output.h"
#include "position.h"
#include "pruning.h"
#include "terminal.h"
#include "walk.h"

namespace marvelon {

SearchOptions search_options;
int solutions_found;
int solutions_on_page;
long waiting_hundredths;

void SolutionSink::root_move(const LineMove&, int, int, std::uint64_t) {}
void SolutionSink::note(const char*) {}

int threads_to_use(int threads) {
    if (threads > 0) return threads;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

namespace {

constexpr int SOLUTIONS_PER_PAGE = 10;

// The memory of positions without solution pays from this many plies left
// on; below, the filters of the last two plies decide faster than a look-up.
constexpr int MEMORY_FROM_PLIES_LEFT = 3;
// Where the goal-directed bounds judge the positions two plies before the
// mate, the memory pays from two plies left (positions reached again by
// moves made in another order are met there most often). There the bounds
// refuse most positions, for less than a look-up that misses the cache
// costs: they are asked first, and the memory keeps the positions they let
// through and that are walked in vain.
constexpr int MEMORY_WITH_GOAL_FROM_PLIES_LEFT = 2;

// The goal-directed bounds are asked from this many plies left on; with
// fewer, the filter of the mating move judges each move more closely.
constexpr int GOAL_FROM_PLIES_LEFT = 2;

// Nor are they asked in a helpmate of fewer plies than this: there the
// filters of the last plies leave little for them to cut, and making their
// tables costs more than they save.
constexpr int GOAL_FROM_DEPTH = 5;

LineMove line_move(int piece, int from, int to_byte, int target, int captured, bool gives_check) {
    return {piece, from, to_byte, target, captured, gives_check};
}

}  // namespace

LineMove move_made_at(const SearchState& state, int ply) {
    const PlyState& made = state.plies[ply];
    return line_move(made.moved_piece, made.move_from[made.move_index], made.move_to[made.move_index],
                     made.target_square, made.captured_content, made.gave_check);
}

LineMove move_to_try(const SearchState& state, int ply) {
    const PlyState& here = state.plies[ply];
    const int from = here.move_from[here.move_index];
    const int to_byte = here.move_to[here.move_index];
    const int side = state.board[from] > 0 ? WHITE : BLACK;
    const int target = is_promotion_code(to_byte) ? promotion_target(from, to_byte, side) : to_byte;
    return line_move(state.board[from], from, to_byte, target, state.board[target], false);
}

namespace {

void report_root_move(Walk& walk) {
    if (!walk.reports_root_moves || walk.state.current_ply != 0 || walk.solutions != 0) return;
    const PlyState& root = walk.state.plies[0];
    walk.sink.root_move(move_to_try(walk.state, 0), root.move_index + 1, root.move_count,
                        walk.state.moves_searched);
}

void hand_over_solution(Walk& walk) {
    LineMove line[MAX_DEPTH];
    for (int ply = 0; ply < walk.depth; ++ply) line[ply] = move_made_at(walk.state, ply);
    ++walk.solutions;
    walk.sink.solution(line, walk.depth);
}

// ---- the plain enumeration ----

// After a move was taken back at the target depth with no legal reply found,
// or the mated side had no move at all, the position was mate (stalemate).
void note_mate_if_any(Walk& walk) {
    const SearchState& s = walk.state;
    if (s.current_ply == walk.depth && !s.plies[walk.depth].legal_reply_found) hand_over_solution(walk);
}

// Walks back up after a move: takes moves back until a ply still has moves
// to try. Returns false when the root's moves are exhausted.
bool back_up(Walk& walk, bool list_exhausted) {
    SearchState& s = walk.state;
    for (;;) {
        if (!list_exhausted) {
            take_back(s);
            // A legal reply to the mating move: no mate, leave the mating move.
            if (s.current_ply == walk.depth && s.plies[walk.depth].legal_reply_found) continue;
            if (s.plies[s.current_ply].move_index < s.plies[s.current_ply].move_count) return true;
        }
        note_mate_if_any(walk);
        if (s.current_ply == 0) return false;
        list_exhausted = false;
    }
}

}  // namespace

// Depth-first over the per-ply move lists. At ply `depth` the mated side's
// replies are tried; each one leads to ply depth + 1 and is taken back at once.
void enumerate_every_line(Walk& walk) {
    SearchState& s = walk.state;
    if (s.plies[0].move_count == 0) return;
    for (;;) {
        if (walk.stopped()) {
            while (s.current_ply > 0) take_back(s);
            return;
        }
        report_root_move(walk);
        const bool rejected = make_move(s);
        const bool no_moves = !rejected && s.plies[s.current_ply].move_count == 0;
        if (!rejected && !no_moves && s.current_ply <= walk.depth) continue;
        if (!back_up(walk, no_moves)) return;
    }
}

// ---- the pruned and goal-directed walks ----
//
// The same walk over the same move lists in the same order, recursively:
// it leaves out only moves and positions that provably lead to no solution,
// so the solutions come out as the plain enumeration prints them.

namespace {

// At the target depth the last move has given check (for a stalemate: has
// given none): it reaches the goal unless the other side has a legal reply.
void judge_mating_move(Walk& walk) {
    SearchState& s = walk.state;
    PlyState& replies = s.plies[walk.depth];
    MoveFilter filter;
    prepare_move_filter(s, filter, 0);
    while (replies.move_index < replies.move_count) {
        if (!filter_admits(s, filter, replies.move_from[replies.move_index], replies.move_to[replies.move_index])) {
            ++replies.move_index;
            continue;
        }
        const bool rejected = make_move(s);
        take_back(s);
        if (!rejected) return;
    }
    hand_over_solution(walk);
}

bool goal_bounds_asked(const Walk& walk) {
    return walk.mode == SearchMode::GOAL_DIRECTED && walk.depth >= GOAL_FROM_DEPTH;
}

}  // namespace

bool may_hold_solution(const Walk& walk) {
    const SearchState& s = walk.state;
    const int plies_left = walk.depth - s.current_ply;
    if (s.plies[s.current_ply].move_count == 0) return false;
    // The pruning's own bounds first: they cost less and refuse most of
    // what the goal-directed ones would.
    if (mate_out_of_reach(s, plies_left)) return false;
    return !goal_bounds_asked(walk) || plies_left < GOAL_FROM_PLIES_LEFT || mating_picture_within_reach(s, plies_left);
}

void enter_position(Walk& walk) {
    const int plies_left = walk.depth - walk.state.current_ply;
    const int memory_from = goal_bounds_asked(walk) ? MEMORY_WITH_GOAL_FROM_PLIES_LEFT : MEMORY_FROM_PLIES_LEFT;
    if (plies_left < memory_from || walk.memory == nullptr) {
        if (may_hold_solution(walk)) walk_moves(walk);
        return;
    }
    const bool bounds_first = goal_bounds_asked(walk) && plies_left == MEMORY_WITH_GOAL_FROM_PLIES_LEFT;
    if (bounds_first && !may_hold_solution(walk)) return;
    // Otherwise the memory keeps the positions found without solution by
    // the bounds as well as by walking them.
    const PositionKey key = position_key(walk.state, plies_left);
    if (walk.memory->knows(key)) return;
    const int solutions_before = walk.solutions;
    if (bounds_first || may_hold_solution(walk)) walk_moves(walk);
    if (walk.solutions == solutions_before && !walk.stopped()) walk.memory->remember(key);
}

void walk_moves(Walk& walk) {
    SearchState& s = walk.state;
    PlyState& here = s.plies[s.current_ply];
    MoveFilter filter;
    prepare_move_filter(s, filter, walk.depth - s.current_ply);
    const bool at_root = s.current_ply == 0;
    while (here.move_index < here.move_count && !walk.stopped()) {
        if (at_root) report_root_move(walk);
        if (!filter_admits(s, filter, here.move_from[here.move_index], here.move_to[here.move_index])) {
            ++here.move_index;
            continue;
        }
        if (!make_move(s)) {
            if (s.current_ply == walk.depth)
                judge_mating_move(walk);
            else
                enter_position(walk);
        }
        take_back(s);
    }
}

// ---- one problem ----

namespace {

// The memory of positions without solution, kept from search to search
// (each search starts by forgetting) and made anew when its size changes.
NoSolutionMemory& memory_of(int megabytes) {
    static std::unique_ptr<NoSolutionMemory> memory;
    if (!memory || memory->megabytes() != megabytes) {
        memory.reset();
        memory = std::make_unique<NoSolutionMemory>(megabytes);
    }
    return *memory;
}

// Why the goal-directed bounds cannot judge the problem, nullptr when they can.
const char* goal_directed_refusal(const Problem& problem) {
    if (problem.rules.goal != Goal::MATE) return "the bounds know only mates, not stalemates";
    return nullptr;
}

}  // namespace

SearchReport solve_problem(const Problem& problem, SolutionSink& sink) {
    SearchReport report;
    // The walk's own copy of the position: the problem's stays as it is.
    auto state = std::make_unique<SearchState>(*problem.position);
    state->current_ply = 0;
    state->plies[0].move_index = 0;
    state->conditions = problem.conditions;
    state->target_depth = problem.plies;
    state->play_rules = problem.rules;
    // The last move is the mating side's: in a series the side to move makes
    // all moves but the last; otherwise the sides take turns.
    if (problem.rules.series_moves > 0)
        state->mating_side = -state->side_to_move;
    else
        state->mating_side = problem.plies % 2 != 0 ? state->side_to_move : -state->side_to_move;
    state->moves_searched = 0;
    state->largest_move_count = 0;
    state->plies[0].mating_tracker = problem.mating_tracker;
    state->plies[0].mated_tracker = problem.mated_tracker;

    SearchMode mode = problem.mode;
    if (mode == SearchMode::GOAL_DIRECTED) {
        if (const char* refusal = goal_directed_refusal(problem)) {
            char text[160];
            std::snprintf(text, sizeof text, "goal-directed search off (%s): pruned search", refusal);
            sink.note(text);
            mode = SearchMode::PRUNED;
        }
    }
    report.goal_directed = mode == SearchMode::GOAL_DIRECTED && problem.plies >= GOAL_FROM_DEPTH;
    const int threads = mode == SearchMode::EXHAUSTIVE || problem.plies < 2 ? 1 : threads_to_use(problem.threads);
    report.threads = threads;

    NoSolutionMemory* memory = nullptr;
    if (mode != SearchMode::EXHAUSTIVE) {
        memory = &memory_of(problem.memory_megabytes);
        memory->start_search(threads);
    }
    Walk walk{*state, problem.plies, mode, memory, sink, true, problem.solution_limit};
    if (mode == SearchMode::EXHAUSTIVE)
        enumerate_every_line(walk);
    else if (threads > 1)
        walk_on_threads(walk, threads);
    else
        walk_moves(walk);
    report.solutions = walk.solutions;
    report.moves_searched = state->moves_searched;
    report.largest_move_count = state->largest_move_count;
    return report;
}

// ---- the menu commands ----

namespace {

void print_line_move(const LineMove& move) {
    print_move(move.piece, move.from, move.to_byte, move.target, move.captured);
}

// Today's console report: a progress line for each root move until the
// first solution, each solution on a line of its own, ten to a page.
class ConsoleSink : public SolutionSink {
public:
    void root_move(const LineMove& move, int number, int count, std::uint64_t moves_so_far) override {
        out("\n");
        print_line_move(move);
        out(" %d / %d      moves so far: %8.0f", number, count, static_cast<double>(moves_so_far));
    }

    void solution(const LineMove* moves, int count) override {
        ++solutions_found;
        if (++solutions_on_page > SOLUTIONS_PER_PAGE) {
            solutions_on_page = 1;
            // The time the reader spends at the page break is no search time.
            const long wait_start = clock_hundredths();
            press_return();
            waiting_hundredths += clock_hundredths() - wait_start;
        }
        out("\n");
        for (int ply = 0; ply < count; ++ply) print_line_move(moves[ply]);
        out("#");
    }

    void note(const char* text) override { out("\n%s", text); }
};

void enumerate_from_current_ply(SearchState& state, int depth_left) {
    PlyState& ply = state.plies[state.current_ply];
    while (ply.move_index < ply.move_count) {
        const bool rejected = make_move(state);
        if (!rejected && depth_left > 1) enumerate_from_current_ply(state, depth_left - 1);
        take_back(state);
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
    const bool white_mates = (problem_state.side_to_move == WHITE) == (first_depth % 2 != 0);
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

void print_search_speed(std::uint64_t moves_made, long start, long waited) {
    long elapsed = clock_hundredths() - start - waited;
    if (elapsed == 0) elapsed = 1;
    const double seconds = static_cast<double>(elapsed) / 100.0;
    const double moves = static_cast<double>(moves_made);
    out("\nmoves searched (incl. illegal moves etc.) : %8.0f;      ", moves);
    out("\n %8.2f sec.", seconds);
    out("\n %8.0f nodes/sec.", moves / seconds);
}

void search(int depth) {
    const long start = clock_hundredths();
    solutions_on_page = 0;
    waiting_hundredths = 0;
    Problem problem;
    problem.position = &problem_state;
    problem.plies = depth;
    problem.conditions = current_mate_conditions();
    problem.mating_tracker = {mating_side_square, mating_side_allowance};
    problem.mated_tracker = {mated_side_square, mated_side_allowance};
    problem.mode = search_options.mode;
    problem.threads = search_options.threads;
    problem.memory_megabytes = search_options.memory_megabytes;
    ConsoleSink sink;
    const SearchReport report = solve_problem(problem, sink);
    problem_state.moves_searched = report.moves_searched;
    if (report.largest_move_count > problem_state.largest_move_count)
        problem_state.largest_move_count = report.largest_move_count;
    print_search_speed(report.moves_searched, start, waiting_hundredths);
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
    out("   (max. number of moves found in a position : %d)", problem_state.largest_move_count);
    press_return();
}

void enumerate_lines(int depth) {
    SearchState& state = problem_state;
    state.target_depth = 0;
    state.current_ply = 0;
    state.plies[0].move_index = 0;
    if (depth > 0) enumerate_from_current_ply(state, depth);
    state.plies[0].move_index = 0;
}

}  // namespace marvelon
