// Start-up state of the whole solver.
#pragma once

namespace marvelon {

// Puts every table of the solver back as it is when the program starts:
// English letters, knight, start conditions, counters at zero, and the start
// position read into ply 0. Input and output routing are left alone.
void reset_solver_state();

}  // namespace marvelon
