// The walks over the tree of lines that the search runs, shared by the
// single-threaded search and the threads of a parallel one.
#pragma once

#include <atomic>

#include "memory.h"
#include "position.h"
#include "search.h"

namespace marvelon {

// One walk over the tree of lines: the state it moves on (its current ply
// is where the walk stands), what it prunes with, and where its solutions
// go. The pruned and goal-directed walks visit the same lines in the same
// order as the plain enumeration, leaving out only what provably holds no
// solution, so their solutions come out in the plain order.
struct Walk {
    SearchState& state;
    int depth;                   // the mating move is made at this ply
    SearchMode mode;
    NoSolutionMemory* memory;    // positions known to hold no solution; nullptr: none
    SolutionSink& sink;
    bool reports_root_moves;     // the walk tells the sink of each move of ply 0
    int solution_limit = 0;      // the walk ends after this many solutions (0: no limit)
    const std::atomic<bool>* abandoned = nullptr;  // set when the walk's work is no longer wanted
    int solutions = 0;           // found by this walk

    // True once the walk is to end early: what it leaves unwalked is not
    // known to be without solution.
    bool stopped() const {
        return (solution_limit > 0 && solutions >= solution_limit) ||
               (abandoned != nullptr && abandoned->load(std::memory_order_relaxed));
    }
};

// The move made at the ply (for a solution line).
LineMove move_made_at(const SearchState& state, int ply);
// The move under the ply's index, before it is made.
LineMove move_to_try(const SearchState& state, int ply);

// Every line, nothing pruned, from ply 0 (exhaustive mode).
void enumerate_every_line(Walk& walk);

// The moves of the current ply, each followed to the target depth
// (pruned and goal-directed modes).
void walk_moves(Walk& walk);

// A position reached before the target depth: its moves, unless it is
// known or shown to hold no solution.
void enter_position(Walk& walk);

// The checks enter_position makes before consulting the memory: false when
// the position provably holds no solution.
bool may_hold_solution(const Walk& walk);

// Walks the whole tree from ply 0 on `threads` threads (two or more): the
// first plies are laid out as a queue of subtrees that the threads take in
// turn, and the solutions reach the walk's sink in the plain order.
void walk_on_threads(Walk& walk, int threads);

}  // namespace marvelon
