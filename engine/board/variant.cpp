/*
 * Holds the live piece values, letters and variant flags, with constant copies of both tables from
 * which a reset restores them.
 */
#include "engine/board/variant.h"

#include <cstring>

namespace korvane {

namespace {
constexpr int32_t COMPILED_PIECE_VALUES[8] = {0, 0, 100, 300, 320, 500, 1200, KING_VALUE};
constexpr char COMPILED_LETTERS[9] = "P  NBRQK";
}  // namespace

int32_t piece_value[8] = {0, 0, 100, 300, 320, 500, 1200, KING_VALUE};
int32_t double_king_value = 2 * KING_VALUE;
char piece_letters[9] = "P  NBRQK";
int8_t variant_number = ORTHODOX;
int32_t extinction_flag = 0;

// Leaves variant_number as it stands; only the values, the letters and extinction_flag go back.
void reset_variant_values() {
    std::memcpy(piece_value, COMPILED_PIECE_VALUES, sizeof piece_value);
    std::memcpy(piece_letters, COMPILED_LETTERS, sizeof piece_letters);
    double_king_value = 2 * KING_VALUE;
    extinction_flag = 0;
}

}  // namespace korvane
