// Make and unmake move.  Making changes the board, the piece lists and the
// king squares in place and writes everything else that depends on the move
// (castling rights, en-passant square, fifty-move clock, keys, material,
// extension counter, undo bytes) into the records of the new ply; unmaking
// restores only the board, lists and king squares, because the parent's
// records are untouched.
#pragma once

#include <cstdint>

namespace korvane {

// Centre closeness of each board square: 4 x (min(f, 9 - f) + min(r, 9 - r) - 2),
// 0 in the corners, 24 on d4, e4, d5 and e5, 0 off the board.
extern const int8_t centre_table[120];

// Makes (from, to-code) for side_to_move into ply current_ply, which the
// caller has already pushed (current_ply >= 1).  extension_counter of the new
// ply must already hold the parent's value (node entry copies it first and
// may add to it); make adds the capture and promotion increments.  from ==
// to is the null move.  side_to_move is left to the caller.
void make_move(int from, int to);

// Takes back the move (from, to-code) chosen at `ply`, made by side_to_move.
void unmake_move(int ply, int from, int to);

// Whole steps for tools and tests: push a ply, copy the extension counter,
// make the move and give the move to the other side; and the reverse.
void play_move(int from, int to);
void take_back_move(int from, int to);

}  // namespace korvane
