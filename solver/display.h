// Display: piece letters, squares and moves as text, and the board.
#pragma once

namespace marvelon {

// Piece letters indexed by the absolute piece code. Index 0 is the pawn's
// letter on the board and in the menus; index 2 (a blank) is the pawn's
// letter in move texts, where pawn moves show no letter.
constexpr int PIECE_LETTERS_LENGTH = 8;
extern char piece_letters[PIECE_LETTERS_LENGTH + 1];
constexpr const char* ENGLISH_LETTERS = "P  NBRQK";
constexpr const char* DANISH_LETTERS = "B  SLTDK";

// Switches between the English and the Danish letters.
void set_piece_letters(const char* letters);

// The letter of a piece code in the menus and on the board (a pawn shows
// index 0). Codes typed into the menus that are no piece show '?'.
char menu_letter(int piece);

// The letter of a piece code in move texts (a pawn is a blank).
char move_letter(int piece);

// Prints a square as file letter and rank digit, e.g. "e4".
void print_square(int square);

// Prints a move of a move list as in the solutions: piece letter, from
// square, '-' or 'x', target square, promoted piece or a blank, a blank.
void print_move(int piece, int from, int to_byte, int target, int captured_content);

// Shows the position at the current ply (castling rights, en passant, side
// to move, the board) and waits for Return.
void show_current_position();

}  // namespace marvelon
