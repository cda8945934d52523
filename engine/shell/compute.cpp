// A move computation as the loop and the menus make it: the search prepares
// its root, the clock sets the time budget, the search runs, the move is
// reported, and the clock lets a clock level's budget go.
#include "engine/search/search.h"
#include "engine/shell/report.h"
#include "engine/shell/shell.h"
#include "engine/time/levels.h"

namespace korvane {

void compute_move() {
    const bool searchable = search.begin_move_search();
    // The report shows budget stages only for a move that computed a budget.
    clear_budget_stages();
    prepare_budget();
    search.search_move(searchable);
    end_of_move_report();
    end_of_move_level();
    search.end_move_search();
}

}  // namespace korvane
