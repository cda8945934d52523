// The helpmate search and the solve command, run inside the test process.
#include <cstring>

#include "conditions.h"
#include "menus.h"
#include "moves.h"
#include "position.h"
#include "search.h"
#include "solver_fixture.h"
#include "terminal.h"

namespace marvelon_test {
namespace {

using namespace marvelon;

using SearchTest = SolverTest;

int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(SearchTest, FindsEveryMateOfTheDepthAndLeavesThePositionAsItWas) {
    load_built_in_problem(*find_built_in_problem('4'));
    std::int8_t before[BOARD_CELLS];
    std::memcpy(before, problem_state.board, sizeof problem_state.board);
    search(4);
    const std::string output = printed();
    EXPECT_EQ(solution_lines(output),
              "Kh3-g4  Ke3-f2  Kg4-h3  Bb3-e6  #\n"
              "Kh3-g2  Bb3-e6  Kg2-f1  Be6-h3  #\n");
    EXPECT_EQ(solutions_found, 2);
    EXPECT_EQ(std::memcmp(before, problem_state.board, sizeof problem_state.board), 0);
    EXPECT_EQ(problem_state.side_to_move, BLACK);
    EXPECT_EQ(problem_state.current_ply, 0);
    EXPECT_EQ(problem_state.plies[0].move_index, 0);
    EXPECT_EQ(problem_state.plies[0].move_count, 3);
}

TEST_F(SearchTest, NoMateInTheStartPositionAtDepthThree) {
    search_options.mode = SearchMode::EXHAUSTIVE;
    search(3);
    std::string output = printed();
    EXPECT_EQ(solution_lines(output), "");
    EXPECT_EQ(solutions_found, 0);
    // Every move made is counted: at least all 20 + 400 + 8902 lines up to
    // White's second move were made.
    const std::uint64_t plain_moves = problem_state.moves_searched;
    EXPECT_GT(plain_moves, 9322u);
    EXPECT_NE(output.find("\nmoves searched (incl. illegal moves etc.) : "), std::string::npos);
    EXPECT_EQ(count_of(output, "moves so far:"), 20);  // a progress line per root move
    // Pruned: the same report; of White's second moves only those that may
    // give check are made (as 1.e3 f6 2.Qh5+).
    search_options = {SearchMode::PRUNED, 1};
    search(3);
    output = printed();
    EXPECT_EQ(solution_lines(output), "");
    EXPECT_EQ(count_of(output, "moves so far:"), 20);
    EXPECT_GT(problem_state.moves_searched, 420u);  // the 20 first and 400 second moves, and a few checks
    EXPECT_LT(problem_state.moves_searched, 600u);
}

// A clock of the test's: each reading is the next of a list of hundredths.
const long* clock_readings = nullptr;
long next_clock_reading() { return *clock_readings++; }

TEST_F(SearchTest, TimeAtThePageBreakIsNoSearchTime) {
    // Start at 0; the page break before the eleventh solution begins at 100
    // and the reader presses Return at 3100 (thirty seconds later); the
    // search ends at 3150: 1.50 seconds of search.
    static const long readings[] = {0, 100, 3100, 3150};
    clock_readings = readings;
    use_clock(next_clock_reading);
    load("7k/pppppK2/8/8/8/8/8/R7/b");
    type("\n");
    search(2);
    use_clock(nullptr);
    const std::string output = printed();
    EXPECT_EQ(count_of(solution_lines(output), "#"), 11);
    EXPECT_NE(output.find("\n     1.50 sec."), std::string::npos) << output;
    EXPECT_EQ(clock_readings, readings + 4);
}

TEST_F(SearchTest, PositionWithoutMovesIsSearchedWithoutMakingAny) {
    load("k7/2Q5/1K6/8/8/8/8/8/b");  // stalemate
    ASSERT_EQ(problem_state.plies[0].move_count, 0);
    search(2);
    EXPECT_EQ(problem_state.moves_searched, 0u);
    EXPECT_EQ(solution_lines(printed()), "");
}

TEST_F(SearchTest, EleventhSolutionWaitsForReturn) {
    load("7k/pppppK2/8/8/8/8/8/R7/b");
    type("\n");
    search(2);
    const std::string output = printed();
    EXPECT_EQ(count_of(solution_lines(output), "Ra1-h1  #"), 11);
    const std::size_t wait = output.find("\n Press RETURN to continue...");
    ASSERT_NE(wait, std::string::npos);
    EXPECT_EQ(count_of(output.substr(0, wait), "#"), 10);
}

TEST_F(SearchTest, StepOneMirrorsTheConditionsPerDepthAndRestoresThem) {
    load("8/8/8/8/8/1B2KN1k/8/8/b");
    first_depth = 1;
    last_depth = 3;
    depth_step = 1;
    movemating_piece = BISHOP;
    matecaptured_piece = 0;
    condition_square = sq("e1");
    condition_content = BISHOP;
    type("\n");
    solve();
    const std::string output = printed();
    // Black to move: Black mates at depths 1 and 3, White at depth 2.
    EXPECT_NE(output.find("\niteration: 1\nmovemating_piece   -4\nmatecaptured_piece   0"), std::string::npos);
    EXPECT_NE(output.find("\niteration: 2\nmovemating_piece   4\nmatecaptured_piece   0"), std::string::npos);
    EXPECT_NE(output.find("\niteration: 3\nmovemating_piece   -4\nmatecaptured_piece   0"), std::string::npos);
    EXPECT_NE(output.find("\n  solutions found : 0    (max. number of moves found in a position : "),
              std::string::npos);
    EXPECT_EQ(movemating_piece, -BISHOP);  // the colour given by the first depth
    EXPECT_EQ(condition_square, sq("e1"));
    EXPECT_EQ(condition_content, BISHOP);
}

TEST_F(SearchTest, SolveStopsAfterTheFirstDepthWithSolutions) {
    load_built_in_problem(*find_built_in_problem('4'));
    first_depth = 2;
    last_depth = 6;
    depth_step = 2;
    type("\n");
    solve();
    const std::string output = printed();
    EXPECT_EQ(count_of(output, "iteration:"), 2);  // 2, then 4 with solutions
    EXPECT_NE(output.find("\n  solutions found : 2 "), std::string::npos);
    EXPECT_EQ(solutions_found, 0);
}

TEST_F(SearchTest, DepthsTheTablesCannotHoldAreRefused) {
    const struct {
        int first, last, step;
        const char* message;
    } cases[] = {{0, 3, 1, "\n depths 1 to 32 only!\n"},
                 {-3, 2, 1, "\n depths 1 to 32 only!\n"},
                 {3, 33, 1, "\n depths 1 to 32 only!\n"},
                 {3, 5, 0, "\n step 1 or more only!\n"},
                 {3, 5, -2, "\n step 1 or more only!\n"}};
    for (const auto& test : cases) {
        first_depth = static_cast<std::int8_t>(test.first);
        last_depth = static_cast<std::int8_t>(test.last);
        depth_step = static_cast<std::int8_t>(test.step);
        type("\n");
        solve();
        const std::string output = printed();
        EXPECT_NE(output.find(test.message), std::string::npos) << test.first << ".." << test.last;
        EXPECT_EQ(output.find("iteration"), std::string::npos);
    }
}

TEST_F(SearchTest, SingleDepthIgnoresAStepBelowOne) {
    load_built_in_problem(*find_built_in_problem('4'));
    depth_step = 0;
    type("\n");
    solve();
    EXPECT_EQ(count_of(printed(), "iteration:"), 1);
}

TEST_F(SearchTest, FirstDepthAboveLastSearchesNothing) {
    first_depth = 5;
    last_depth = 3;
    type("\n");
    solve();
    const std::string output = printed();
    EXPECT_EQ(output.find("iteration"), std::string::npos);
    EXPECT_NE(output.find("\n  solutions found : 0 "), std::string::npos);
}

TEST_F(SearchTest, DeepestDepthRunsItsLinesToTheLastPly) {
    // Each king has a single square to go to and back (the b- and g-files
    // and a3 / h6 are covered), and the trackers with no allowance forbid
    // every other move: one line of 32 king moves, no mate. Plain and
    // pruned (the no-solution memory with 32 plies left).
    load("1r3B1k/8/8/8/8/8/8/K1b3R1/w");
    mating_side_square = H8;
    mating_side_allowance = 0;
    mated_side_square = A1;
    mated_side_allowance = 0;
    for (const bool pruned : {false, true}) {
        search_options.mode = pruned ? SearchMode::PRUNED : SearchMode::EXHAUSTIVE;
        search(MAX_DEPTH);
        EXPECT_EQ(solution_lines(printed()), "");
        if (!pruned) {
            EXPECT_GT(problem_state.moves_searched, 32u * 10u);
        }
        EXPECT_EQ(problem_state.board[A1], KING);
        EXPECT_EQ(problem_state.board[H8], -KING);
        EXPECT_EQ(problem_state.current_ply, 0);
    }
}

TEST_F(SearchTest, ReplyToTheDeepestMatingMoveFitsTheTables) {
    load("7k/8/8/8/8/8/8/K5R1/w");
    problem_state.plies[MAX_DEPTH] = problem_state.plies[0];
    problem_state.current_ply = MAX_DEPTH;
    problem_state.target_depth = MAX_DEPTH;
    problem_state.largest_move_count = 0;
    EXPECT_FALSE(make(sq("g1"), sq("h1")));  // the reply ply, past the target depth
    EXPECT_EQ(problem_state.current_ply, MAX_DEPTH + 1);
    EXPECT_EQ(problem_state.largest_move_count, 2);  // the checked king's two squares, g8 and g7
    take_back(problem_state);
    EXPECT_EQ(problem_state.board[sq("g1")], ROOK);
    problem_state.current_ply = 0;
}

}  // namespace
}  // namespace marvelon_test
