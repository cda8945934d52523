// Reading position strings.
#include <cstring>

#include "position.h"
#include "solver_fixture.h"

namespace marvelon_test {
namespace {

using namespace marvelon;

using PositionTest = SolverTest;

// Feeds slash-separated board strings to the position reader and checks what lands in the shared
// problem_state: the board cells, the side to move and, in plies[0], the castling rights, king
// squares and move count. Strings meant to be good go through load; the refused ones go straight
// to read_position, so that the error it returns can be compared. The first test and the refusal
// test load nothing themselves and count on finding the start position.
TEST_F(PositionTest, StartPositionSetsPiecesRightsKingsAndRootMoves) {
    EXPECT_EQ(problem_state.board[E1], KING);
    EXPECT_EQ(problem_state.board[D8], -QUEEN);
    EXPECT_EQ(problem_state.board[sq("e2")], PAWN);
    EXPECT_EQ(problem_state.board[sq("e4")], EMPTY);
    EXPECT_EQ(problem_state.board[A1 - 1], EDGE);
    EXPECT_EQ(problem_state.board[H8 + 1], EDGE);
    EXPECT_EQ(problem_state.side_to_move, WHITE);
    for (const auto right : problem_state.plies[0].castling) EXPECT_EQ(right, 1);
    EXPECT_EQ(problem_state.plies[0].white_king_square, E1);
    EXPECT_EQ(problem_state.plies[0].black_king_square, E8);
    EXPECT_EQ(problem_state.plies[0].en_passant_square, 0);
    // Sixteen pawn moves and four knight moves.
    EXPECT_EQ(problem_state.plies[0].move_count, 20);
}

TEST_F(PositionTest, SideLetterFollowsTheLastSlashAndTheNoteIsIgnored) {
    load("8/8/8/8/8/1B2KN1k/8/8/b Kh3-g2! / Kh3-g4!");
    EXPECT_EQ(problem_state.side_to_move, BLACK);
    EXPECT_EQ(problem_state.board[sq("h3")], -KING);
    // The king on h3 can go to g2, g3 and g4; the knight on f3 guards h2 and h4.
    EXPECT_EQ(problem_state.plies[0].move_count, 3);
    load("8/8/8/8/8/1B2KN1k/8/8/w");
    EXPECT_EQ(problem_state.side_to_move, WHITE);
    load("8/8/8/8/8/1B2KN1k/8/8");  // no side letter: White
    EXPECT_EQ(problem_state.side_to_move, WHITE);
}

TEST_F(PositionTest, ShortRanksZerosAndFixedRooks) {
    // A lone k is enough for the eighth rank, as the files not written stay empty. S puts down a
    // rook like R but without the castling right on its side, so only kingside remains.
    load("k/8/8/8/8/8/P7/S3K2R/w");  // short first rank, S on a1
    EXPECT_EQ(problem_state.board[A8], -KING);
    EXPECT_EQ(problem_state.board[A1], ROOK);
    EXPECT_EQ(problem_state.plies[0].castling[WHITE_QUEENSIDE], 0);
    EXPECT_EQ(problem_state.plies[0].castling[WHITE_KINGSIDE], 1);
    // Rook, three empty files, king, two empty files and rook make eight; if a 0 counted as a
    // file, the king would miss e8.
    load("s0003k2r/8/8/8/8/8/8/4K3/b");  // '0' is skipped, s on a8
    EXPECT_EQ(problem_state.board[E8], -KING);
    EXPECT_EQ(problem_state.plies[0].castling[BLACK_QUEENSIDE], 0);
    EXPECT_EQ(problem_state.plies[0].castling[BLACK_KINGSIDE], 1);
}

// A string that is no board leaves the position as it was and says why.
TEST_F(PositionTest, RefusedStringsKeepThePosition) {
    const struct {
        const char* text;
        PositionError error;
    } cases[] = {
        {"rnbqkbnr/ppppXppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w", PositionError::UNKNOWN_CHARACTER},
        {"rnbqkbnr/pppp9ppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w", PositionError::UNKNOWN_CHARACTER},
        {"rnbqkbnrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w", PositionError::RANK_TOO_LONG},
        {"8888888888/8/8/8/8/8/8/4K2k/w", PositionError::RANK_TOO_LONG},
        {"7k/81/8/8/8/8/8/K7/w", PositionError::RANK_TOO_LONG},
        {"k7/8/8/K7", PositionError::TOO_FEW_RANKS},
        {"", PositionError::TOO_FEW_RANKS},
        {"8/8/8/8/8/8/8/8/w", PositionError::KINGS_MISSING},
        {"KK6/8/8/8/8/8/8/7k/w", PositionError::KINGS_MISSING},
        {"8/8/8/8/8/8/8/K7/w", PositionError::KINGS_MISSING},
        // The side not to move in check: its king could be taken.
        {"k7/8/8/8/8/8/3p4/4K2R/b", PositionError::SIDE_NOT_TO_MOVE_IN_CHECK},
        {"4k3/8/8/8/8/8/8/4R1K1/w", PositionError::SIDE_NOT_TO_MOVE_IN_CHECK},
        {"8/8/8/8/5k2/8/6N1/7K/w", PositionError::SIDE_NOT_TO_MOVE_IN_CHECK},
    };
    std::int8_t start_board[BOARD_CELLS];
    // The length is that of the live board, so the copy must have at least as many cells.
    std::memcpy(start_board, problem_state.board, sizeof problem_state.board);
    // Nothing is reloaded between the cases, so a string that changed the position would fail the
    // cases after it too.
    for (const auto& test : cases) {
        EXPECT_EQ(read_position(problem_state, test.text), test.error) << test.text;
        EXPECT_EQ(std::memcmp(start_board, problem_state.board, sizeof problem_state.board), 0) << test.text;
        EXPECT_EQ(problem_state.plies[0].move_count, 20) << test.text;
    }
}

TEST_F(PositionTest, SideToMoveMayBeInCheck) {
    // The same men with White to move are refused in the table above: only the side letter
    // differs.
    load("4k3/8/8/8/8/8/8/4R1K1/b");
    EXPECT_EQ(problem_state.side_to_move, BLACK);
    EXPECT_EQ(problem_state.plies[0].move_count, 4);  // the king's steps off the e-file: d8, d7, f7, f8
}

}  // namespace
}  // namespace marvelon_test
