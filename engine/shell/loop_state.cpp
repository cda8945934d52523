// The command loop's state (shell.h).
#include "engine/shell/shell.h"

namespace korvane {

Protocol protocol;

}  // namespace korvane
