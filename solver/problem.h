// One problem for the front ends beside the menus, as it is stated: the
// position, the stipulation, the conditions and the knight's kind. It is set
// up in the solver in one call and solved in another, every solution handed
// to a handler.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "condition_text.h"
#include "position.h"
#include "search.h"
#include "stipulation.h"

namespace marvelon {

struct ProblemStatement {
    PositionSetup position;  // its side to move begins
    Stipulation stipulation;
    ConditionSet conditions;
    bool nightrider = false;  // every knight is a nightrider
};

// Why a problem cannot be set up: its position (a king missing, the side
// not to move in check, ...) or its conditions (no man on a free square).
enum class ProblemFault { NONE, POSITION, CONDITIONS };

// Sets the problem up in the solver: the position at ply 0, the knight or
// nightrider, and the conditions coloured for the side that makes the last
// move. When the problem cannot be set up, says why in `reason` and leaves
// the solver as it was.
ProblemFault set_up_problem(const ProblemStatement& problem, std::string& reason);

// What one solve found and cost.
struct PlayReport {
    int solutions = 0;
    std::uint64_t positions = 0;  // moves made
    long hundredths = 0;          // wall time
};

// Takes each solution of a solve.
using SolutionHandler = std::function<void(const Solution&)>;

// Solves the stipulation of the problem set up last, handing each solution
// to the handler in the order found; with most_solutions above 0 the search
// ends after that many. No progress lines, no page breaks.
PlayReport run_problem(const Stipulation& stipulation, int most_solutions, const SolutionHandler& handler);

}  // namespace marvelon
