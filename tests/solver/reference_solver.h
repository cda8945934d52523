// A plain solver for checking the search's rules of play. It walks every
// legal line with the solver's make move and take back in their plain mode
// (no problem conditions, sides taking turns: both checked against known
// counts of legal lines), and states the rules of each stipulation itself,
// in the simplest way: who moves next, which moves a series forbids, what
// the final position must be.
#pragma once

#include <string>
#include <vector>

#include "moves.h"

namespace marvelon_test {

struct ReferencePlay {
    marvelon::Goal goal = marvelon::Goal::MATE;
    int series_moves = 0;  // 0: the sides take turns
    int plies = 1;
};

// Every line of play.plies half-moves from the position's ply 0 that
// reaches the goal, in the move generator's order, each written as the
// from-squares and to-bytes of its moves ("85-75 25-26 "). Walks a copy.
std::vector<std::string> reference_solutions(const marvelon::SearchState& position, const ReferencePlay& play);

}  // namespace marvelon_test
