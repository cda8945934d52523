#include "problem.h"

#include "conditions.h"
#include "moves.h"
#include "position_text.h"
#include "terminal.h"

namespace marvelon {

namespace {

constexpr int NO_TRACKER_ALLOWANCE = 99;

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
        if (tracker.square != NO_SQUARE) return std::string("free: two free men for ") + side_name(side) + " (one per side)";
        tracker = {square, conditions.free_allowances[i]};
    }
    return "";
}

void set_conditions(const ConditionSet& conditions, int mating, const Trackers& trackers) {
    movemating_piece = static_cast<std::int8_t>(conditions.mate_by == ANY_PIECE ? ANY_PIECE : conditions.mate_by * mating);
    const bool captures_a_man = conditions.mate_captures != ANY_PIECE && conditions.mate_captures != EMPTY;
    matecaptured_piece =
        static_cast<std::int8_t>(captures_a_man ? -conditions.mate_captures * mating : conditions.mate_captures);
    condition_square = conditions.square;
    condition_content = static_cast<std::int8_t>(conditions.square_content);
    mating_side_square = trackers.mating.square;
    mating_side_allowance = static_cast<std::int8_t>(trackers.mating.allowance);
    mated_side_square = trackers.mated.square;
    mated_side_allowance = static_cast<std::int8_t>(trackers.mated.allowance);
}

}  // namespace

ProblemFault set_up_problem(const ProblemStatement& problem, std::string& reason) {
    reason = setup_fault(problem.position);
    if (!reason.empty()) return ProblemFault::POSITION;
    const int first = problem.position.side;
    const int mating = mating_side_of(problem.stipulation, first);
    Trackers trackers;
    reason = place_free_men(problem, mating, trackers);
    if (!reason.empty()) return ProblemFault::CONDITIONS;
    const int kept_knight = knight_slide_flag;
    knight_slide_flag = problem.nightrider ? KNIGHT_RIDES : KNIGHT_LEAPS;
    if (set_up_position(problem.position) != PositionError::NONE) {
        knight_slide_flag = kept_knight;
        reason = std::string(side_name(-first)) + " is in check, but " + side_name(first) + " is to move";
        return ProblemFault::POSITION;
    }
    set_conditions(problem.conditions, mating, trackers);
    return ProblemFault::NONE;
}

PlayReport run_problem(const Stipulation& stipulation, int most_solutions, const SolutionHandler& handler) {
    PlayReport report;
    play_rules = play_rules_of(stipulation);
    search_reporting.progress_lines = false;
    search_reporting.take_solution = [&](const Solution& solution) {
        handler(solution);
        return most_solutions <= 0 || solutions_found < most_solutions;
    };
    solutions_found = 0;
    const long start = clock_hundredths();
    run_search(plies_of(stipulation));
    report.hundredths = clock_hundredths() - start;
    report.solutions = solutions_found;
    report.positions = moves_searched;
    solutions_found = 0;
    play_rules = PlayRules{};
    search_reporting = SearchReporting{};
    return report;
}

}  // namespace marvelon
