// Make and unmake move.  Making changes the board, the piece lists and the
// king squares in place and writes everything else that depends on the move
// (castling rights, en-passant square, fifty-move clock, keys, material, undo
// bytes) into the records of the new ply; unmaking restores only the board,
// lists and king squares, because the parent's records are untouched.
#pragma once

#include <cstdint>

namespace korvane {

// Makes (from, to-code) for side_to_move into ply current_ply, which the
// caller has already pushed (current_ply >= 1).  from == to is the null
// move.  side_to_move is left to the caller.
void make_move(int from, int to);

// Takes back the move (from, to-code) chosen at `ply`, made by side_to_move.
void unmake_move(int ply, int from, int to);

// Whole steps for the rules and tools: push a ply, make the move and give the
// move to the other side; and the reverse.  (The search's own steps also
// count the move's extensions: play_move in engine/search/search.h.)
void push_move(int from, int to);
void pop_move(int from, int to);

}  // namespace korvane
