// Settings: one process-wide integer per configuration key, named like the
// key, holding its built-in value until korvane.ini (or a console menu)
// changes it.
#pragma once

#include <cstdint>

namespace korvane {

// Variant flags, as read from the file (0 = off).
extern int32_t variant_nightrider;
extern int32_t variant_knightmate;
extern int32_t variant_chancellor;
extern int32_t variant_archbishop;
extern int32_t variant_knight_as_wazir;
extern int32_t variant_knight_as_ferz;
extern int32_t variant_knight_as_korvane;
extern int32_t variant_knight_as_alfil;
extern int32_t variant_extinct;
extern int32_t variant_gridchess;
extern int32_t variant_rooksquare;
extern int32_t variant_shatranj;
extern int32_t variant_fischerandom;
extern int32_t variant_nocastle;
extern int32_t variant_wildcastle;

// Search, evaluation and play settings.
extern int32_t quiet_experiment;
extern int32_t depth_quiet;
extern int32_t pawn_piece_value;
extern int32_t knight_piece_value;
extern int32_t bishop_piece_value;
extern int32_t rook_piece_value;
extern int32_t queen_piece_value;
extern int8_t brute_force_depth;  // kept in 8 bits: the low byte of the value read
extern int32_t check_search_depth;
extern int32_t mate_search_depth;
extern int32_t iterativ_search;
extern int32_t always_cut_search;
extern int32_t simple_killers;
extern int32_t use_hashtables;
extern int32_t magic_number;
extern int32_t selektiv_search_dynamic;
extern int32_t full_evaluation;
extern int32_t selektiv_search_initiative;
extern int32_t exchange_factor;
extern int32_t bishop_pair;
extern int32_t king_in_centre;
extern int32_t king_in_corner;
extern int32_t pieces_near_enemy_king;
extern int32_t rooks_placement;
extern int32_t mobility_weight;
extern int32_t centre_weight;
extern int32_t open_weight;
extern int32_t king_safety_weight;
extern int32_t open_random_moves_weight;
extern int32_t pawn_structure_weight;
extern int32_t resign_in_lost_position;
extern int32_t adjust_time;
// Milliseconds an interface loses between sending a command and reading the
// answer (pipes, a relay, a busy machine): a move under an interface's clock
// or per-move limit ends this much earlier.
extern int32_t move_overhead;

// A variant with special rules is in force: set when a variant key is read
// and by the set-up of a variant.
extern int32_t variant_selected;

// Console settings that no key sets ("Give draw a score of").
extern int32_t draw_score;

// Reads `file_name`, applies its entries and prints the echo lines.
void read_configuration(const char* file_name);
// Applies one entry; `value_text` may be nullptr (the key was not in the
// file), which keeps the built-in value and prints nothing.
void apply_setting(const char* key, const char* value_text);
// Restores every setting to its built-in value (tests).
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
