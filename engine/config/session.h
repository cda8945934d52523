// How the engine is driven in this run: by an xboard/WinBoard interface or a
// person at the console, in which play mode, analysing or not.  The command
// loop sets these; every layer may read them to decide what to print or how
// to play.
#pragma once

#include <cstdint>

namespace korvane {

// Play modes: who moves for whom.
enum PlayMode : int8_t {
    PLAY_NORMAL = 0,    // the engine answers the opponent's moves
    PLAY_FORCE = 1,     // the engine only plays the moves it is given
    PLAY_SELF = 3,      // the engine plays both sides for a number of moves
    PLAY_ENDLESS = 4,   // self-play that never ends
};
// The mode of this run; the member initialisers are the program-start
// values (no interface, the engine answering, no analysis).
struct Session {
    int8_t play_mode = PLAY_NORMAL;
    int32_t xboard_mode = 0;   // 1 once the interface said `xboard`
    int32_t analyze_mode = 0;  // 1 while the interface analyses
    int32_t info_mode = 0;     // protocol: thinking statistics wanted
};
extern Session session;

}  // namespace korvane
