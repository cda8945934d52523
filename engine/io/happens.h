// The happens line: 19 marker characters, dots at program start, into which
// the loop, the position model and the search write a character at a fixed
// place when something noteworthy happened.  It is kept for the whole run and
// printed after every engine move, so that a game's oddities can be read off
// at a glance.
#pragma once

namespace korvane {

constexpr int HAPPENS_LENGTH = 19;
extern char happens[HAPPENS_LENGTH + 1];

// The places of the line and the character each one takes.
enum HappensPosition {
    HAPPENS_HASH = 1,               // '1' table probe or store; '!' find_move failed
    HAPPENS_KEYS_DIFFER = 2,        // '2' commit recomputed other keys
    HAPPENS_CLOCK_RANGE = 3,        // '3' clock difference out of range
    HAPPENS_NO_MOVE = 4,            // '4' a move computation left no move
    HAPPENS_MOVE_NOT_LISTED = 5,    // '5' the chosen move is not in the root list
    HAPPENS_LEAF_STALEMATE = 6,     // '6' stalemate at a leaf
    HAPPENS_LEVEL = 7,              // '7' level command
    HAPPENS_TIME = 8,               // '8' time command
    HAPPENS_ST = 9,                 // '9' st command
    HAPPENS_LIST_STALEMATE = 10,    // '0' stalemate after an exhausted list
    HAPPENS_REFUSED_WRITE = 11,     // 'A' a refused table write
    HAPPENS_RECAPTURE_VALUE = 14,   // 'D' the recapture value was used
    HAPPENS_QUIET_DEPTH = 15,       // 'E' expansion with a quiet depth above 0
    HAPPENS_SELECTIVE_ROOT = 16,    // 'F' root list prepared under the selective flag
    HAPPENS_HORIZON_EXTENSION = 17, // 'G' a horizon extension
    HAPPENS_DEPTH_EXTENSION = 18,   // 'H' a depth extension beyond the horizon
};

// All dots again (program start).
void reset_happens();

}  // namespace korvane
