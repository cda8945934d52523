// The EPD suite runner and the verdict, over small files written by the
// tests, with a scripted move computation: file format, position choice,
// scoring, result string, Sumscore, end texts and korvane.trc.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console_fixture.h"
#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/io/records.h"
#include "engine/rules/pieces.h"
#include "engine/search/diagnostics.h"
#include "engine/search/lines.h"
#include "engine/search/search.h"
#include "engine/shell/thinking.h"

using namespace korvane;

namespace {

namespace fs = std::filesystem;

// Position lines of the tests.  In each the solution is a move of the side
// to move; the scripted computation decides what "the engine" plays.
const char* const MATE_D7 = "k7/8/1K1P4/8/8/8/8/8/w d6-d7!\n";        // solution d6-d7
const char* const MATE_NH6 = "3B1rk1/1B2bNpp/1pP2p2/pp5n/5n1r/RQP3Pq/R4P1P/6K1/w Nf7-h6+!\n";
const char* const NO_SOLUTION = "3r2bk/5p1p/4p3/8/1PP5/1PK4r/1Q6/B3b3/w\n";
const char* const ONE_SQUARE = "k7/8/1K1P4/8/8/8/8/8/w d7\n";         // names only the destination
const char* const AVOID_KD6 = "k7/8/1K1P4/8/8/8/8/8/w ?b6-a6\n";      // b6-a6 is the move to avoid

constexpr int D6 = 74, D7 = 84, F7 = 86, H6 = 78, B6 = 72, A6 = 71, C6 = 73;

class SuiteTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        folder = fs::temp_directory_path() /
                 ("korvane-suite-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        previous_folder = fs::current_path();
        fs::current_path(folder);
    }
    void TearDown() override {
        reset_console_state();  // closes korvane.trc before the folder goes
        fs::current_path(previous_folder);
        fs::remove_all(folder);
        ConsoleTest::TearDown();
    }

    static void write(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }
    static std::string read(const char* name) {
        std::ifstream file(name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Runs the suite with the answers `answers` after the file name.
    static std::string run_file(const std::string& name, const std::string& answers) {
        std::string keys = name + "\n" + answers;
        return run(keys.c_str(), [] { run_suite(); });
    }

    fs::path folder;
    fs::path previous_folder;
};

// Answers: all positions, no pause, no trace, no early exit, no full info.
const std::string ALL_QUIETLY = "0\n0\n0\n0\n0\n";

}  // namespace

TEST_F(SuiteTest, ScoresSolvedWrongAndSolutionlessPositionsWithExactEndTexts) {
    write("matesrch.epd", std::string("# a comment line\n") + MATE_D7 + MATE_NH6 + NO_SOLUTION + ONE_SQUARE);
    moves = {{D6, D7, 29997}, {F7, 86 + 2, 150}, {B6, C6, -40}, {B6, A6, 7}};
    std::string printed = run_file("m", ALL_QUIETLY);
    EXPECT_EQ(std::string(reference_text, 5), "+-??.");
    EXPECT_EQ(suite_run.solved_count, 1);
    EXPECT_EQ(suite_run.wrong_count, 1);
    EXPECT_EQ(suite_run.unsolved_count, 2);
    EXPECT_EQ(suite_run.sumscore, 29997 + 150 - 40 + 7);
    EXPECT_EQ(computations, 4u);
    EXPECT_NE(printed.find("\n# a comment line\n"), std::string::npos);
    EXPECT_NE(printed.find("\nRight move, KORVANE!\n"), std::string::npos);
    // A file chosen by its code names the right move with the man and both squares.
    EXPECT_NE(printed.find("\nWrong, KORVANE...  The right move is Nf7h6\n"), std::string::npos);
    const std::string ending =
        "\n [+ :solved]  [- :wrong]  [? :no solution in the input-position]\n"
        "\n12345678901234567890123456789012345678901234567890"
        "\n+-??..............................................\n"
        "\n The test lasted for ";
    ASSERT_NE(printed.find(ending), std::string::npos);
    EXPECT_NE(printed.find(" sec.     1 positions solved"
                           "\n 1 positions wrong solution  |  3 positions unsolved/without a solution\n"
                           " Sumscore =      30114\n"
                           "\n\n Press any key to continue...\n"),
              std::string::npos);
    EXPECT_EQ(analysis_line, 0);
}

TEST_F(SuiteTest, AskedQuestionsInOrderAndSettingsComeBack) {
    write("one.epd", MATE_D7);
    screen_trace_depth = 4;
    screen_info = 0;
    settings.open_random_moves_weight = 8;
    moves = {{D6, D7, 0}};
    std::string printed = run_file("one.epd", "0\n0\n0\n1\n1\n");
    EXPECT_EQ(printed.substr(0, printed.find("\nk7/")),
              "Type in an epd filename [example: wac.epd]\n(must be in engine folder)\nor choose from below:\n\n"
              "  (e=endgame, i=insufmat, rb=rookbish\n  b=badmoves, bt=bt2630, c=Colditz, l=Brisek1, "
              "m=matesrch, t=timetest)\n\n? "
              "Which position number do you want (0=all)\n? Pause at every position (1=yes)\n? "
              "Make a tracefile (korvane.trc) (depth/0=no)\n? Exit position when right move is found (1=yes)\n? "
              "Show full info? (1=yes)\n? ");
    EXPECT_EQ(screen_trace_depth, 4);
    EXPECT_EQ(screen_info, 0);
    EXPECT_EQ(settings.open_random_moves_weight, 8);
    EXPECT_EQ(line_style, 1);  // the full-info answer stays
    EXPECT_EQ(exit_on_right, 0);
    EXPECT_FALSE(fs::exists("korvane.trc"));
}

TEST_F(SuiteTest, ChosenPositionRunsAloneWithPausesAndSkippingCountsFromOne) {
    std::string file = std::string("#c\n") + MATE_D7 + NO_SOLUTION + MATE_NH6 + MATE_D7;
    write("three.epd", file);
    moves = {{F7, H6, 5}};
    std::string printed = run_file("three.epd", "3\n0\n0\n0\n");
    EXPECT_EQ(computations, 1u);
    EXPECT_EQ(std::string(reference_text, 4), "..+.");
    EXPECT_EQ(printed.find("Pause at every position"), std::string::npos);
    EXPECT_NE(printed.find("\n..................................................\n\n Press any key to continue...\n"
                           "\nComputing a move now.....\n"),
              std::string::npos);
    // Pauses before and after the position, none at the end of a chosen one.
    size_t presses = 0;
    for (size_t at = printed.find("Press any key"); at != std::string::npos; at = printed.find("Press any key", at + 1))
        ++presses;
    EXPECT_EQ(presses, 2u);

    computations = 0;
    moves = {{F7, H6, 0}, {D6, D7, 0}};
    run_file("three.epd", "-2\n0\n0\n0\n0\n");
    EXPECT_EQ(computations, 2u);
    EXPECT_EQ(std::string(reference_text, 3), "++.");
}

TEST_F(SuiteTest, MoveToAvoidCountsOnlyWhenAvoided) {
    write("b.epd", "");
    write("badmoves.epd", std::string(AVOID_KD6) + AVOID_KD6);
    moves = {{B6, C6, 0}, {B6, A6, 0}};
    std::string printed = run_file("b", ALL_QUIETLY);
    EXPECT_EQ(std::string(reference_text, 3), "+-.");
    EXPECT_EQ(suite_run.solved_count, 1);
    EXPECT_EQ(suite_run.wrong_count, 0);
    EXPECT_EQ(printed.find("Right move"), std::string::npos);  // no verdict for a '?' position

    // Named by its file name, the result string keeps its dots.
    moves = {{B6, C6, 0}, {B6, A6, 0}};
    computations = 0;
    run_file("badmoves.epd", ALL_QUIETLY);
    EXPECT_EQ(std::string(reference_text, 3), "...");
    EXPECT_EQ(suite_run.solved_count, 1);
}

TEST_F(SuiteTest, TypedFileNameVerdictNamesOnlyTheFromSquare) {
    write("mine.epd", MATE_NH6);
    moves = {{F7, 86 + 2, 0}};
    std::string printed = run_file("mine.epd", ALL_QUIETLY);
    EXPECT_NE(printed.find("\nWrong, KORVANE...  The right move is -Nf7\n"), std::string::npos);
    // A pawn's letter is a blank.
    write("pawn.epd", MATE_D7);
    moves = {{B6, C6, 0}};
    computations = 0;
    printed = run_file("pawn.epd", ALL_QUIETLY);
    EXPECT_NE(printed.find("The right move is - d6\n"), std::string::npos);
}

TEST_F(SuiteTest, HashXEndsTheRunAndFiftyPositionsFillTheString) {
    write("x.epd", std::string(MATE_D7) + "#x stop here\n" + MATE_D7);
    moves = {{D6, D7, 0}, {D6, D7, 0}};
    run_file("x.epd", ALL_QUIETLY);
    EXPECT_EQ(computations, 1u);

    std::string sixty;
    for (int i = 0; i < 60; ++i) sixty += MATE_D7;
    write("sixty.epd", sixty);
    moves.assign(60, {D6, D7, 0});
    computations = 0;
    std::string printed = run_file("sixty.epd", ALL_QUIETLY);
    EXPECT_EQ(computations, 50u);
    EXPECT_EQ(std::string(reference_text), std::string(50, '+'));
    EXPECT_NE(printed.find("    50 positions solved"), std::string::npos);

    // A chosen number past the fiftieth still finds its line.
    computations = 0;
    moves = {{D6, D7, 0}};
    run_file("sixty.epd", "55\n0\n0\n0\n");
    EXPECT_EQ(computations, 1u);
    EXPECT_EQ(std::string(reference_text), std::string(50, '.'));
}

TEST_F(SuiteTest, BadFilesNeverCrashOrComputeGarbage) {
    std::string printed = run_file("missing.epd", ALL_QUIETLY);
    EXPECT_EQ(printed.substr(printed.size() - 19), "Bad OPEN of file...");

    write("empty.epd", "");
    printed = run_file("empty.epd", ALL_QUIETLY);
    EXPECT_NE(printed.find("0 positions solved"), std::string::npos);
    EXPECT_EQ(computations, 0u);

    std::string binary;
    for (int i = 0; i < 2000; ++i) binary.push_back(static_cast<char>((i * 37 + 11) % 256));
    write("binary.epd", binary);
    run_file("binary.epd", ALL_QUIETLY);
    EXPECT_EQ(computations, 0u);

    // Damaged lines are shown and counted as unsolved; blank lines are passed
    // over; an overlong line is one position, its tail dropped.
    std::string overlong = std::string(MATE_D7).substr(0, 29) + std::string(400, ' ') + "garbage\n";
    write("damaged.epd", std::string("\n  \nKKKK/w e2-e4!\n") + overlong + "rnbqkbnr/pppppppp\n" + MATE_D7);
    moves = {{D6, D7, 0}, {D6, D7, 0}};
    printed = run_file("damaged.epd", ALL_QUIETLY);
    EXPECT_EQ(std::string(reference_text, 5), "?+?+.");
    EXPECT_EQ(computations, 2u);
    EXPECT_EQ(suite_run.unsolved_count, 2);
    EXPECT_NE(printed.find("This line holds no position the engine can play - not computed."), std::string::npos);
    EXPECT_EQ(printed.find("garbage"), std::string::npos);
}

TEST_F(SuiteTest, TraceFileGetsPositionsVerdictsAndItsEndLine) {
    write("t.epd", std::string("# trace\n") + MATE_D7 + MATE_NH6);
    moves = {{D6, D7, 0}, {B6, C6, 0}};
    std::string printed = run_file("t.epd", "0\n0\n3\n1\n0\n0\n0\n");
    EXPECT_NE(printed.find("Make a tracefile (korvane.trc) (depth/0=no)\n? Print read and write hash (1=yes/0=no)\n? "
                           "Print prevalue of moves (1=yes/0=no)\n? Exit position"),
              std::string::npos);
    EXPECT_EQ(print_hash_io, 1);
    EXPECT_EQ(print_prevalues, 0);
    EXPECT_EQ(trace_file_depth, 0);  // off again after the run, the file left open
    ASSERT_NE(korvane_trc, nullptr);
    std::string trace = read("korvane.trc");
    std::string expected_start = std::string(MATE_D7) + " \nCorrect solution!\n\n" + MATE_NH6 + " \nIncorrect solution!\n\n\n";
    EXPECT_EQ(trace.substr(0, expected_start.size()), expected_start);
    EXPECT_NE(trace.find(" sec.   End of Disc-trace\n"), std::string::npos);

    // A later verdict outside a run writes nothing more.
    verdict();
    std::fflush(korvane_trc);
    EXPECT_EQ(read("korvane.trc"), trace);
}

TEST_F(SuiteTest, VerdictOutsideARunPrintsButMarksNothing) {
    load(MATE_NH6);
    korvane::search.ply[0].best_from = static_cast<int8_t>(F7);
    korvane::search.ply[0].best_to = static_cast<int8_t>(H6);
    EXPECT_EQ(run("", [] { verdict(); }), "\nRight move, KORVANE!\n");
    EXPECT_EQ(std::string(reference_text), std::string(50, '.'));
    korvane::search.ply[0].best_to = static_cast<int8_t>(D7);
    EXPECT_EQ(run("", [] { verdict(); }), "\nWrong, KORVANE...  The right move is Nf7h6\n");
    EXPECT_EQ(suite_run.wrong_count, 1);
    load(NO_SOLUTION);
    EXPECT_EQ(run("", [] { verdict(); }), "");
}

TEST_F(SuiteTest, EndOfInputDuringTheQuestionsEndsTheRunCleanly) {
    write("one.epd", MATE_D7);
    std::string printed = run_file("one.epd", "0\n");
    EXPECT_EQ(computations, 0u);
    EXPECT_EQ(analysis_line, 0);
    printed = run("", [] { run_suite(); });
    EXPECT_EQ(printed.find("Bad OPEN"), std::string::npos);
}

// Under the diagnostic magic number every man's static exchange is dumped
// before the position's line is scored: a black rook on c7, taken by the d6
// pawn with nothing to retake, shows its whole value; safe men show 0.
TEST_F(SuiteTest, MagicNumber44DumpsEveryMansStaticExchangeFirst) {
    write("dump.epd", "k7/2r5/1K1P4/8/8/8/8/8/w\n");
    moves = {{D6, D7, 0}};
    settings.magic_number = 44;
    std::string printed = run_file("dump.epd", ALL_QUIETLY);
    const int rook = piece_value[ROOK], pawn = piece_value[PAWN], king = piece_value[KING];
    const std::string dump = "/n ** SEE " + std::to_string(king) + "  b6 0 ** /n" +
                             " ** SEE " + std::to_string(pawn) + "  d6 0 ** /n" +
                             " ** SEE " + std::to_string(-rook) + "  c7 " + std::to_string(rook) + " ** /n" +
                             " ** SEE " + std::to_string(-king) + "  a8 0 ** /n";
    EXPECT_NE(printed.find("k7/2r5/1K1P4/8/8/8/8/8/w\n" + dump + "\n"), std::string::npos) << printed;

    settings.magic_number = 0;
    printed = run_file("dump.epd", ALL_QUIETLY);
    EXPECT_EQ(printed.find("** SEE"), std::string::npos);
}
