// Variant set-ups: tables, values, letters, numbers, castling rights and the
// order in which a new game picks the configured variant.
#include <cstring>
#include <string>

#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/rules/pieces.h"
#include "engine_fixture.h"

using namespace korvane;

namespace {

// Sets variant keys in the global settings, runs select_variant and compares the global tables,
// values, letters and numbers it leaves behind. run_selection does the running and returns the
// printed text, while rights and table_is read the results. Because this state is shared, a test
// that tries several variants calls reset_engine_state before each new one, and only then sets the
// key. The last tests call the guard, grid and piece value functions directly.
class VariantTest : public EngineTest {
protected:
    // Captures what the selection prints, so a test can compare the text or drop it without
    // cluttering the test output.
    static std::string run_selection() {
        output_capture_begin();
        select_variant();
        return output_capture_end();
    }
    // Adds up the four castling fields at ply 0: with each at 0 or 1, 4 means every right is there
    // and 0 none. A sum between them would not tell which is missing.
    static int rights() {
        const PlyState& s = position.ply_state[0];
        return s.castle_white_short + s.castle_white_long + s.castle_black_short + s.castle_black_long;
    }
    // Compares only as many entries as the list holds; whatever follows in the table is not looked
    // at. The caller must not list more entries than the table has.
    static bool table_is(const int8_t* table, std::initializer_list<int> bytes) {
        int i = 0;
        for (int b : bytes)
            if (table[i++] != b) return false;
        return true;
    }
};

// One row of expectations: the key to set, the name printed after "playing ", and the values of
// variant_number, variant_selected and rights() afterwards. The last three rows of the test expect
// a number of their own but variant_selected 0.
struct VariantCase {
    int32_t* flag;
    const char* name;
    int number;
    int selected;
    int castling_rights;
};

}  // namespace

TEST_F(VariantTest, EachKeySelectsItsVariant) {
    const VariantCase cases[] = {
        {&settings.variant_nightrider, "nightrider", 5, 1, 4},
        {&settings.variant_chancellor, "chancellor", 3, 1, 4},
        {&settings.variant_archbishop, "archbishop", 4, 1, 4},
        {&settings.variant_knight_as_wazir, "knightwazir", 1, 1, 0},
        {&settings.variant_knight_as_ferz, "knightferz", 7, 1, 4},
        {&settings.variant_knight_as_korvane, "knightkorvane", 8, 1, 4},
        {&settings.variant_knight_as_alfil, "knightalfil", 9, 1, 4},
        {&settings.variant_extinct, "extinct", 52, 1, 4},
        {&settings.variant_gridchess, "gridchess", 11, 1, 4},
        {&settings.variant_rooksquare, "rooksquare", 51, 1, 4},
        {&settings.variant_knightmate, "knightmate", 2, 1, 4},
        {&settings.variant_shatranj, "shatranj", 12, 1, 0},
        {&settings.variant_fischerandom, "fischerandom", 13, 0, 4},
        {&settings.variant_nocastle, "nocastle", 14, 0, 0},
        {&settings.variant_wildcastle, "wildcastle", 15, 0, 4},
    };
    for (const VariantCase& c : cases) {
        // Clears the key of the row before; otherwise two keys would be set and the selection
        // order would decide.
        reset_engine_state();
        *c.flag = 1;
        EXPECT_EQ(run_selection(), std::string("playing ") + c.name + "\n");
        EXPECT_EQ(variant_number, c.number) << c.name;
        EXPECT_EQ(variant_selected, c.selected) << c.name;
        EXPECT_EQ(rights(), c.castling_rights) << c.name;
    }
}

// With no key set the selection prints nothing, and the knight keeps its eight plain leaps.
TEST_F(VariantTest, NoKeyLeavesOrthodoxChess) {
    EXPECT_EQ(run_selection(), "");
    EXPECT_EQ(variant_number, ORTHODOX);
    EXPECT_TRUE(table_is(knight_directions, {1, 8, 19, 21, 12, -8, -19, -21, -12, 111}));
    EXPECT_EQ(std::string(piece_letters), "P  NBRQK");
}

// The order inside the selection decides, not the order of setting: shatranj is set first here,
// yet nightrider is played.
TEST_F(VariantTest, SelectionOrderBreaksTies) {
    settings.variant_shatranj = 1;
    settings.variant_nightrider = 1;
    EXPECT_EQ(run_selection(), "playing nightrider\n");
    EXPECT_EQ(variant_number, NIGHTRIDER);
    EXPECT_EQ(piece_value[BISHOP], 320);  // shatranj's alfil value was not set up
}

TEST_F(VariantTest, TablesOfTheVariants) {
    settings.variant_knight_as_korvane = 1;
    run_selection();
    // Squares are numbered ten to a rank, so 20 is two ranks up and 2 is two files across. These
    // four jumps follow the knight's own eight.
    EXPECT_TRUE(table_is(knight_directions, {1, 8, 19, 21, 12, -8, -19, -21, -12, -2, 20, 2, -20, 111}));
    EXPECT_EQ(piece_value[KNIGHT], 500);
    // A second new game writes the leaps at the same place.
    run_selection();
    EXPECT_TRUE(table_is(knight_directions, {1, 8, 19, 21, 12, -8, -19, -21, -12, -2, 20, 2, -20, 111}));

    reset_engine_state();
    settings.variant_shatranj = 1;
    run_selection();
    // A step of 22 is two ranks and two files, so the bishop leaps two squares diagonally, while
    // the queen's 11 and 9 are single diagonal steps.
    EXPECT_TRUE(table_is(bishop_directions, {1, -18, 22, 18, -22, 111}));
    EXPECT_TRUE(table_is(queen_directions, {1, -9, 11, 9, -11, 111}));
    EXPECT_EQ(piece_value[PAWN], 111);
    EXPECT_EQ(piece_value[ROOK], 925);

    reset_engine_state();
    settings.variant_knightmate = 1;
    run_selection();
    // King and knight trade moves: the king gets the eight leaps, the knight the eight
    // neighbouring squares.
    EXPECT_TRUE(table_is(king_directions, {1, 8, 19, 21, 12, -8, -19, -21, -12, 111}));
    EXPECT_TRUE(table_is(knight_directions, {1, -1, 9, 10, 11, 1, -9, -10, -11, 111}));
    EXPECT_EQ(piece_letters[KNIGHT], 'M');
    EXPECT_EQ(piece_letters[KING], 'U');
    EXPECT_EQ(piece_value[QUEEN], 851);

    reset_engine_state();
    settings.variant_chancellor = 1;
    run_selection();
    // The four steps run along ranks and files, and the first entry is 7 where the leapers' lists
    // have 1.
    EXPECT_TRUE(table_is(queen_directions, {7, -1, 10, 1, -10, 111}));
    EXPECT_EQ(piece_value[QUEEN], 900);

    reset_engine_state();
    settings.variant_nightrider = 1;
    run_selection();
    EXPECT_EQ(knight_directions[0], RIDER);
    EXPECT_EQ(piece_letters[KNIGHT], 'H');

    reset_engine_state();
    settings.variant_extinct = 1;
    run_selection();
    EXPECT_EQ(extinction_flag, 1);
}

// The key counts as set at 12 as well as at 1. The four single steps along rank and file are added
// behind the eight leaps.
TEST_F(VariantTest, AnyKnightWazirValuePlaysKnightWazir) {
    settings.variant_knight_as_wazir = 12;
    run_selection();
    EXPECT_EQ(variant_number, KNIGHTWAZIR);
    EXPECT_TRUE(table_is(knight_directions, {1, 8, 19, 21, 12, -8, -19, -21, -12, -1, 10, 1, -10, 111}));
}

TEST_F(VariantTest, PawnGuardFreezeAndGridCells) {
    load("4k3/8/8/8/8/2N5/1P6/4K3/w");
    EXPECT_EQ(pawn_guard_freeze(43), 0);  // no variant selected
    // Set by hand, without a selection, to show that the same position gives 0 or 1 depending on
    // this flag alone.
    variant_selected = 1;
    EXPECT_EQ(pawn_guard_freeze(43), 1);  // c3 guarded by b2
    load("4k3/8/2n5/1p6/8/8/8/4K3/w");
    EXPECT_EQ(pawn_guard_freeze(73), 0);  // a black pawn guards from above, not below
    load("4k3/1p6/2n5/8/8/8/8/4K3/w");
    EXPECT_EQ(pawn_guard_freeze(73), 1);
    // Cells are two squares by two, counted from 1 along the ranks and then upwards. a1 (21) and
    // b2 (32) share cell 1, a3 (41) starts the second row at 5, and h8 (98) is in the last, 16.
    EXPECT_EQ(grid_cell(21), 1);
    EXPECT_EQ(grid_cell(32), 1);
    EXPECT_EQ(grid_cell(41), 5);
    EXPECT_EQ(grid_cell(98), 16);
}

TEST_F(VariantTest, ConfiguredPieceValuesWithinRangeReplaceCompiledOnes) {
    // Built-in settings replace every compiled value but the king's.
    copy_configured_piece_values();
    EXPECT_EQ(piece_value[KNIGHT], 290);
    EXPECT_EQ(piece_value[QUEEN], 1050);
    EXPECT_EQ(piece_value[KING], 6666);
    // Brings the compiled values back, so a refused setting shows as the compiled 1200 for the
    // queen and not the 1050 copied above.
    reset_engine_state();
    settings.queen_piece_value = 2500;
    settings.knight_piece_value = 2001;
    settings.rook_piece_value = -1;
    settings.pawn_piece_value = 0;
    settings.bishop_piece_value = 2000;
    copy_configured_piece_values();
    // The range taken is 0 to 2000 with both ends included: 2500, 2001 and -1 leave the compiled
    // value, while 0 and 2000 are copied.
    EXPECT_EQ(piece_value[QUEEN], 1200);
    EXPECT_EQ(piece_value[KNIGHT], 300);
    EXPECT_EQ(piece_value[ROOK], 500);
    EXPECT_EQ(piece_value[PAWN], 0);
    EXPECT_EQ(piece_value[BISHOP], 2000);
}
