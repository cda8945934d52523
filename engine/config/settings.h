// Settings: one integer per configuration key, named like the key, holding
// its built-in value until korvane.ini (or a console menu) changes it; all
// of them members of the one Settings object.
#pragma once

#include <cstdint>

namespace korvane {

// Every setting, with its built-in value as the member initialiser: a
// fresh Settings is the program's start, before korvane.ini is read.
struct Settings {
    // Variant flags, as read from the file (0 = off).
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

    // Search, evaluation and play settings.
    int32_t quiet_experiment = 0;
    int32_t depth_quiet = 0;
    int32_t pawn_piece_value = 100;
    int32_t knight_piece_value = 290;
    int32_t bishop_piece_value = 310;
    int32_t rook_piece_value = 505;
    int32_t queen_piece_value = 1050;
    int8_t brute_force_depth = 8;  // kept in 8 bits: the low byte of the value read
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
    // Milliseconds an interface loses between sending a command and reading the
    // answer (pipes, a relay, a busy machine): a move under an interface's clock
    // or per-move limit ends this much earlier.
    int32_t move_overhead = 50;

    // Console settings that no key sets ("Give draw a score of").
    int32_t draw_score = 0;
};
extern Settings settings;

// A variant with special rules is in force: set when a variant key is read
// and by the set-up of a variant.  Not a setting of its own: the set-up of
// the orthodox tables clears it, a reset of the settings keeps it.
extern int32_t variant_selected;

// Reads `file_name`, applies its entries and prints the echo lines.
void read_configuration(const char* file_name);
// Applies one entry; `value_text` may be nullptr (the key was not in the
// file), which keeps the built-in value and prints nothing.
void apply_setting(const char* key, const char* value_text);
// Restores every setting to its built-in value: a fresh Settings (tests).
void reset_settings();

// The configuration keys, in the order apply_setting() tests them (tests and
// the example file check against them).
constexpr int CONFIGURATION_KEY_COUNT = 50;
// Name of key `index` (0..CONFIGURATION_KEY_COUNT-1); nullptr outside.
const char* configuration_key_name(int index);
// Range of the values key `index` keeps: a value read outside it becomes the
// nearer end.  False for an index outside the table.
bool configuration_key_range(int index, int32_t& minimum, int32_t& maximum);
// True when the last read_configuration() met key `index` in its file.
bool configuration_key_was_read(int index);

}  // namespace korvane
