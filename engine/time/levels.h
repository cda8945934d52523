// Levels and time allocation.
#pragma once

#include <cstdint>

namespace korvane {

// Black's men still at home, kept by the move computation when it prepares
// its time budget; the opening term and the random root term read it.
extern int32_t home_piece_count;

// Counts Black's back-rank men at home, whichever side is to move.  In the
// variants with a shuffled or castle-free back rank (fischerandom, nocastle,
// wildcastle) every black rook, knight, bishop or queen on the eighth rank
// counts; otherwise each black piece on its own start square (a8 rook, b8
// knight, ..., e8 king) counts one.
int32_t count_home_pieces();

// Program-start values of the level state.
void reset_level_state();

}  // namespace korvane
