// The piece-activity walk written over bitboards: the same five numbers as
// piece_activity(), with a piece's empty squares counted as masks and
// population counts instead of square by square, and only the first, second
// and third man of each ray looked at one by one.
//
// The walk reads the two attack maps as the node's last scan and generation
// left them, and the board as it stands now (at a leaf the maps are those of
// the node above, built before the last move).  Here the maps come in as
// sets of squares by cheapest attacker, the board as sets of men.
#pragma once

#include <cstdint>

#include "engine/rules/attack_sets.h"
#include "engine/rules/bitboard.h"

namespace korvane {

struct ActivityScores {
    int32_t pin = 0;
    int32_t cover = 0;
    int32_t mobility = 0;
    int32_t safe = 0;
    int32_t centre = 0;
};

// The five accumulators of the piece walk (knights, bishops, rooks and the
// queen of both colours, the queen corrections included) for the board of
// `men` and the maps of `maps`, with the working tables' sets of
// table_sets.
ActivityScores activity_by_masks(const BoardSets& men, const MapSets& maps);

}  // namespace korvane
