// Problem conditions as the command line writes them (--condition NAME=VALUE):
//   mate-by=PIECE          the last move is made by this piece (K Q R B S P;
//                          N for the knight too; a promoting pawn counts as P)
//   mate-captures=PIECE    the last move captures this piece, or `nothing`
//   square=SQUARE:CONTENT  after the last move SQUARE holds CONTENT: `empty`,
//                          or a man with its colour, as wQ or bS
//   free=SQUARE:N          the man on SQUARE moves freely; the other men of
//                          its side make at most N moves in all (0..99)
// The pieces of mate-by and mate-captures are written without colour: the
// mating side makes the last move, and captures a man of the other side.
#pragma once

#include <string>

#include "conditions.h"
#include "position.h"

namespace marvelon {

// Up to one free man per side.
constexpr int MOST_FREE_MEN = 2;

struct ConditionSet {
    int mate_by = ANY_PIECE;        // piece code without colour, or ANY_PIECE
    int mate_captures = ANY_PIECE;  // EMPTY (nothing), piece code without colour, or ANY_PIECE
    int square = NO_SQUARE;         // with square_content after the last move
    int square_content = EMPTY;     // signed piece code or EMPTY
    int free_count = 0;
    int free_squares[MOST_FREE_MEN] = {NO_SQUARE, NO_SQUARE};
    int free_allowances[MOST_FREE_MEN] = {0, 0};
};

// Adds the condition written as text; says what is wrong otherwise.
bool read_condition(const std::string& text, ConditionSet& conditions, std::string& error);

}  // namespace marvelon
