// Pieces and variants: direction tables, values, letters and the set-up of
// each variant.
#include "engine/rules/pieces.h"

#include <cstring>

#include "engine/board/board.h"
#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/io/output.h"
#include "engine/rules/bitboard.h"

namespace korvane {

// The offsets belong to a board ten squares wide: 1 is the next file, 10 the next rank. Moves are
// tried in this order, and the ORTHODOX sets in the header must be changed along with any default
// table. The bytes after 111 are zero.
constexpr DirectionTable default_king_directions = {1, -1, 9, 10, 11, 1, -9, -10, -11, 111};
constexpr DirectionTable default_queen_directions = {7, -1, 9, 10, 11, 1, -9, -10, -11, 111};
constexpr DirectionTable default_rook_directions = {7, -1, 10, 1, -10, 111};
constexpr DirectionTable default_bishop_directions = {7, 9, 11, -9, -11, 111};
constexpr DirectionTable default_knight_directions = {1, 8, 19, 21, 12, -8, -19, -21, -12, 111};

// These start as all zeros, without even an end marker, so orthodox_setup() has to run before
// anything walks them.
DirectionTable king_directions;
DirectionTable queen_directions;
DirectionTable rook_directions;
DirectionTable bishop_directions;
DirectionTable knight_directions;

bool orthodox_directions = true;

namespace {

// A compile-time set describes a table when the range, every offset in order
// and the end marker agree.
constexpr bool set_matches(const DirectionSet& set, const DirectionTable& table) {
    // Only a first byte of exactly 7 counts as sliding, matching the rule that any other value
    // means one step.
    if (set.rides != (table[0] == RIDER)) return false;
    for (int i = 0; i < set.count; ++i)
        if (set.steps[i] != table[1 + i]) return false;
    // The marker must stand right after the last offset, which also rejects a table longer than
    // its set: for the rook's four steps, byte 5 has to be 111.
    return table[1 + set.count] == LIST_END;
}
static_assert(set_matches(ORTHODOX_KING_SET, default_king_directions));
static_assert(set_matches(ORTHODOX_QUEEN_SET, default_queen_directions));
static_assert(set_matches(ORTHODOX_ROOK_SET, default_rook_directions));
static_assert(set_matches(ORTHODOX_BISHOP_SET, default_bishop_directions));
static_assert(set_matches(ORTHODOX_KNIGHT_SET, default_knight_directions));

// Compares all 20 bytes, those behind the end marker included. A table that moves alike but has
// other bytes left behind 111 therefore counts as changed.
bool same_table(const DirectionTable& a, const DirectionTable& b) {
    return std::memcmp(a, b, sizeof(DirectionTable)) == 0;
}

// Recomputed after every change of the working tables.
void note_direction_tables() {
    orthodox_directions = same_table(king_directions, default_king_directions) &&
                          same_table(queen_directions, default_queen_directions) &&
                          same_table(rook_directions, default_rook_directions) &&
                          same_table(bishop_directions, default_bishop_directions) &&
                          same_table(knight_directions, default_knight_directions);
    // Has to come after the working tables are written, so that what is refreshed here does not
    // lag behind them.
    refresh_table_sets();
}

// Shatranj's alfil and ferz, written over the start of the bishop and queen
// tables.
constexpr int8_t ALFIL_TABLE[6] = {1, -18, 22, 18, -22, 111};
// Six bytes are enough to carry their own end marker, so a reader stops before whatever the longer
// table left behind them.
constexpr int8_t FERZ_TABLE[6] = {1, -9, 11, 9, -11, 111};

// Leap sets the knight-as variants append to the knight table (offsets of
// the knight start at byte 1, so the set goes at bytes 9..12, then 111).
constexpr int8_t WAZIR_STEPS[4] = {-1, 10, 1, -10};
constexpr int8_t FERZ_STEPS[4] = {-9, 11, 9, -11};
// Two squares along a rank or file. With the knight table's range byte at 1, each offset is taken
// once and not repeated.
constexpr int8_t KORVANE_LEAPS[4] = {-2, 20, 2, -20};
constexpr int8_t ALFIL_LEAPS[4] = {-18, 22, 18, -22};

void copy_table(DirectionTable& target, const DirectionTable& source) {
    std::memcpy(target, source, sizeof(DirectionTable));
}

// Byte 9 is where the orthodox knight table has its end marker. The four leaps overwrite it and a
// new marker goes to byte 13, giving twelve offsets. The place is fixed, so a second call replaces
// the earlier leaps instead of adding to them.
void append_to_knight_table(const int8_t (&leaps)[4]) {
    std::memcpy(knight_directions + 9, leaps, sizeof leaps);
    knight_directions[13] = LIST_END;
}

// Changing the range byte alone makes the same eight knight offsets repeat as a slide.
void nightrider_setup() {
    piece_value[KNIGHT] = 560;
    piece_letters[KNIGHT] = 'H';
    knight_directions[0] = RIDER;
}

// The copy takes the whole table, so none of the queen's longer offset list remains behind the
// rook's four steps.
void chancellor_setup() {
    copy_table(queen_directions, default_rook_directions);
    piece_value[QUEEN] = 900;
}

void archbishop_setup() {
    copy_table(queen_directions, default_bishop_directions);
    piece_value[QUEEN] = 800;
}

void knight_as_setup(const int8_t (&leaps)[4]) {
    piece_value[KNIGHT] = 500;
    append_to_knight_table(leaps);
}

void knightwazir_setup() { knight_as_setup(WAZIR_STEPS); }
void knightferz_setup() { knight_as_setup(FERZ_STEPS); }
void knightkorvane_setup() { knight_as_setup(KORVANE_LEAPS); }
void knightalfil_setup() { knight_as_setup(ALFIL_LEAPS); }
// No direction changes here, so orthodox_directions stays true. Code that relies on orthodox rules
// must therefore test variant_selected as well, as the perft leaf test does.
void extinct_setup() { extinction_flag = 1; }
void no_table_change() {}

// King and knight swap tables. Both copies read the defaults: taking the second from the working
// king table would only give the knight its own moves back.
void knightmate_setup() {
    copy_table(king_directions, default_knight_directions);
    copy_table(knight_directions, default_king_directions);
    piece_letters[KNIGHT] = 'M';
    piece_letters[KING] = 'U';
    piece_value[PAWN] = 74;
    piece_value[KNIGHT] = 222;
    piece_value[BISHOP] = 296;
    piece_value[ROOK] = 444;
    piece_value[QUEEN] = 851;
}

void shatranj_setup() {
    // The bishop's table is replaced exactly, but the queen's keeps -9, -10, -11, 111 in bytes 6
    // to 9, behind the new end marker.
    std::memcpy(bishop_directions, ALFIL_TABLE, sizeof ALFIL_TABLE);
    std::memcpy(queen_directions, FERZ_TABLE, sizeof FERZ_TABLE);
    piece_value[PAWN] = 111;
    piece_value[KNIGHT] = 555;
    piece_value[BISHOP] = 90;
    piece_value[ROOK] = 925;
    piece_value[QUEEN] = 296;
}

// One row per variant, in the order a new game looks for the first switched-on
// flag.  A flag of -1 leaves variant_selected as it is.
struct Variant {
    int32_t* flag;
    const char* name;
    int8_t number;
    int8_t selected;
    void (*setup)();
};

// Row order decides when several flags are on: with chancellor and nocastle both set, chancellor
// is played and castling stays allowed. The last two rows select 0, so their leaves can still be
// judged from sets.
const Variant VARIANTS[] = {
    {&settings.variant_nightrider, "nightrider", NIGHTRIDER, 1, nightrider_setup},
    {&settings.variant_chancellor, "chancellor", CHANCELLOR, 1, chancellor_setup},
    {&settings.variant_archbishop, "archbishop", ARCHBISHOP, 1, archbishop_setup},
    {&settings.variant_knight_as_wazir, "knightwazir", KNIGHTWAZIR, 1, knightwazir_setup},
    {&settings.variant_knight_as_ferz, "knightferz", KNIGHTFERZ, 1, knightferz_setup},
    {&settings.variant_knight_as_korvane, "knightkorvane", KNIGHTKORVANE, 1, knightkorvane_setup},
    {&settings.variant_knight_as_alfil, "knightalfil", KNIGHTALFIL, 1, knightalfil_setup},
    {&settings.variant_extinct, "extinct", EXTINCT, 1, extinct_setup},
    {&settings.variant_gridchess, "gridchess", GRIDCHESS, 1, no_table_change},
    {&settings.variant_rooksquare, "rooksquare", ROOKSQUARE, 1, no_table_change},
    {&settings.variant_knightmate, "knightmate", KNIGHTMATE, 1, knightmate_setup},
    {&settings.variant_shatranj, "shatranj", SHATRANJ, 1, shatranj_setup},
    {&settings.variant_fischerandom, "fischerandom", FISCHERANDOM, -1, no_table_change},
    {&settings.variant_nocastle, "nocastle", NOCASTLE, 0, no_table_change},
    {&settings.variant_wildcastle, "wildcastle", WILDCASTLE, 0, no_table_change},
};

}  // namespace


// Hands out the working table itself, not a copy. Writing through the pointer would bypass
// note_direction_tables() and leave orthodox_directions stale.
int8_t* directions_for(int code) {
    switch (code < 0 ? -code : code) {
        case KNIGHT: return knight_directions;
        case BISHOP: return bishop_directions;
        case ROOK: return rook_directions;
        case QUEEN: return queen_directions;
        case KING: return king_directions;
        default: return nullptr;
    }
}

// Reads variant_number, so callers set that first. Only the record of ply 0 is written.
void reset_castling_rights() {
    int8_t allowed =
        (variant_number == KNIGHTWAZIR || variant_number == SHATRANJ || variant_number == NOCASTLE)
            ? 0
            : 1;
    PlyState& state = position.ply_state[0];
    state.castle_white_short = allowed;
    state.castle_black_short = allowed;
    state.castle_white_long = allowed;
    state.castle_black_long = allowed;
}

// Restores moves and variant numbers but writes no piece values or letters; reset_piece_tables()
// makes a separate call for the values.
void orthodox_setup() {
    variant_number = ORTHODOX;
    copy_table(king_directions, default_king_directions);
    copy_table(queen_directions, default_queen_directions);
    copy_table(rook_directions, default_rook_directions);
    copy_table(bishop_directions, default_bishop_directions);
    copy_table(knight_directions, default_knight_directions);
    note_direction_tables();
    variant_selected = 0;
    reset_castling_rights();
}

// The set-ups write only what differs from orthodox chess, so the working tables should hold the
// defaults on entry. A knight table still marked as sliding, for instance, would keep sliding
// after new leaps are appended.
void select_variant() {
    for (const Variant& variant : VARIANTS) {
        if (*variant.flag == 0) continue;
        out("playing %s\n", variant.name);
        variant.setup();
        note_direction_tables();
        // Any non-zero knight-as-wazir value plays the knightwazir variant with
        // its freeze rules: a value is a switch, not a variant number.
        variant_number = variant.number;
        // Fischerandom's -1 is skipped here, so after orthodox_setup() the value stays 0.
        if (variant.selected >= 0) variant_selected = variant.selected;
        reset_castling_rights();
        return;
    }
}

int variant_count() { return static_cast<int>(sizeof VARIANTS / sizeof VARIANTS[0]); }

const char* variant_name(int index) { return VARIANTS[index].name; }

// The index is not checked and must lie in 0 to variant_count() - 1. The pointer leads to the live
// setting, so a write through it takes effect at the next select_variant().
int32_t* variant_flag(int index) { return VARIANTS[index].flag; }

// White pawns capture by +9 and +11, so a white man on 44 is guarded from 35 or 33; for black the
// signs turn round. The variant number is not examined: the answer is given whenever
// variant_selected is non-zero, and an empty square gives 0.
int pawn_guard_freeze(int square) {
    if (variant_selected == 0) return 0;
    int code = board[square];
    if (code >= PAWN) return board[square - 9] == PAWN || board[square - 11] == PAWN;
    if (code <= -PAWN) return board[square + 9] == -PAWN || board[square + 11] == -PAWN;
    return 0;
}

// Expects a playing square, with file and rank from 1 to 8. Square 54 has file 4 and rank 4,
// giving 4 * 1 + 1 + 1 = 6; square 98 gives 4 * 3 + 3 + 1 = 16.
int grid_cell(int square) {
    int file = (square - 10) % 10;
    int rank = (square - 10) / 10;
    return 4 * ((rank - 1) / 2) + ((file - 1) / 2) + 1;
}

void reset_piece_tables() {
    reset_variant_values();
    orthodox_setup();
}

}  // namespace korvane
