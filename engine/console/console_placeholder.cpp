// temporary: replaced when the real one lands.
#include "engine/shell/loop_imports_placeholder.h"

namespace korvane {

int32_t screen_info = 0;
int32_t screen_trace_depth = 0;

void main_menu() {}

}  // namespace korvane
