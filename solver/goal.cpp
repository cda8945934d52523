#include "goal.h"
namespace marvelon {
bool mating_picture_within_reach(const SearchState&, int) { return true; }
}
