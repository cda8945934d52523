// korvane-dev eval "POSITION": the static evaluation term by term.
#pragma once

namespace korvane_dev {

// argv[1] is "eval"; returns the process status.
int eval_command(int argc, char** argv);

}  // namespace korvane_dev
