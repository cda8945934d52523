// Positions as users write them out: a FEN, marvelon's own board string, the
// board field alone, and the Forsyth field of a problem file. These readers
// are strict: they say what is wrong instead of guessing.
#pragma once

#include <string>

#include "position.h"

namespace marvelon {

// How a board's letters read. In a FEN and in marvelon's own string N is the
// knight and S a rook that may not castle. In a problem file S is the knight,
// and N reads as a knight as well, since Forsyth fields are often copied
// from a FEN.
enum class BoardLetters { FEN, PROBLEM_FILE };

// Reads a board field: eight ranks from 8 down to 1 separated by '/', each of
// exactly eight squares (a digit 1..8 for that many empty ones, upper case
// for White, lower case for Black). The castling rights are those of the
// kings and rooks at home (none for a rook written S / s); White is to move.
bool read_board_field(const std::string& field, BoardLetters letters, PositionSetup& setup, std::string& error);

// Reads a position given on the command line: a FEN ("BOARD SIDE [CASTLING
// [EN-PASSANT [HALFMOVES FULLMOVE]]]"), marvelon's own string ("BOARD/w" or
// "BOARD/b"), or the board field alone. `side_given` tells whether it said
// who is to move; without a castling field the kings and rooks at home may
// castle.
bool read_position_text(const std::string& text, PositionSetup& setup, bool& side_given, std::string& error);

// What keeps a setup from being a position to solve: a king missing or
// doubled, a pawn on the first or last rank. Empty when nothing does.
std::string setup_fault(const PositionSetup& setup);

// "White" or "Black".
const char* side_name(int side);

// A square as text, e.g. "e4".
std::string square_name(int square);

// The square named by two characters such as "e4", 0 when they name none.
int square_named(const std::string& name);

}  // namespace marvelon
