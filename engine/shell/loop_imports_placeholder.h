// temporary: replaced when the real one lands.
// The console's main menu, which the loop's help command opens.
#pragma once

#include <cstdint>
#include <cstdio>

namespace korvane {

// Console (engine/console/console.h).
void main_menu();

}  // namespace korvane
