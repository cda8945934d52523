// temporary: replaced when the real one lands.
#include "engine/shell/output.h"
#include "engine/shell/thinking.h"

namespace korvane {

int8_t analysis_line = 0;
int32_t line_style = 0;

void print_ruler() { out("\n12345678901234567890123456789012345678901234567890"); }

}  // namespace korvane
