// The runtime clock: hundredths of a second since the process started.
#pragma once

namespace korvane {

double read_clock();

}  // namespace korvane
