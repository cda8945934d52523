// Problem conditions: the depths to solve for and what a solution must meet.
// They are numbers as the user typed them (signed bytes) and stay until the
// menus change them; Solve changes the colour signs of the two piece codes.
#pragma once

#include <cstdint>

namespace marvelon {

// "Any piece" / "no condition" in the piece conditions.
constexpr int ANY_PIECE = 10;
// "No square" in the problem conditions and trackers.
constexpr int NO_SQUARE = 10;

// What the mating move must meet, as one search applies it (the piece codes
// with their colours). A fresh object asks nothing.
struct MateConditions {
    int movemating_piece = ANY_PIECE;    // who must make it (a promoting pawn counts as the pawn)
    int matecaptured_piece = ANY_PIECE;  // what it must capture: 0 nothing, a piece code, or any
    int square = NO_SQUARE;              // a square that must hold `content` after it
    int content = 0;
};

// The conditions the menus have set, as the search applies them.
MateConditions current_mate_conditions();

// Depths in plies, mating move included; solved from first to last by step.
extern std::int8_t first_depth;
extern std::int8_t last_depth;
extern std::int8_t depth_step;

// The piece code that must make the mating move (ANY_PIECE for any; a
// promoting pawn counts as the pawn).
extern std::int8_t movemating_piece;
// What the mating move must capture: 0 = nothing, a piece code, or ANY_PIECE.
extern std::int8_t matecaptured_piece;

// A square (NO_SQUARE for none) that must hold condition_content after the
// mating move (0 = empty, otherwise a signed piece code).
extern int condition_square;
extern std::int8_t condition_content;

// Piece trackers: the piece on the square may move freely; the other pieces
// of its side may make `allowance` moves in all.
extern int mating_side_square;
extern std::int8_t mating_side_allowance;
extern int mated_side_square;
extern std::int8_t mated_side_allowance;

// The start values: depth 3 to 3 by 1, no conditions, no trackers with
// allowance 99.
void set_start_conditions();

// Swaps the conditions over to the other colour: piece codes change sign and
// squares are reflected to the same file on the opposite rank (e1 <-> e8).
void mirror_conditions();

// Reflects a square to rank 9 - rank on the same file; NO_SQUARE stays.
int mirrored_square(int square);

}  // namespace marvelon
