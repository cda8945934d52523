// The pieces of the variant in force as the board sees them: what each piece
// code is worth, how it is printed, and the variant's number, which make and
// unmake, the loader and everything above them consult.  The set-up of each
// variant (engine/rules/pieces.h) writes them.
#pragma once

#include <cstdint>

namespace korvane {

// Piece values by absolute code 0..7: 0, 0, 100, 300, 320, 500, 1200, 6666
// compiled; the king's entry never changes.
extern int32_t piece_value[8];
constexpr int32_t KING_VALUE = 6666;
extern int32_t double_king_value;

// Piece letters by absolute code ("P  NBRQK"); index 0 is the pawn's letter.
extern char piece_letters[9];

// Variant numbers.
enum VariantNumber : int8_t {
    ORTHODOX = 0,
    KNIGHTWAZIR = 1,
    KNIGHTMATE = 2,
    CHANCELLOR = 3,
    ARCHBISHOP = 4,
    NIGHTRIDER = 5,
    KNIGHTFERZ = 7,
    KNIGHTKORVANE = 8,
    KNIGHTALFIL = 9,
    GRIDCHESS = 11,
    SHATRANJ = 12,
    FISCHERANDOM = 13,
    NOCASTLE = 14,
    WILDCASTLE = 15,
    ROOKSQUARE = 51,
    EXTINCT = 52,
};

extern int8_t variant_number;
extern int32_t extinction_flag;

// The compiled values and letters again (program start).
void reset_variant_values();

}  // namespace korvane
