// What bounds a move computation in time: the budget and the hard limit
// that the clock (engine/time/levels.h) sets before the search starts, the
// mate-in level, and the search's own stopwatch.  The clock's time-up tests
// read them through the search's interface (engine/search/hooks.h).
#pragma once

#include <cstdint>

namespace korvane {

// The search's time limits and stopwatch are fields of the search
// (engine/search/search.h): time_budget (seconds for the current move, 0 = no
// time limit), hard_time_limit, mate_in_moves (the "mate in x moves" level
// when above 0: no budget is computed, and every mating root move is
// remembered and reported), search_depth_cap (the last iteration `sd N`
// allows), node_limit (the nodes a UCI `go nodes` allows), and the stopwatch
// search_start, clock_now, clock_elapsed in hundredths of a second.

// Hard wall-clock limit of one move computation, in hundredths of a second;
// NO_HARD_LIMIT when none applies.  An interface that sends `st N` forfeits
// an engine that thinks longer than N seconds, and under a running clock the
// engine must never spend its last seconds on one move, so while an
// interface drives the engine the search also stops on this limit, in every
// iteration and in the mate search, whatever the budget arithmetic says.
constexpr double NO_HARD_LIMIT = -1;
// While a hard limit applies, the search tests it at least this often
// (nodes); the ordinary checkpoints lie speed_factor x 1000 nodes apart,
// several seconds on a fast machine.
constexpr double HARD_LIMIT_CHECK_NODES = 4096;

}  // namespace korvane
