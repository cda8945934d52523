// Thinking output: the line printed at every new best root move.
#pragma once

namespace korvane {

// The trace lines and the thinking line of a new best root move.
void report_new_best();

}  // namespace korvane
