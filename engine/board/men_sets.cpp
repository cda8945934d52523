#include "engine/board/men_sets.h"

namespace korvane {

BoardSets men_sets;

BoardSets board_sets() {
    BoardSets sets;
    for (int index = 0; index < 64; ++index) {
        const int code = board[cell_of_bit(index)];
        const Bitboard bit = Bitboard{1} << index;
        // A walk stops on any cell that is not empty.
        if (code != EMPTY) sets.occupied |= bit;
        if (code >= PAWN && code <= KING) {
            sets.white |= bit;
            sets.white_kind[code] |= bit;
        } else if (code <= -PAWN && code >= -KING) {
            sets.black |= bit;
            sets.black_kind[-code] |= bit;
        }
    }
    return sets;
}

}  // namespace korvane
