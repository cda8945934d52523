// How the engine is driven in this run: by an xboard/WinBoard interface or a
// person at the console, in which play mode, analysing or not.  The command
// loop sets these; every layer may read them to decide what to print or how
// to play.
#pragma once

#include <cstdint>

namespace korvane {

extern int8_t play_mode;       // 0 normal, 1 force, 3 self-play, 4 endless
extern int32_t xboard_mode;    // 1 once the interface said `xboard`
extern int32_t analyze_mode;   // 1 while the interface analyses
extern int32_t info_mode;      // protocol: thinking statistics wanted

}  // namespace korvane
