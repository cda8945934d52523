// What the search asks of the layers above it.  The search cannot include
// them: the clock, the protocol loop and its output lie higher up.  So they
// hand the search these few functions when the program starts (the shell's
// connect_layers); a hook left empty answers "no" and prints nothing.
#pragma once

#include <cstdint>

namespace korvane {

struct SearchHooks {
    // The input poll between root moves: a waiting line asks the engine to
    // stop thinking (the protocol's rule).
    bool (*stop_requested)() = nullptr;
    // The clock's time-up tests: before each root move of `iteration`
    // (`first_move` when it is the iteration's first), at a node checkpoint
    // one ply below the root, and the hard wall-clock limit at any ply.
    bool (*time_up_before_root_move)(int32_t iteration, bool first_move) = nullptr;
    bool (*time_up_at_checkpoint)(int32_t iteration) = nullptr;
    bool (*hard_limit_reached)() = nullptr;
    // A new best root move was found: the thinking output.
    void (*new_best_root_move)() = nullptr;
};
extern SearchHooks search_hooks;

// What a protocol front end wants to hear from one running move computation
// (Search::observer, set for that computation).  Any member may be null; with
// no observer nothing is called.  The search calls stop_requested before
// every root move and, while an observer is set, every
// HARD_LIMIT_CHECK_NODES nodes at any ply; true stops the computation with
// the best move found so far (as the input stop test does).
struct SearchObserver {
    void (*new_best_root_move)();  // after the thinking line of a new best root move
    void (*iteration_finished)();  // after each iteration from 1 on, back at the root
    bool (*stop_requested)();
};

// Calls that treat an empty hook as "no".
inline bool ask(bool (*hook)()) { return hook != nullptr && hook(); }

}  // namespace korvane
