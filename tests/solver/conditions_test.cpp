// Problem conditions: mirroring, and make move refusing mating moves that
// break them.
#include "conditions.h"
#include "moves.h"
#include "position.h"
#include "solver_fixture.h"

namespace marvelon_test {
namespace {

using namespace marvelon;

using ConditionsTest = SolverTest;

TEST_F(ConditionsTest, MirroringSwapsColoursAndRanksAndTwiceRestores) {
    movemating_piece = 4;
    matecaptured_piece = -5;
    condition_square = sq("e1");
    condition_content = -7;
    mating_side_square = sq("a2");
    mated_side_square = NO_SQUARE;
    mirror_conditions();
    EXPECT_EQ(movemating_piece, -4);
    EXPECT_EQ(matecaptured_piece, 5);
    EXPECT_EQ(condition_square, sq("e8"));
    EXPECT_EQ(condition_content, 7);
    EXPECT_EQ(mating_side_square, sq("a7"));
    EXPECT_EQ(mated_side_square, NO_SQUARE);
    mirror_conditions();
    EXPECT_EQ(movemating_piece, 4);
    EXPECT_EQ(condition_square, sq("e1"));
    EXPECT_EQ(mating_side_square, sq("a2"));
}

TEST_F(ConditionsTest, MirroringLeavesAnyPieceAndCapturingNothingAlone) {
    movemating_piece = ANY_PIECE;
    matecaptured_piece = 0;
    mirror_conditions();
    EXPECT_EQ(movemating_piece, ANY_PIECE);
    EXPECT_EQ(matecaptured_piece, 0);
    matecaptured_piece = ANY_PIECE;
    mirror_conditions();
    EXPECT_EQ(matecaptured_piece, ANY_PIECE);
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank)
            EXPECT_EQ(mirrored_square(square_at(file, rank)), square_at(file, 9 - rank));
}

// Black plays d7-d5 and White takes en passant with check (target depth 2,
// White mating): the pawn that gives check captured "nothing".
class MatingMoveTest : public ConditionsTest {
protected:
    // Sets up the lines of a search of `depth` plies with White mating, as
    // the search does (the trackers start from the conditions).
    void start_search(int depth) {
        load("8/2kp4/8/4P3/8/8/8/7K/b");
        problem_state.target_depth = depth;
        problem_state.mating_side = WHITE;
        problem_state.conditions = current_mate_conditions();
        problem_state.plies[0].mating_tracker = {mating_side_square, mating_side_allowance};
        problem_state.plies[0].mated_tracker = {mated_side_square, mated_side_allowance};
    }
    bool en_passant_check_is_refused() {
        start_search(2);
        EXPECT_FALSE(make(sq("d7"), sq("d5")));
        return make(sq("e5"), sq("d6"));
    }
};

TEST_F(MatingMoveTest, EnPassantCountsAsCapturingNothing) {
    matecaptured_piece = 0;
    EXPECT_FALSE(en_passant_check_is_refused());
}

TEST_F(MatingMoveTest, EnPassantIsNoPawnCapture) {
    matecaptured_piece = -PAWN;
    EXPECT_TRUE(en_passant_check_is_refused());
}

TEST_F(MatingMoveTest, MovematingPieceIsThePawn) {
    movemating_piece = PAWN;
    EXPECT_FALSE(en_passant_check_is_refused());
}

TEST_F(MatingMoveTest, OtherMovematingPieceRefuses) {
    movemating_piece = KNIGHT;
    EXPECT_TRUE(en_passant_check_is_refused());
}

TEST_F(MatingMoveTest, SquareContentIsCheckedAfterTheMove) {
    condition_square = sq("d5");
    condition_content = 0;  // the captured pawn has gone from d5
    EXPECT_FALSE(en_passant_check_is_refused());
}

TEST_F(MatingMoveTest, SquareContentThatDiffersRefuses) {
    condition_square = sq("d6");
    condition_content = -PAWN;
    EXPECT_TRUE(en_passant_check_is_refused());
}

TEST_F(MatingMoveTest, MatingMoveMustGiveCheck) {
    start_search(2);
    EXPECT_FALSE(make(sq("d7"), sq("d5")));
    EXPECT_TRUE(make(sq("e5"), sq("e6")));  // legal, but no check
    take_back(problem_state);
    EXPECT_FALSE(make(sq("e5"), sq("d6")));
}

TEST_F(MatingMoveTest, TrackedPieceMovesFreelyOthersSpendTheAllowance) {
    start_search(4);
    problem_state.plies[0].mating_tracker = {sq("e5"), 0};
    problem_state.plies[0].mated_tracker = {sq("c7"), 1};
    EXPECT_FALSE(make(sq("d7"), sq("d5")));  // black's other piece: allowance 1 -> 0
    EXPECT_EQ(problem_state.plies[1].mated_tracker.allowance, 0);
    EXPECT_FALSE(make(sq("e5"), sq("e6")));  // the tracked piece: follows it
    EXPECT_EQ(problem_state.plies[2].mating_tracker.square, sq("e6"));
    EXPECT_EQ(problem_state.plies[2].mating_tracker.allowance, 0);
    EXPECT_TRUE(make(sq("d5"), sq("d4")));  // black's other piece again: -1
    take_back(problem_state);
    EXPECT_FALSE(make(sq("c7"), sq("b6")));  // the tracked king is free
    EXPECT_TRUE(make(H1, sq("g1")));         // white's other piece: refused
}

}  // namespace
}  // namespace marvelon_test
