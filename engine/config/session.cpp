#include "engine/config/session.h"

namespace korvane {

int8_t play_mode = PLAY_NORMAL;
int32_t xboard_mode = 0;
int32_t analyze_mode = 0;
int32_t info_mode = 0;

}  // namespace korvane
