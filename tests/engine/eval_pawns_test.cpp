// Pawn structure: the worked pawn values, the passed-pawn allowance, rooks on
// open files, doubled pawns, the lazy margin and the one rule that is not the
// mirror of its white twin.

#include "engine/config/settings.h"
#include "eval_fixture.h"

using namespace korvane;

namespace {

class PawnTest : public EvalTest {
protected:
    // Sets up the position and fixes the phase the pawn rules read.
    static void pawns(const char* position, int game_phase) {
        set_up(position);
        phase = game_phase;
        count_pawns_per_file();
        passed_pawn_allowance = 40;
    }
};

TEST_F(PawnTest, StartPositionScoresNothing) {
    pawns(ORTHODOX_START, 10);
    EXPECT_EQ(pawn_term(), 0);
}

TEST_F(PawnTest, LoneCentrePawnAgainstBareKing) {
    pawns("4k3/8/8/8/4P3/8/8/4K3/w", 0);
    // isolated -20, loose -7, unsupported -10, passed 40 + 120, king race +4
    EXPECT_EQ(white_pawn_value(square_of(5, 4)), 127);
    settings.pawn_structure_weight = 6;
    EXPECT_EQ(pawn_term(), 95);
    // The black twin is worth the same for Black.
    pawns("4k3/8/8/4p3/8/8/8/4K3/b", 0);
    EXPECT_EQ(black_pawn_value(square_of(5, 5)), -127);
    EXPECT_EQ(pawn_term(), -95);
}

TEST_F(PawnTest, LoneCentrePawnAtEveryKindOfPhase) {
    // The pawn table's share (22 on e4) is phase * 22 / 6, truncated; the
    // passed pawn earns 40 + (300 - 30 * phase) * 4 / 10, and the king race
    // (own king three ranks off, enemy king four) counts below phase 6.
    // Phases outside 0..10 only arise when set by hand; they follow the
    // same formulas.
    struct Case {
        int phase;
        int32_t value;
    };
    const Case cases[] = {
        {0, 127},   // 0 - 37 + 160 + 4
        {3, 101},   // 11 - 37 + 124 + (-8 + 11)
        {10, 39},   // 36 - 37 + 40
        {12, 23},   // 44 - 37 + 16
        {-1, 136},  // -3 - 37 + 172 + (-13 + 17)
    };
    for (const Case& c : cases) {
        pawns("4k3/8/8/8/4P3/8/8/4K3/w", c.phase);
        EXPECT_EQ(white_pawn_value(square_of(5, 4)), c.value) << "phase " << c.phase;
        pawns("4k3/8/8/4p3/8/8/8/4K3/b", c.phase);
        EXPECT_EQ(black_pawn_value(square_of(5, 5)), -c.value) << "phase " << c.phase;
    }
}

TEST_F(PawnTest, PassedPawnsShareTheAllowanceInListOrder) {
    pawns("4k3/8/8/8/8/8/P6P/4K3/w", 0);
    white_pawn_value(square_of(1, 2));
    EXPECT_EQ(passed_pawn_allowance, 13);
    const int32_t h_pawn_second = white_pawn_value(square_of(8, 2));
    EXPECT_EQ(passed_pawn_allowance, 4);
    passed_pawn_allowance = 40;
    const int32_t h_pawn_first = white_pawn_value(square_of(8, 2));
    EXPECT_EQ(h_pawn_first - h_pawn_second, 40 - 13);
}

// The term works each rule out for all pawns of a side at once; pawn by
// pawn (the maps asked through their sets, and square by square) it must
// come out the same.  The positions meet the rules whose sums could slip:
// levers on the fourth and fifth ranks with and without an own pawn
// diagonally in front, tripled pawns alone and beside a neighbour, several
// passed pawns sharing the allowance, storms, the fifth-rank rule, pawns
// held on the sixth rank, backward and unsupported pawns under rooks; at
// phases inside and outside 0..10, weight 8 so that nothing is rounded away.
TEST_F(PawnTest, AllPawnsAtOnceCountAsPawnByPawn) {
    const char* const positions[] = {
        "4k3/5p2/3p4/4P3/3p4/4P3/2P3P1/4K3/w",     // levers on the fifth and third ranks
        "4k3/4p3/6p1/3p1P2/2p1P3/1P6/3P4/4K3/b",   // levers with a pawn beside in front
        "4k3/5p2/5p2/5p2/P7/P7/P7/4K3/w",          // tripled pawns alone on their wings
        "4k3/1p3p2/1p3p2/1p3pp1/P7/PP6/P7/4K3/b",  // tripled beside a neighbour
        "4k3/8/P5P1/8/2P1P3/7p/8/4K3/w",           // four passed pawns and one
        "6k1/5p1p/6p1/1p3PP1/p6P/8/8/2K1R2r/w",    // storms on both wings, rooks
        "3r3k/3r4/8/4p3/8/3P4/8/7K/w",             // backward under two rooks
        "7k/8/3p4/8/4P3/8/3R4/3R3K/b",             // and its mirror
        "3k4/p4p2/1P2P3/8/8/8/8/7K/w",             // held on the sixth rank
    };
    const int phases[] = {-3, 0, 3, 4, 5, 7, 10, 13};
    settings.pawn_structure_weight = 8;
    for (const char* p : positions)
        for (int game_phase : phases) {
            pawns(p, game_phase);
            const int32_t by_maps = pawn_term_by_maps();
            const int32_t allowance = passed_pawn_allowance;
            EXPECT_EQ(pawn_term_pawn_by_pawn(), by_maps) << p << " phase " << game_phase;
            passed_pawn_allowance = 0;
            EXPECT_EQ(pawn_term(), by_maps) << p << " phase " << game_phase;
            EXPECT_EQ(passed_pawn_allowance, allowance) << p << " phase " << game_phase;
        }
}

TEST_F(PawnTest, RooksOnFilesWithoutOwnPawns) {
    struct Case {
        const char* position;
        int32_t rook_part;  // unweighted
    };
    // A white rook on d3 with four empty squares above it (a black knight
    // closes the file on d8) and two below.
    const Case cases[] = {
        {"3n3k/8/8/8/8/3R4/8/7K/w", 4 * 6 + 20},
        {"3n3k/3p4/8/8/8/3R4/8/7K/w", 10},  // a black pawn on the file
        {"3n3k/8/8/8/3P4/3R4/8/7K/w", 0},   // an own pawn on the file
        {"3r3k/8/8/8/8/8/8/7K/w", -(4 * 7 + 20)},  // a black rook on d8: d7..d1 open
    };
    settings.pawn_structure_weight = 8;  // weight 8/8: the term is the raw sum
    for (const Case& c : cases) {
        pawns(c.position, 10);
        int32_t pawn_sum = 0;
        for (int i = 0; i < position.piece_list[WHITE_PAWNS].count; ++i)
            pawn_sum += white_pawn_value(position.piece_list[WHITE_PAWNS].squares[i]);
        passed_pawn_allowance = 40;
        for (int i = 0; i < position.piece_list[BLACK_PAWNS].count; ++i)
            pawn_sum += black_pawn_value(position.piece_list[BLACK_PAWNS].squares[i]);
        EXPECT_EQ(pawn_term() - pawn_sum, c.rook_part) << c.position;
    }
}

TEST_F(PawnTest, DoubledPawnsOnAnEmptyWing) {
    pawns("4k3/8/8/8/8/P7/P7/4K3/w", 10);
    // Compare the doubled pair with a single pawn on a2: each doubled pawn
    // pays 10 (isolated, 20 / 2) + 3 + 7 where the single one pays 20.
    const int32_t a3 = white_pawn_value(square_of(1, 3));
    pawns("4k3/8/8/8/8/P7/8/4K3/w", 10);
    const int32_t a3_alone = white_pawn_value(square_of(1, 3));
    EXPECT_EQ(a3 - a3_alone, (-10 - 3 - 7) - (-20));
}

TEST_F(PawnTest, LazyMarginAndStatistics) {
    pawns("4k3/8/8/8/4P3/8/8/4K3/w", 0);
    settings.pawn_structure_weight = 6;
    lazy_margin = 40;
    pawn_term_maximum = 0;
    const double raises = lazy_margin_raises, calls = pawn_term_calls;
    EXPECT_EQ(pawn_term(), 95);
    EXPECT_EQ(lazy_margin, 95);
    EXPECT_EQ(lazy_margin_raises, raises + 1);
    EXPECT_EQ(pawn_term_calls, calls + 1);
    EXPECT_EQ(pawn_term_maximum, 95);
    // A smaller term keeps margin and maximum.
    settings.pawn_structure_weight = 2;
    EXPECT_EQ(pawn_term(), 127 * 2 / 8);
    EXPECT_EQ(lazy_margin, 95);
    EXPECT_EQ(lazy_margin_raises, raises + 1);
    EXPECT_EQ(pawn_term_maximum, 95);
}

TEST_F(PawnTest, BackwardPawnUnderTwoRooksIsNotMirrored) {
    // A white pawn on d3, held back by a black pawn on e5 (which attacks d4)
    // and with no neighbour behind it, under both black rooks on the d-file.
    pawns("3r3k/3r4/8/4p3/8/3P4/8/7K/w", 10);
    const int32_t white_pawn = white_pawn_value(square_of(4, 3));
    // The same with only one black rook on the file.
    pawns("3r3k/8/8/4p3/8/3P4/8/7K/w", 10);
    const int32_t white_one_rook = white_pawn_value(square_of(4, 3));
    EXPECT_EQ(white_pawn, white_one_rook);  // -10 once, however many rooks

    // The colour-mirrored positions: a black backward pawn on d6.
    pawns("7k/8/3p4/8/4P3/8/3R4/3R3K/b", 10);
    const int32_t black_pawn = black_pawn_value(square_of(4, 6));
    pawns("7k/8/3p4/8/4P3/8/8/3R3K/b", 10);
    const int32_t black_one_rook = black_pawn_value(square_of(4, 6));
    EXPECT_EQ(black_pawn - black_one_rook, 10);  // +10 for each white rook
    EXPECT_EQ(black_one_rook, -white_one_rook);
}

}  // namespace
