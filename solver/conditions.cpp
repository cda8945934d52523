/*
 * Keeps the problem conditions as shared global state and hands the mate conditions to a search as
 * a copy. set_start_conditions has to run before the values are used, since zero-filled globals
 * would ask for a mate without capture instead of asking nothing.
 */
#include "conditions.h"

#include "position.h"

namespace marvelon {

std::int8_t first_depth;
std::int8_t last_depth;
std::int8_t depth_step;
std::int8_t movemating_piece;
std::int8_t matecaptured_piece;
int condition_square;
std::int8_t condition_content;
int mating_side_square;
std::int8_t mating_side_allowance;
int mated_side_square;
std::int8_t mated_side_allowance;

namespace {

constexpr std::int8_t START_ALLOWANCE = 99;

std::int8_t negated(std::int8_t value) { return static_cast<std::int8_t>(-value); }

}  // namespace

void set_start_conditions() {
    first_depth = 3;
    last_depth = 3;
    depth_step = 1;
    movemating_piece = ANY_PIECE;
    matecaptured_piece = ANY_PIECE;
    condition_square = NO_SQUARE;
    condition_content = 0;
    mating_side_square = NO_SQUARE;
    mating_side_allowance = START_ALLOWANCE;
    mated_side_square = NO_SQUARE;
    mated_side_allowance = START_ALLOWANCE;
}

int mirrored_square(int square) {
    if (square == NO_SQUARE) return NO_SQUARE;
    // A square is 10 * rank + file + 10, so e1 is 25 and becomes 2 * 5 - 25 + 110 = 95, which is
    // e8.
    return 2 * file_of(square) - square + 110;
}

MateConditions current_mate_conditions() {
    return {movemating_piece, matecaptured_piece, condition_square, condition_content};
}

void mirror_conditions() {
    // ANY_PIECE is a marker without colour; negated to -10 it would no longer be recognised.
    if (movemating_piece != ANY_PIECE) movemating_piece = negated(movemating_piece);
    if (matecaptured_piece != ANY_PIECE && matecaptured_piece != 0)
        matecaptured_piece = negated(matecaptured_piece);
    // The trackers belong to the mating and the mated side, not to colours, so only their squares
    // change and the allowances stay.
    mating_side_square = mirrored_square(mating_side_square);
    mated_side_square = mirrored_square(mated_side_square);
    condition_square = mirrored_square(condition_square);
    condition_content = negated(condition_content);
}

}  // namespace marvelon
