#include "engine/rules/attacks.h"

#include <cstring>

namespace korvane {

int8_t white_attacks[120];
int8_t black_attacks[120];
int8_t white_attack_template[120];
int8_t black_attack_template[120];

int8_t check_indicator = 0;
int8_t checking_square = 0;
int8_t king_in_check_square = 0;
int8_t second_check_direction = 0;
int8_t check_line[120];
int8_t king_capture_flag = 0;

void reset_attack_templates() {
    for (int square = 21; square <= 98; ++square) {
        check_line[square] = 0;
        white_attack_template[square] = NO_WHITE_ATTACKER;
        black_attack_template[square] = NO_BLACK_ATTACKER;
    }
}

}  // namespace korvane
