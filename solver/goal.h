#pragma once
#include "position.h"
namespace marvelon {
bool mating_picture_within_reach(const SearchState& state, int plies_left);
}
