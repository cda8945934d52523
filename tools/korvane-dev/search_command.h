// korvane-dev search and korvane-dev bench: move computations on given
// positions, as the engine makes them at the console.
#pragma once

namespace korvane_dev {

// argv[1] is "search"; returns the process status.
int search_command(int argc, char** argv);
// argv[1] is "bench"; returns the process status.
int bench_command(int argc, char** argv);

}  // namespace korvane_dev
