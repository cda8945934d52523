// Move notation: square texts, reading the opponent's move, the lookup of a
// move in the root list, and the written forms of a move.
#pragma once

namespace korvane {

// Square text ("e4") of a square, written into text_buffer (output layer).
void square_to_text(int square);
// square_to_text, then the buffer is printed.
void print_square(int square);
// rank = (square - 10) / 10, file = (square - 10) % 10.
void square_to_rank_file(int square, int& rank, int& file);
// The piece letter of |code| with "%1c", at the console only (nothing in
// xboard mode).
void print_piece_letter(int code);

// Index of (from, to-code) in the root move list (ply 0), searched up to its
// end marker; -1 after printing "\nLooooooooooop! find-move-index\n\n" and
// marking the happens line when it is not there.
int find_move(int from, int to);

// Announces the first move of the principal variation (best_from[0],
// best_to[0]).  Kind 1 is the engine's move at the end of a computation:
// resignation and draw rules, the "move" prefix and the game record; kind 0
// prints the move alone.
void announce_move(int kind);
// Plays a move of a printed line on the search stack (make only) and, with
// print_flag 1, prints it.
void play_line_move(int from, int to, int print_flag);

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
