// Perft whose last ply is judged from bitboards: for each move the sets of
// men are changed as the move would change them, and the enemy's reach of
// the own king is asked from the king's square, with no make, scan or
// unmake.  The moves of the plies above are listed, made and checked as
// perft() does, so the two count the same sequences.
//
// In a position not in check, a move of a man that is neither the king nor
// pinned (and no en-passant capture) needs no look-up at all.  The judgement
// stands in for the scan where the rules are those of orthodox chess; castling, a move onto the enemy king's square and every
// variant with its own rules are made and scanned as before.
#pragma once

#include <cstdint>

namespace korvane {

uint64_t perft_by_sets(int depth);

}  // namespace korvane
