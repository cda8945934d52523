// Goal-directed bounds of the helpmate search: whether a position can still
// reach a mating picture in the moves the two sides have left.
//
// A mate is a picture: the mated king on some square k, a man of the mating
// side checking it from some square s, and every flight of k (a neighbour
// on the board) either taken by a man of the mated side or attacked by the
// mating side (looking through the king, who cannot step back along the
// line of a check). Each man needs a least number of moves to get where the
// picture wants it: the mated king to k, the checker to s, the blockers to
// their flights, the guards to squares that attack the flights. Those
// numbers are counted on an empty board (men in the way can move or be
// taken, so they only lengthen the way), for pawns with every capture and
// promotion allowed, and add up side by side: a position is followed only
// if some picture fits into the moves each side has left.
// What the picture itself decides is known exactly: the mating move gives
// the check (a checker that stands on its place already must leave and
// come back, unless another man can unmask it), no guard sees through the
// checker, no man stands where the checker or the mated king does, each
// blocker takes a flight of its own, and a mated king that never leaves
// its square stands in the way of a blocker's single move past it. With
// its last move to make, the mated king ends where its moves go.
#pragma once

#include "position.h"

namespace marvelon {

// True unless the position at the state's current ply provably cannot end
// in mate by the state's mating side after exactly plies_left more plies
// (the sides alternating, or in a series the mated side making all but the
// last). Every bound is a necessary condition of any
// helpmate, so it holds under the problem conditions too (they only take
// solutions away), with the knight or the nightrider.
bool mating_picture_within_reach(const SearchState& state, int plies_left);

// The least number of moves a man of the piece code (signed; a pawn with
// every capture and promotion allowed) needs on an empty board to stand on
// `to` as the piece `as` (a piece code without colour: the pawn itself, or
// what it promotes to); NEVER when it cannot. For checking the tables.
constexpr int NEVER = 255;
int least_moves(int piece, int from, int to, int as, bool nightrider);

}  // namespace marvelon
