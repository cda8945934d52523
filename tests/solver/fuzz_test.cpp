// Whatever a person types must never make the solver read or write outside
// its tables (run under the sanitizer build as well) nor stop it answering.
#include <random>
#include <string>

#include "moves.h"
#include "position.h"
#include "solver_fixture.h"

namespace marvelon_test {
namespace {

using namespace marvelon;

std::string random_position(std::mt19937& random) {
    static const std::string board_characters = "KQRBNPSkqrbnps12345678/0";
    static const std::string junk = "9xX -#@";
    std::string text;
    const int length = static_cast<int>(random() % 90);
    for (int i = 0; i < length; ++i) {
        if (random() % 40 == 0)
            text += junk[random() % junk.size()];
        else if (random() % 3 == 0)
            text += '1' + static_cast<char>(random() % 8);
        else
            text += board_characters[random() % board_characters.size()];
    }
    if (random() % 2) text += random() % 2 ? "/b" : "/w";
    return text;
}

// A position with two kings and random pieces, written square by square, so
// that most of them are accepted.
std::string random_board(std::mt19937& random) {
    static const std::string pieces = "PNBRQSpnbrqs";
    std::string cells(64, '1');
    const int count = static_cast<int>(random() % 14);
    for (int i = 0; i < count; ++i) cells[random() % 64] = pieces[random() % pieces.size()];
    const int white_king = static_cast<int>(random() % 64);
    cells[white_king] = 'K';
    int black_king = static_cast<int>(random() % 64);
    while (black_king == white_king) black_king = static_cast<int>(random() % 64);
    cells[black_king] = 'k';
    std::string text;
    for (int rank = 7; rank >= 0; --rank) text += cells.substr(static_cast<std::size_t>(rank) * 8, 8) + "/";
    return text + (random() % 2 ? "b" : "w");
}

using FuzzTest = SolverTest;

TEST_F(FuzzTest, ReaderAcceptsOnlyBoardsAndGeneratesWithinTheLists) {
    std::mt19937 random(2024);
    int accepted = 0;
    for (int trial = 0; trial < 24000; ++trial) {
        const std::string text = trial % 4 == 0 ? random_board(random) : random_position(random);
        problem_state.knight_slide_flag = trial % 5 == 0 ? KNIGHT_RIDES : KNIGHT_LEAPS;
        if (read_position(problem_state, text.c_str()) != PositionError::NONE) continue;
        ++accepted;
        int white_kings = 0;
        int black_kings = 0;
        for (int square = A1; square <= H8; ++square) {
            white_kings += problem_state.board[square] == KING;
            black_kings += problem_state.board[square] == -KING;
        }
        ASSERT_EQ(white_kings, 1) << text;
        ASSERT_EQ(black_kings, 1) << text;
        ASSERT_LE(problem_state.plies[0].move_count, MAX_MOVES_IN_POSITION) << text;
        // Two plies of make and take back over every move.
        problem_state.target_depth = 0;
        PlyState& root = problem_state.plies[0];
        while (root.move_index < root.move_count) {
            if (!make_move(problem_state)) {
                PlyState& reply = problem_state.plies[problem_state.current_ply];
                while (reply.move_index < reply.move_count) {
                    make_move(problem_state);
                    take_back(problem_state);
                }
            }
            take_back(problem_state);
        }
    }
    EXPECT_GT(accepted, 3000);
}

// One long session of typed positions, depths and conditions, solved at
// small depths or refused; the program must come through it and end at the
// end of input with status 0 and no sanitizer report.
TEST(FuzzEndToEnd, RandomSessionsEndCleanly) {
    std::mt19937 random(99);
    const char* depths[] = {"1", "2", "3", "0", "-4", "33", "100", "200", "x"};
    const char* squares[] = {"e4", "a1", "h8", "NO", "e44", "z9", "", "n"};
    for (int session = 0; session < 4; ++session) {
        std::string script;
        for (int round = 0; round < 30; ++round) {
            const std::string position = random() % 2 ? random_board(random) : random_position(random);
            script += "3\nA\n" + (position.empty() ? std::string("x") : position) + "\n\nx\n";
            script += std::string("2\n") + depths[random() % 9] + "\n" + depths[random() % 3] + "\n";
            if (random() % 3 == 0) script += std::string("5\n") + depths[random() % 9] + "\n";
            if (random() % 3 == 0) script += std::string("6\n") + depths[random() % 9] + "\n";
            if (random() % 3 == 0) script += std::string("7\n") + squares[random() % 8] + "\n-3\n";
            if (random() % 3 == 0) script += std::string("8\n") + squares[random() % 8] + "\n1\n";
            if (random() % 4 == 0) script += "4\n2\nx\n";
            if (random() % 4 == 0) script += "T\n";
            script += "1\n\n\n\n";
        }
        const ProgramRun run = run_marvelon(script);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.output.find("runtime error"), std::string::npos);
        EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos);
    }
}

}  // namespace
}  // namespace marvelon_test
