// Selective search: extensions, the null move, stand-pat with its quietness
// test, the move filter of selective nodes and the mate search's node budgets.
#pragma once

#include <cstdint>

namespace korvane {

// Breadth of a mate-search node budget: how many of the engine's moves a node
// with budget x may try (BREADTH_UNLIMITED at the root and for huge budgets).
constexpr int BREADTH_UNLIMITED = 1125;
int breadth_of(double budget, int ply);


}  // namespace korvane
