// Pieces and variants: how each piece slot moves in the variant in force,
// and the set-up of each variant (what the pieces are worth and which
// variant is in force are kept with the board, engine/board/variant.h).
#pragma once

#include <cstdint>

#include "engine/board/variant.h"
#include "engine/config/settings.h"

namespace korvane {

// A direction table: byte 0 is the range (7 = the piece slides, anything else
// = one step), then square offsets in the order moves are tried, then 111.
constexpr int DIRECTION_TABLE_SIZE = 20;
constexpr int8_t RIDER = 7;
using DirectionTable = int8_t[DIRECTION_TABLE_SIZE];

// Working tables read by the generator, attack maps, evaluation and exchange.
extern DirectionTable king_directions;
extern DirectionTable queen_directions;
extern DirectionTable rook_directions;
extern DirectionTable bishop_directions;
extern DirectionTable knight_directions;
// Read-only defaults, copied into the working tables by the orthodox set-up.
extern const DirectionTable default_king_directions;
extern const DirectionTable default_queen_directions;
extern const DirectionTable default_rook_directions;
extern const DirectionTable default_bishop_directions;
extern const DirectionTable default_knight_directions;

// Working direction table of a piece code (any sign, 3..7); nullptr for pawns.
int8_t* directions_for(int code);

// The orthodox tables again as compile-time sets (offsets in table order), so
// that the generator can unroll a man's directions with the offsets as
// immediates; pieces.cpp checks at compile time that they match the defaults.
struct DirectionSet {
    bool rides;
    int8_t count;
    int8_t steps[8];
};
inline constexpr DirectionSet ORTHODOX_KING_SET = {false, 8, {-1, 9, 10, 11, 1, -9, -10, -11}};
inline constexpr DirectionSet ORTHODOX_QUEEN_SET = {true, 8, {-1, 9, 10, 11, 1, -9, -10, -11}};
inline constexpr DirectionSet ORTHODOX_ROOK_SET = {true, 4, {-1, 10, 1, -10}};
inline constexpr DirectionSet ORTHODOX_BISHOP_SET = {true, 4, {9, 11, -9, -11}};
inline constexpr DirectionSet ORTHODOX_KNIGHT_SET = {false, 8, {8, 19, 21, 12, -8, -19, -21, -12}};

// True while all five working tables hold the orthodox defaults, so that the
// compile-time sets above may stand in for them.  Every set-up that writes
// the working tables recomputes it; nothing else writes them.
extern bool orthodox_directions;

// Program start: orthodox tables, variant 0, castling rights reset.
void orthodox_setup();
// Grants all four castling rights of ply 0 (none in the variants that forbid
// castling).
void reset_castling_rights();
// New game: runs the set-up of the first configured variant, printing
// "playing <name>"; does nothing when no variant key is set.
void select_variant();
// The variants of the configuration, in the order select_variant() looks at
// their flags: the name it prints and the setting that switches it on.
int variant_count();
const char* variant_name(int index);
int32_t* variant_flag(int index);
// 1 when the man on `square` is guarded by a pawn of its own colour and a
// variant is selected (the knightwazir freeze).
int pawn_guard_freeze(int square);

// Gridchess cell of a board square (1..16).
int grid_cell(int square);

// Restores the compiled tables of this module (tests).
void reset_piece_tables();

}  // namespace korvane
