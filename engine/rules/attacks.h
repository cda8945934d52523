// Attack maps and check state, left behind by every pass of the generator
// over one side's men.
#pragma once

#include <cstdint>

namespace korvane {

// White's map: the lowest code (2..7) of a white man attacking the square, 8
// when none; black's map: the code nearest zero (-2..-7), -8 when none.  A
// square is attacked by white when white_attacks <= 7, by black when
// black_attacks >= -7.
constexpr int8_t NO_WHITE_ATTACKER = 8;
constexpr int8_t NO_BLACK_ATTACKER = -8;
extern int8_t white_attacks[120];
extern int8_t black_attacks[120];
// Templates copied over a map (squares 21..99) before each generation.
extern int8_t white_attack_template[120];
extern int8_t black_attack_template[120];

// Check state of the last scan.
extern int8_t check_indicator;         // ray offset from checker towards king, 0 = none
extern int8_t checking_square;
extern int8_t king_in_check_square;
extern int8_t second_check_direction;  // offset of a second checker, 0 = none
extern int8_t check_line[120];         // 1 on squares that resolve the check
extern int8_t king_capture_flag;       // the side to move can take the enemy king

// Clears the check-line marks and resets both templates on squares 21..98.
void reset_attack_templates();

}  // namespace korvane
