/*
 * Takes a stated problem through its checks into a form the search can run, then runs it and
 * reports counts and time. Setting up finds out which side mates, since the stated conditions
 * carry no colour and the free men belong to the mating or the mated side. run_problem relies on a
 * set_up_problem that returned NONE, because a fault leaves the conditions and trackers unfilled.
 */
#include "problem.h"

#include "conditions.h"
#include "moves.h"
#include "position_text.h"
#include "terminal.h"

namespace marvelon {

namespace {

struct Trackers {
    Tracker mating{NO_SQUARE, NO_TRACKER_ALLOWANCE};
    Tracker mated{NO_SQUARE, NO_TRACKER_ALLOWANCE};
};

// Each free man's side decides whose tracker it is: the man on the square
// belongs to the mating or to the mated side.
std::string place_free_men(const ProblemStatement& problem, int mating, Trackers& trackers) {
    const ConditionSet& conditions = problem.conditions;
    for (int i = 0; i < conditions.free_count; ++i) {
        const int square = conditions.free_squares[i];
        const int man = problem.position.board[square];
        if (man == EMPTY) return "free=" + square_name(square) + ": no man stands on " + square_name(square);
        const int side = man > 0 ? WHITE : BLACK;
        Tracker& tracker = side == mating ? trackers.mating : trackers.mated;
        // A square already in the tracker shows that this side has its free man. Naming the same
        // square twice is refused here as well.
        if (tracker.square != NO_SQUARE) return std::string("free: two free men for ") + side_name(side) + " (one per side)";
        tracker = {square, conditions.free_allowances[i]};
    }
    return "";
}

MateConditions coloured_conditions(const ConditionSet& conditions, int mating) {
    MateConditions coloured;
    coloured.movemating_piece = conditions.mate_by == ANY_PIECE ? ANY_PIECE : conditions.mate_by * mating;
    // The mating man takes the mating side's sign and the captured man the opposite one: with
    // Black mating (-1), a queen becomes -6 and a captured rook -5 * -1 = 5, a white rook.
    // ANY_PIECE and EMPTY have no colour and must pass unchanged.
    const bool captures_a_man = conditions.mate_captures != ANY_PIECE && conditions.mate_captures != EMPTY;
    coloured.matecaptured_piece = captures_a_man ? -conditions.mate_captures * mating : conditions.mate_captures;
    coloured.square = conditions.square;
    coloured.content = conditions.square_content;
    return coloured;
}

}  // namespace

ProblemFault set_up_problem(const ProblemStatement& problem, SetUpProblem& set_up, std::string& reason) {
    reason = setup_fault(problem.position);
    if (!reason.empty()) return ProblemFault::POSITION;
    const int first = problem.position.side;
    const int mating = mating_side_of(problem.stipulation, first);
    Trackers trackers;
    reason = place_free_men(problem, mating, trackers);
    if (!reason.empty()) return ProblemFault::CONDITIONS;
    SearchState& position = *set_up.position;
    // The knight's kind must be known before set_up_position, which tests for check and generates
    // the moves of ply 0.
    position.knight_slide_flag = problem.nightrider ? KNIGHT_RIDES : KNIGHT_LEAPS;
    // setup_fault has already made sure of one king each, so the refusal left is a king that could
    // be taken, and the message can name it directly.
    if (set_up_position(position, problem.position) != PositionError::NONE) {
        reason = std::string(side_name(-first)) + " is in check, but " + side_name(first) + " is to move";
        return ProblemFault::POSITION;
    }
    set_up.conditions = coloured_conditions(problem.conditions, mating);
    set_up.mating_tracker = trackers.mating;
    set_up.mated_tracker = trackers.mated;
    return ProblemFault::NONE;
}

PlayReport run_problem(const SetUpProblem& set_up, const Stipulation& stipulation, const SearchOptions& options,
                       int most_solutions, SolutionSink& sink) {
    Problem problem;
    // The pointer is only lent: set_up keeps ownership and must live until solve_problem returns.
    problem.position = set_up.position.get();
    problem.plies = plies_of(stipulation);
    problem.rules = play_rules_of(stipulation);
    problem.conditions = set_up.conditions;
    problem.mating_tracker = set_up.mating_tracker;
    problem.mated_tracker = set_up.mated_tracker;
    problem.mode = options.mode;
    problem.threads = options.threads;
    problem.memory_megabytes = options.memory_megabytes;
    problem.solution_limit = most_solutions;
    const long start = clock_hundredths();
    const SearchReport search = solve_problem(problem, sink);
    PlayReport report;
    report.hundredths = clock_hundredths() - start;
    report.solutions = search.solutions;
    report.positions = search.moves_searched;
    return report;
}

}  // namespace marvelon
