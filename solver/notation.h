// Solutions and boards as the front ends beside the menus print them.
#pragma once

#include "moves.h"
#include "position.h"
#include "search.h"

namespace marvelon {

// How solution lines are written: as the menus write them ("Kh3-g4  Ke3-f2
// ...  #"), or in the problem world's algebraic notation ("1.Kh3-g4 Ke3-f2
// 2.Kg4-h3 Bb3-e6#").
enum class LineStyle { SOLVER, ALGEBRAIC };

// What the writing needs to know besides the moves.
struct LineContext {
    Goal goal = Goal::MATE;
    int mating_side = WHITE;  // the side that makes the last move
    bool nightrider = false;  // the knight's letter is then N
};

// Prints the solution (its moves from the problem position on) as one line,
// ended by a newline.
void print_solution_line(const LineMove* moves, int count, LineStyle style, const LineContext& context);

// Prints the board as a diagram in the problem world's letters (K Q R B S P,
// N for a nightrider; upper case White, lower case Black), with the count of
// men of each side below, as (3+2).
void print_diagram(const PositionSetup& setup, bool nightrider);

}  // namespace marvelon
