// One problem for the front ends beside the menus, as it is stated: the
// position, the stipulation, the conditions and the knight's kind. It is set
// up for the search in one call and solved in another, every solution handed
// to a sink.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "condition_text.h"
#include "position.h"
#include "search.h"
#include "stipulation.h"

namespace marvelon {

// The allowance of a side without a free man: no limit on its moves.
constexpr int NO_TRACKER_ALLOWANCE = 99;

struct ProblemStatement {
    PositionSetup position;  // its side to move begins
    Stipulation stipulation;
    ConditionSet conditions;
    bool nightrider = false;  // every knight is a nightrider
};

// Why a problem cannot be set up: its position (a king missing, the side
// not to move in check, ...) or its conditions (no man on a free square).
enum class ProblemFault { NONE, POSITION, CONDITIONS };

// A problem set up for the search: its position at ply 0 (with the knight's
// kind) and what the last move must meet, coloured for the side that makes
// it.
struct SetUpProblem {
    std::unique_ptr<SearchState> position = std::make_unique<SearchState>();
    MateConditions conditions;
    Tracker mating_tracker{NO_SQUARE, NO_TRACKER_ALLOWANCE};
    Tracker mated_tracker{NO_SQUARE, NO_TRACKER_ALLOWANCE};
};

// Sets the problem up. When it cannot be set up, says why in `reason`.
ProblemFault set_up_problem(const ProblemStatement& problem, SetUpProblem& set_up, std::string& reason);

// What one solve found and cost.
struct PlayReport {
    int solutions = 0;
    std::uint64_t positions = 0;  // moves made
    long hundredths = 0;          // wall time
};

// Solves the stipulation of the set-up problem as the options ask (the
// search mode, threads and memory), handing the solutions to the sink in
// the order of the plain enumeration; with most_solutions above 0 the
// search ends after that many. The sink hears no root moves.
PlayReport run_problem(const SetUpProblem& set_up, const Stipulation& stipulation, const SearchOptions& options,
                       int most_solutions, SolutionSink& sink);

}  // namespace marvelon
