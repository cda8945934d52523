// temporary: replaced when the real one lands.
#include "engine/shell/loop_imports_placeholder.h"

namespace korvane {

void main_menu() {}

}  // namespace korvane
