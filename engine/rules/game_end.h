// The end of a game by rule: draws by insufficient material, threefold
// repetition and the fifty-move rule, and the variant ends (a man on a far
// corner in rooksquare, a kind gone extinct).
#pragma once

#include "engine/board/board.h"

namespace korvane {

// 1 when the game position ends the game; the draws print their lines.
int game_end_test();
// The draw tests alone, printing "game is a draw" when one applies.
int rules_draw_test();
// 1 when neither side can mate with what it has (orthodox rules).
int insufficient_material();
// 1 when the bishops of a list stand on squares of both colours (always in
// a variant).
int bishops_on_one_colour(const PieceList& bishops);

}  // namespace korvane
