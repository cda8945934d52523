// The settings themselves, with their built-in values.  korvane.ini and the
// console menus change them; reset_settings() brings them back.
#include "engine/config/settings.h"

namespace korvane {

// Variant flags: every variant is off unless the file switches it on.
int32_t variant_nightrider = 0;
int32_t variant_knightmate = 0;
int32_t variant_chancellor = 0;
int32_t variant_archbishop = 0;
int32_t variant_knight_as_wazir = 0;
int32_t variant_knight_as_ferz = 0;
int32_t variant_knight_as_korvane = 0;
int32_t variant_knight_as_alfil = 0;
int32_t variant_extinct = 0;
int32_t variant_gridchess = 0;
int32_t variant_rooksquare = 0;
int32_t variant_shatranj = 0;
int32_t variant_fischerandom = 0;
int32_t variant_nocastle = 0;
int32_t variant_wildcastle = 0;

int32_t quiet_experiment = 0;
int32_t depth_quiet = 0;
int32_t pawn_piece_value = 100;
int32_t knight_piece_value = 290;
int32_t bishop_piece_value = 310;
int32_t rook_piece_value = 505;
int32_t queen_piece_value = 1050;
int8_t brute_force_depth = 8;
int32_t check_search_depth = 0;
int32_t mate_search_depth = 3;
int32_t iterativ_search = 1;
int32_t always_cut_search = 1;
int32_t simple_killers = 3;
int32_t use_hashtables = 0;
int32_t magic_number = 1;
int32_t selektiv_search_dynamic = 100;
int32_t full_evaluation = 1;
int32_t selektiv_search_initiative = 0;
int32_t exchange_factor = 20;
int32_t bishop_pair = 40;
int32_t king_in_centre = 200;
int32_t king_in_corner = 1;
int32_t pieces_near_enemy_king = 5;
int32_t rooks_placement = 1;
int32_t mobility_weight = 16;
int32_t centre_weight = 16;
int32_t open_weight = 3;
int32_t king_safety_weight = 6;
int32_t open_random_moves_weight = 0;
int32_t pawn_structure_weight = 6;
int32_t resign_in_lost_position = 1;
int32_t adjust_time = 100;
int32_t move_overhead = 50;

int32_t draw_score = 0;
int32_t variant_selected = 0;

namespace {

struct BuiltInValue {
    int32_t* setting;
    int32_t value;
};

// A copy of the built-in values, taken while the program is initialised: the
// definitions above are constant-initialised, so they still hold their
// literals when this table is filled.  Keeping the literals in one place
// means a changed default cannot drift between start-up and reset.
const BuiltInValue built_in_values[] = {
    {&variant_nightrider, variant_nightrider},
    {&variant_knightmate, variant_knightmate},
    {&variant_chancellor, variant_chancellor},
    {&variant_archbishop, variant_archbishop},
    {&variant_knight_as_wazir, variant_knight_as_wazir},
    {&variant_knight_as_ferz, variant_knight_as_ferz},
    {&variant_knight_as_korvane, variant_knight_as_korvane},
    {&variant_knight_as_alfil, variant_knight_as_alfil},
    {&variant_extinct, variant_extinct},
    {&variant_gridchess, variant_gridchess},
    {&variant_rooksquare, variant_rooksquare},
    {&variant_shatranj, variant_shatranj},
    {&variant_fischerandom, variant_fischerandom},
    {&variant_nocastle, variant_nocastle},
    {&variant_wildcastle, variant_wildcastle},
    {&quiet_experiment, quiet_experiment},
    {&depth_quiet, depth_quiet},
    {&pawn_piece_value, pawn_piece_value},
    {&knight_piece_value, knight_piece_value},
    {&bishop_piece_value, bishop_piece_value},
    {&rook_piece_value, rook_piece_value},
    {&queen_piece_value, queen_piece_value},
    {&check_search_depth, check_search_depth},
    {&mate_search_depth, mate_search_depth},
    {&iterativ_search, iterativ_search},
    {&always_cut_search, always_cut_search},
    {&simple_killers, simple_killers},
    {&use_hashtables, use_hashtables},
    {&magic_number, magic_number},
    {&selektiv_search_dynamic, selektiv_search_dynamic},
    {&full_evaluation, full_evaluation},
    {&selektiv_search_initiative, selektiv_search_initiative},
    {&exchange_factor, exchange_factor},
    {&bishop_pair, bishop_pair},
    {&king_in_centre, king_in_centre},
    {&king_in_corner, king_in_corner},
    {&pieces_near_enemy_king, pieces_near_enemy_king},
    {&rooks_placement, rooks_placement},
    {&mobility_weight, mobility_weight},
    {&centre_weight, centre_weight},
    {&open_weight, open_weight},
    {&king_safety_weight, king_safety_weight},
    {&open_random_moves_weight, open_random_moves_weight},
    {&pawn_structure_weight, pawn_structure_weight},
    {&resign_in_lost_position, resign_in_lost_position},
    {&adjust_time, adjust_time},
    {&move_overhead, move_overhead},
    {&draw_score, draw_score},
};

const int8_t built_in_brute_force_depth = brute_force_depth;

}  // namespace

void reset_settings() {
    for (const BuiltInValue& entry : built_in_values) *entry.setting = entry.value;
    brute_force_depth = built_in_brute_force_depth;
}

}  // namespace korvane
