// Notation of squares and moves: square texts, promotion codes, the reading
// of a move word and the coordinate text of a move.
#pragma once

namespace korvane {

// Promotion codes.
constexpr int PROMOTE_LEFT = 111;      // capture towards +9 (white) / -9 (black)
constexpr int PROMOTE_STRAIGHT = 116;
constexpr int PROMOTE_RIGHT = 121;     // capture towards +11 / -11
constexpr bool is_promotion_code(int to) { return to > 98; }
// Pawn step (9, 10 or 11) and new piece code (6, 5, 4, 3) of a promotion
// code; codes the generator never makes are read safely as queen moves of
// the nearest group.
int promotion_step(int to_code);
int promotion_piece(int to_code);

// Square text ("e4") of a square, written into text_buffer (output layer).
void square_to_text(int square);
// square_to_text, then the buffer is printed.
void print_square(int square);
// rank = (square - 10) / 10, file = (square - 10) % 10.
void square_to_rank_file(int square, int& rank, int& file);
// The piece letter of |code| with "%1c", at the console only (nothing in
// xboard mode).
void print_piece_letter(int code);

// Reads a move word such as "e2e4" or "e7e8n": from- and to-square from the
// first four characters (file letters in either case).  A pawn moving to the
// first or last rank always promotes to code 6: the word is cut to five
// characters ending in 'Q' (when word_size leaves room) and `to` becomes the
// promotion code.  False when the characters form no two board squares.
bool read_move(char* word, int word_size, int& from, int& to);

// Destination square of a to-code for a move by `side` from `from`.
int destination_of(int from, int to_code, int side);

// Coordinate text of a move for tools and logs: "e2e4", promotions with the
// lower-case letter of the new piece ("e7e8q", "e7e8n"); at most 6 bytes.
void move_text(int from, int to_code, int side, char* text);

}  // namespace korvane
