// The engine's search and its program-start state.
#include "engine/search/search.h"

namespace korvane {

Search search;

void reset_search_state() { search = Search{}; }

}  // namespace korvane
