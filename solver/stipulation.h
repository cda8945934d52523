// Stipulations as composers write them: the helpmates and helpstalemates
// marvelon solves, their length in half-moves, who begins, and their set play.
#pragma once

#include <string>

#include "moves.h"

namespace marvelon {

// H#n: Black begins, the sides take turns, and White's n-th move mates.
// H#n.5: White begins, then H#n. Ser-H#n: Black makes n moves in a row and
// White then mates in one. H=n, H=n.5, Ser-H=n: the same with stalemate.
struct Stipulation {
    Goal goal = Goal::MATE;
    bool series = false;
    int moves = 1;           // n
    bool half_move = false;  // the ".5"
};

// Reads a stipulation such as "h#2", "H#2.5", "ser-h#5" or "h=3" (letters
// in either case). On failure says what is wrong in `error`.
bool read_stipulation(const std::string& text, Stipulation& stipulation, std::string& error);

// The stipulation as composers write it: "H#2", "H#2.5", "Ser-H#5", "H=3".
std::string stipulation_text(const Stipulation& stipulation);

// The number of half-moves of the play: 2n, 2n + 1, or n + 1 for a series.
int plies_of(const Stipulation& stipulation);

// Who begins when the position does not say: White in H#n.5 and H=n.5,
// otherwise Black.
int usual_first_side(const Stipulation& stipulation);

// The search rules of the play.
PlayRules play_rules_of(const Stipulation& stipulation);

// The side that makes the last move when `first` begins.
int mating_side_of(const Stipulation& stipulation, int first);

// The set play: what would happen if the other side began, one half-move
// shorter (H#2 -> H#1.5 with White beginning, H#2.5 -> H#2 with Black).
// False when there is none: a series has none, nor has a play of one
// half-move.
bool set_play_of(const Stipulation& stipulation, Stipulation& set_play);

}  // namespace marvelon
