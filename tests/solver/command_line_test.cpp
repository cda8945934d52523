// The front end beside the menus, run as a program: one problem given with
// --fen and --stip, its output, exit statuses and the messages for input it
// cannot use.
#include <string>

#include "solver_fixture.h"

namespace marvelon_test {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string PROBLEM_FOUR_SOLUTIONS =
    "Kh3-g4  Ke3-f2  Kg4-h3  Bb3-e6  #\n"
    "Kh3-g2  Bb3-e6  Kg2-f1  Be6-h3  #\n";

// Built-in problem 4 written in each form the command line takes: a full
// FEN, marvelon's own string, the board alone (the stipulation then says
// Black begins). The solutions come as the menus print them, then the
// summary. The plain enumeration makes as many moves as from the menus.
TEST(CommandLine, GivenProblemPrintsItsSolutionsAndASummary) {
    long pruned_positions = 0;
    for (const char* position : {"'8/8/8/8/8/1B2KN1k/8/8 b - - 0 1'", "8/8/8/8/8/1B2KN1k/8/8/b", "8/8/8/8/8/1B2KN1k/8/8"}) {
        const ProgramRun run = run_marvelon("", std::string("--fen ") + position + " --stip h#2");
        pruned_positions = positions_in(run.output);
        EXPECT_EQ(mask_summary_figures(run.output), PROBLEM_FOUR_SOLUTIONS + "2 solutions, <figures>\n") << position;
        EXPECT_EQ(run.exit_status, 0) << position;
    }
    const ProgramRun plain = run_marvelon("", "--fen=8/8/8/8/8/1B2KN1k/8/8/b --stip=H#2 --exhaustive");
    EXPECT_EQ(solution_lines(plain.output), PROBLEM_FOUR_SOLUTIONS);
    EXPECT_EQ(positions_in(plain.output), 7346);
    EXPECT_GT(pruned_positions, 0);
    EXPECT_LT(pruned_positions, 7346);
    // Asked for one solution, the search ends after the first.
    const ProgramRun one = run_marvelon("", "--fen 8/8/8/8/8/1B2KN1k/8/8/b --stip h#2 --max-solutions 1");
    EXPECT_EQ(one.output.rfind("Kh3-g4  Ke3-f2  Kg4-h3  Bb3-e6  #\n1 solution (the most asked for), ", 0), 0u);
    EXPECT_LT(positions_in(one.output), pruned_positions);
    EXPECT_EQ(one.exit_status, 0);
}

TEST(CommandLine, NoSolutionEndsWithStatusOne) {
    const ProgramRun run = run_marvelon("", "--fen 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' --stip h#1.5");
    EXPECT_TRUE(contains(run.output, "0 solutions, ")) << run.output;
    EXPECT_EQ(run.exit_status, 1);
}

// When the position says who moves, that side begins, and the program says
// so when it is not the side the stipulation usually has begin.
TEST(CommandLine, SideToMoveOfThePositionBegins) {
    const ProgramRun run = run_marvelon("", "--fen 8/8/8/8/8/1B2KN1k/8/8/w --stip h#2");
    EXPECT_EQ(run.output.rfind("note: White begins, as the position says (H#2 usually has Black begin)\n"
                               "0 solutions, ",
                               0),
              0u);
    EXPECT_EQ(run.exit_status, 1);
}

// Each kind of bad input ends with status 2 and one line that names what is
// wrong; nothing is solved and nothing waits for a key.
TEST(CommandLine, BadInputIsNamed) {
    const std::string four = "--fen 8/8/8/8/8/1B2KN1k/8/8/b ";
    const struct {
        std::string arguments;
        const char* message;
    } cases[] = {
        {"--fen 8/8/8/8/8/8/8/K7/w --stip h#1", "bad position: Black has no king"},
        {"--fen 8/8/8/8/8/1k6/8/KK6/w --stip h#1", "bad position: White has 2 kings"},
        {"--fen 4k3/8/8/8/8/8/8/4R1K1/w --stip h#1", "bad position: Black is in check, but White is to move"},
        {"--fen 4k2P/8/8/8/8/8/8/4K3 --stip h#2", "bad position: a white pawn on h8"},
        {"--fen 8/8/8/8/8/1B2KN1k/8/7/b --stip h#2", "bad position: rank 1 has 7 squares, not 8"},
        {"--fen 8/8/8/8/8/1B2KN1k/8/88/b --stip h#2", "bad position: rank 1 has more than 8 squares"},
        {"--fen 8/8/8/8/8/1B2KN1x/8/8/b --stip h#2", "bad position: unknown letter 'x' in rank 3"},
        {"--fen 8/8/8/8/1B2KN1k/8/8/b --stip h#2", "bad position: the board has 7 ranks, not 8"},
        {"--fen 8/8/8/8/8/8/1B2KN1k/8/8/b --stip h#2", "bad position: the board has 9 ranks, not 8"},
        {"--fen 8/8/8/8/8/1B2KN1k/8/8/x --stip h#2", "bad position: side to move 'x' after the eighth rank"},
        {"--fen '4k3/8/8/8/8/8/8/4K3 w K -' --stip h#2",
         "bad position: castling right K needs the white king on e1 and a rook on h1"},
        {"--fen '4k3/8/8/8/8/8/8/4K3 w - e3' --stip h#2", "bad position: bad en passant square 'e3'"},
        {"--fen '4k3/8/8/8/8/8/8/4K3 w - - x 1' --stip h#2", "bad position: halfmove clock 'x' is no number"},
        {"--fen '8/8/8/8/8/1B2KN1k/8/8/b junk' --stip h#2", "bad position: unexpected 'junk' after the position"},
        {"--fen '8/8/8/8/8/1B2KS1k/8/8 b' --stip h#2", "bad position: S in a FEN: write the knight N"},
        {four + "--stip h#x", "bad move count in the stipulation 'h#x'"},
        {four + "--stip '#2'", "unknown stipulation '#2' (expected H#n, H#n.5, Ser-H#n, H=n, H=n.5 or Ser-H=n)"},
        {four + "--stip h#17", "the stipulation 'h#17' is too long: at most 32 half-moves"},
        {four + "--stip ser-h#2 --set-play", "Ser-H#2 has no set play"},
        {four + "--stip h#2 --condition free=a1:2", "bad condition free=a1: no man stands on a1"},
        {four + "--stip h#2 --condition free=e3:1 --condition free=b3:2",
         "bad condition free: two free men for White (one per side)"},
        {four + "--stip h#2 --condition mate-by=X", "bad condition 'mate-by=X': mate-by=a piece letter K Q R B S P"},
        {four + "--stip h#2 --condition square=e9:wQ", "bad condition 'square=e9:wQ'"},
        {four + "--stip h#2 --condition mate-by=Q --condition mate-by=R", "condition mate-by given twice"},
        {four + "--stip h#2 --condition colour=w", "unknown condition 'colour=w'"},
        {four + "--stip h#2 --max-solutions x", "--max-solutions needs a number from 1 to 9999999, not 'x'"},
        {four, "--fen needs --stip"},
        {"--stip h#2", "--stip needs --fen"},
        {"--algebraic", "these options need --fen and --stip or a problem file"},
        {four + "--stip h#2 problems.txt", "either --fen and --stip or problem files, not both"},
        {four + "--stip", "--stip needs a value"},
    };
    for (const auto& test : cases) {
        const ProgramRun run = run_marvelon("", test.arguments);
        EXPECT_EQ(run.output.rfind(std::string("marvelon: ") + test.message, 0), 0u) << test.arguments << "\n" << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << test.arguments << "\n" << run.output;
        EXPECT_EQ(run.exit_status, 2) << test.arguments;
    }
}

// The problem world's notation: Black's move first in a helpmate, "1..."
// when White begins, S for the knight, N for the nightrider, 0-0 and 0-0-0,
// =Q for a promotion, e.p., + for a check and # or = at the end.
TEST(CommandLine, AlgebraicNotation) {
    const struct {
        const char* arguments;
        const char* solutions;
    } cases[] = {
        {"--fen 8/8/8/8/3b1Bp1/p4k2/r7/R2NK2R/b --stip h#2",  // built-in problem 3
         "1.Kf3-g2 Sd1-e3+ 2.Kg2xh1 0-0-0#\n1.Bd4xa1 Sd1-c3 2.Ba1-b2 0-0#\n"},
        {"--fen 7K/8/3P3k/7b/6p1/8/3p4/8/b --stip h#3",  // built-in problem 8
         "1.d2-d1=R d6-d7 2.Rd1-d6 d7-d8=S 3.Rd6-g6 Sd8-f7#\n1.d2-d1=B d6-d7 2.Bd1-c2 d7-d8=Q 3.Bc2-g6 Qd8-d2#\n"},
        {"--fen 8/6N1/5K2/8/R1Nk4/6q1/B7/b7/b --stip h#2",  // built-in problem 5: every move checks
         "1.Qg3-f3+ Sg7-f5+ 2.Kd4-e4+ Sc4-b2#\n1.Qg3-d6+ Sg7-e6+ 2.Kd4-d5+ Sc4-e5#\n"},
        {"--fen 8/2n3n1/4N3/4N3/4K3/8/4p3/4k3/b --stip h#2 --nightrider",  // built-in problem 9
         "1.Nc7-f1 Ne6-a8 2.Ng7-d1 Ne5-d3#\n"},
        {"--fen 8/2pN4/p7/kP5R/8/1K6/8/8/b --stip h#1", "1.c7-c6 b5xc6#\n1.c7-c5 b5xc6 e.p.#\n"},
        {"--fen '7k/8/5K2/8/8/8/8/1R6 w - -' --stip h#1.5", "1...Kf6-f7 2.Kh8-h7 Rb1-h1#\n1...Kf6-g6 2.Kh8-g8 Rb1-b8#\n"},
        {"--fen 'k7/8/1K6/8/8/8/8/7Q b - -' --stip h=1", "1.Ka8-b8 Qh1-c6=\n"},
        {"--fen 7k/8/6K1/8/8/8/8/R7 --stip ser-h#3",
         "1.Kh8-g8 2.Kg8-f8 3.Kf8-g8 Ra1-a8#\n1.Kh8-g8 2.Kg8-h8 3.Kh8-g8 Ra1-a8#\n"},
    };
    for (const auto& test : cases) {
        const ProgramRun run = run_marvelon("", std::string(test.arguments) + " --algebraic");
        EXPECT_EQ(solution_lines(run.output), test.solutions) << test.arguments;
        EXPECT_NE(run.output.find(" positions, "), std::string::npos) << test.arguments;  // the summary
        EXPECT_EQ(run.exit_status, 0) << test.arguments;
    }
}

// The conditions of the menus, written out: they pick among the solutions
// of built-in problem 8 (one mate by a knight, one by a queen) and of a mate
// by an en passant capture, which captures nothing.
TEST(CommandLine, ConditionsSelectAmongTheSolutions) {
    const std::string eight = "--fen 7K/8/3P3k/7b/6p1/8/3p4/8/b --stip h#3 --algebraic ";
    const std::string en_passant = "--fen 8/2pN4/p7/kP5R/8/1K6/8/8/b --stip h#1 --algebraic ";
    const struct {
        std::string arguments;
        const char* solutions;
    } cases[] = {
        {eight + "--condition mate-by=S", "1.d2-d1=R d6-d7 2.Rd1-d6 d7-d8=S 3.Rd6-g6 Sd8-f7#\n"},
        {eight + "--condition mate-by=n", "1.d2-d1=R d6-d7 2.Rd1-d6 d7-d8=S 3.Rd6-g6 Sd8-f7#\n"},
        {eight + "--condition square=d2:wQ", "1.d2-d1=B d6-d7 2.Bd1-c2 d7-d8=Q 3.Bc2-g6 Qd8-d2#\n"},
        {eight + "--condition square=d2:empty", "1.d2-d1=R d6-d7 2.Rd1-d6 d7-d8=S 3.Rd6-g6 Sd8-f7#\n"},
        // Black's three moves are the d-pawn's, which keeps its freedom
        // when it promotes; with the king free they are too many for two
        // moves of the other men.
        {eight + "--condition free=d2:0",
         "1.d2-d1=R d6-d7 2.Rd1-d6 d7-d8=S 3.Rd6-g6 Sd8-f7#\n1.d2-d1=B d6-d7 2.Bd1-c2 d7-d8=Q 3.Bc2-g6 Qd8-d2#\n"},
        {eight + "--condition free=h6:2", ""},
        {en_passant + "--condition mate-captures=nothing", "1.c7-c5 b5xc6 e.p.#\n"},
        {en_passant + "--condition mate-captures=P", "1.c7-c6 b5xc6#\n"},
        {en_passant + "--condition mate-by=P --condition square=c6:wP", "1.c7-c6 b5xc6#\n1.c7-c5 b5xc6 e.p.#\n"},
    };
    for (const auto& test : cases) {
        const ProgramRun run = run_marvelon("", test.arguments);
        EXPECT_EQ(solution_lines(run.output), test.solutions) << test.arguments;
        EXPECT_NE(run.output.find(" positions, "), std::string::npos) << test.arguments << "\n" << run.output;
    }
}

// Set play: the other side begins, one half-move shorter, before the play.
TEST(CommandLine, SetPlayComesFirst) {
    const ProgramRun run = run_marvelon("", "--fen '7k/8/5K2/8/8/8/8/1R6 b - -' --stip h#2 --set-play --algebraic");
    const std::string output = mask_summary_figures(run.output);
    EXPECT_EQ(output.rfind("set play (H#1.5, White begins):\n"
                           "1...Kf6-f7 2.Kh8-h7 Rb1-h1#\n"
                           "1...Kf6-g6 2.Kh8-g8 Rb1-b8#\n"
                           "set play: 2 solutions, ",
                           0),
              0u)
        << output;
    EXPECT_TRUE(contains(output, "set play: 2 solutions, <figures>\n1.")) << output;  // the play follows
    // With the black king in check White cannot begin: no set play.
    const ProgramRun check = run_marvelon("", "--fen 7k/8/6K1/8/8/8/8/7R/b --stip h#1 --set-play");
    EXPECT_EQ(check.output.rfind("set play (H#0.5, White begins):\n"
                                 "set play: none (Black is in check, but White is to move)\n",
                                 0),
              0u)
        << check.output;
}

// Every way of searching gives the solutions of the plain enumeration, in
// its order: the goal-directed search (asked from five half-moves on) on
// one and two threads, the pruned search on two. Stalemates are searched
// pruned, and the output says so; helpmates, series and set play keep the
// bounds, silently.
TEST(CommandLine, EverySearchGivesThePlainSolutionsInOrder) {
    // Problem files read from standard input: set play, a twin, a series.
    const std::string file =
        "BeginProblem\nPieces White Kf6 Rb1 Black Kh8\nStipulation H#3\nOption SetPlay NoBoard\nTwin Move f6 g6\n"
        "NextProblem\nPieces White Kg6 Ra1 Black Kh8\nStipulation Ser-H#5\nEndProblem\n";
    const struct {
        const char* arguments;
        bool bounds_off;  // a note says the goal-directed bounds are off
        std::string input = "";
    } cases[] = {
        {"--fen 8/8/8/8/8/1B2KN1k/8/8 --stip h#2.5", false},  // White begins
        {"--fen 8/8/8/8/8/1B2KN1k/8/8 --stip h#3 --set-play", false},
        {"--fen 7k/8/5K2/8/8/8/8/1R6 --stip h#2.5 --algebraic", false},
        {"--fen 7K/8/3P3k/7b/6p1/8/3p4/8/b --stip h#3", false},
        {"--fen 7k/8/6K1/8/8/8/8/R7 --stip ser-h#5", false},
        {"--fen 7k/8/5K2/8/8/8/8/1R6 --stip ser-h#4", false},
        {"--fen 8/2pN3p/p7/kP5R/8/1K6/8/8 --stip ser-h#3 --algebraic", false},
        {"--fen k7/8/1K6/8/8/8/8/7Q --stip h=2", true},
        {"--fen '7k/8/5K2/8/8/8/8/1R6 w - -' --stip h=2.5", true},
        {"-", false, file},
    };
    const char* searches[] = {"", "--threads 1", "--threads 2 --hash-mb 1", "--pruned --threads 2"};
    for (const auto& test : cases) {
        const ProgramRun plain = run_marvelon(test.input, std::string(test.arguments) + " --exhaustive");
        const std::string expected = solution_lines(plain.output);
        EXPECT_NE(expected, "") << test.arguments;
        EXPECT_FALSE(contains(plain.output, "note:")) << test.arguments;
        for (const char* search : searches) {
            const ProgramRun run = run_marvelon(test.input, std::string(test.arguments) + " " + search);
            EXPECT_EQ(solution_lines(run.output), expected) << test.arguments << " " << search;
            EXPECT_EQ(run.exit_status, 0) << test.arguments << " " << search;
            const bool noted = contains(run.output, "note: goal-directed search off (");
            EXPECT_EQ(noted, test.bounds_off && std::string(search).find("--pruned") == std::string::npos)
                << test.arguments << " " << search << "\n" << run.output;
        }
    }
}

}  // namespace
}  // namespace marvelon_test
