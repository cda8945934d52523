// Problem files: the reader on its own (keywords, men, twins, options,
// notes, what it refuses and how it goes on), and whole files solved by the
// real program.
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "problem_file.h"
#include "solver_fixture.h"

namespace marvelon_test {
namespace {

using namespace marvelon;

// Checks problem files at two levels. The first tests hand text to ProblemFileReader through
// read_all, which calls next until it returns false, and look at the collected problems: men,
// notes, twins, options and the refusal, which is empty for a good problem. The later tests write
// files to the temporary directory, run the program on them and compare its output and exit
// status. A refused problem still takes its place in the list and its number, so the problems
// after it can be checked as well.
std::vector<FileProblem> read_all(const std::string& text) {
    ProblemFileReader reader(text);
    std::vector<FileProblem> problems;
    // One object serves every call of next and is copied into the list, so anything next left over
    // from one problem would show up in the following one.
    FileProblem problem;
    while (reader.next(problem)) problems.push_back(problem);
    return problems;
}

// The result is signed: positive for a white man, negative for a black one, EMPTY for none.
int man_on(const FileProblem& problem, const char* square) { return problem.men[sq(square)]; }

int men_count(const FileProblem& problem) {
    int count = 0;
    // The cells from A1 to H8 include some that are off the board, so is_on_board has to filter
    // them; each true result adds one.
    for (int square = A1; square <= H8; ++square) count += is_on_board(square) && problem.men[square] != EMPTY;
    return count;
}

TEST(ProblemFile, KeywordsInEitherCaseAndShortened) {
    // Keywords are cut to their first letters (PIE, whi, sti, opt, endp) and their case is mixed,
    // as is that of the king's letter. Pa2b2 puts one kind of man on two squares.
    const std::vector<FileProblem> problems = read_all(
        "beginproblem\nPIE whi ke3 Bb3 sf3 Pa2b2 c4 BLA kh3 Nh8\nsti H#2.5\nopt maxsol 2, setplay, noboard\nendp");
    ASSERT_EQ(problems.size(), 1u);
    const FileProblem& problem = problems[0];
    EXPECT_EQ(problem.refusal, "");
    EXPECT_EQ(problem.number, 1);
    // Lines count from 1, and the problem starts at its beginproblem line.
    EXPECT_EQ(problem.line, 1);
    EXPECT_EQ(man_on(problem, "e3"), KING);
    EXPECT_EQ(man_on(problem, "b3"), BISHOP);
    EXPECT_EQ(man_on(problem, "f3"), KNIGHT);  // S is the knight
    EXPECT_EQ(man_on(problem, "a2"), PAWN);
    EXPECT_EQ(man_on(problem, "b2"), PAWN);
    EXPECT_EQ(man_on(problem, "c4"), PAWN);  // a pawn needs no letter
    EXPECT_EQ(man_on(problem, "h3"), -KING);
    EXPECT_EQ(man_on(problem, "h8"), -NIGHTRIDER_MAN);
    // Six white men and two black: Pa2b2 counts twice, the bare c4 once.
    EXPECT_EQ(men_count(problem), 8);
    EXPECT_EQ(stipulation_text(problem.stipulation), "H#2.5");
    EXPECT_EQ(problem.max_solutions, 2);
    EXPECT_TRUE(problem.set_play);
    EXPECT_TRUE(problem.no_board);
}

TEST(ProblemFile, ForsythTakesTheBoardFieldWithSOrNForTheKnight) {
    const std::vector<FileProblem> problems =
        read_all("Forsyth 8/8/8/8/8/1B2KS1k/8/n7 Stipulation H#2\nNextProblem\nForsyth 8/8/8/8/8/8/8/8/w Stipulation H#2");
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].refusal, "");
    EXPECT_EQ(man_on(problems[0], "f3"), KNIGHT);
    EXPECT_EQ(man_on(problems[0], "a1"), -KNIGHT);
    EXPECT_EQ(man_on(problems[0], "h3"), -KING);
    EXPECT_EQ(men_count(problems[0]), 5);
    // The /w that a position string may carry counts as a ninth rank here, since the Forsyth field
    // holds the board alone.
    EXPECT_EQ(problems[1].refusal, "bad input: Forsyth the board has 9 ranks, not 8 (ranks are separated by '/')");
}

TEST(ProblemFile, NotesAndTwinsInTheOrderWritten) {
    // The text puts notes in every awkward place: before BeginProblem, after the men, and between
    // EndProblem and the next BeginProblem, where a title belongs to no problem.
    const std::vector<FileProblem> problems = read_all(
        "{ before }\nBeginProblem\nTitle  Two  words \nAuthor A. Tester\nRemark {not a comment}\n"
        "Pieces White Ke3 Bb3 Black Kh3 { between }\nStipulation H#2\n"
        "Twin Move e3 e2\nTwin Continued Remove b3 Add White Qa1 Sb1\nTwin Exchange e3 h3 Stipulation h=1\n"
        "EndProblem\nTitle ignored\nBeginProblem Pieces White Ke1 Black Ke8 Stipulation H#1 EndProblem");
    ASSERT_EQ(problems.size(), 2u);
    // Inner double spaces stay while those at the ends go. Braces after Remark are part of its
    // text, whereas a note in braces of its own is kept without a label.
    EXPECT_EQ(problems[0].notes,
              (std::vector<std::string>{"{ before }", "Title: Two  words", "Author: A. Tester",
                                        "Remark: {not a comment}", "{ between }"}));
    EXPECT_EQ(problems[0].line, 2);
    ASSERT_EQ(problems[0].twins.size(), 3u);
    EXPECT_EQ(problems[0].twins[0].text, "Move e3 e2");
    EXPECT_FALSE(problems[0].twins[0].continued);
    EXPECT_EQ(problems[0].twins[1].text, "Continued, Remove b3, Add White Qa1 Sb1");
    EXPECT_TRUE(problems[0].twins[1].continued);
    // Remove b3 is one change and Add White Qa1 Sb1 is two, one for each man, so index 2 is the
    // knight on b1.
    ASSERT_EQ(problems[0].twins[1].changes.size(), 3u);
    EXPECT_EQ(problems[0].twins[1].changes[2].man, KNIGHT);
    EXPECT_EQ(problems[0].twins[1].changes[2].to, sq("b1"));
    // The text is put together from what was read, not copied: changes are joined by commas and
    // h=1 comes out as H=1.
    EXPECT_EQ(problems[0].twins[2].text, "Exchange e3 h3, Stipulation H=1");
    EXPECT_EQ(problems[1].refusal, "");
    EXPECT_EQ(problems[1].line, 13);
}

// Each problem here is refused with the reason; the good problem after it
// is read all the same.
TEST(ProblemFile, RefusedProblemsSayWhyAndTheNextIsRead) {
    // Each refusal is matched as a beginning only, so the reader may add more after it. "Not
    // supported" marks input the program knows no way to solve, "bad input" text that is malformed
    // or incomplete.
    const struct {
        const char* text;
        const char* refusal;
    } cases[] = {
        {"Condition Circe", "not supported: Condition Circe"},
        {"Pieces White Ke1 GRe4 Black Ke8", "not supported: piece 'GR' (marvelon knows K Q R B S P and N for a nightrider)"},
        {"Pieces Neutral Ke1", "not supported: neutral men"},
        {"Stipulation #2", "not supported: unknown stipulation '#2'"},
        {"Stipulation ser-h#2.5", "not supported: bad move count in the stipulation 'ser-h#2.5'"},
        {"Option Intelligent", "not supported: Option Intelligent"},
        {"Pieces White Ke1 Black Ke8 Stipulation H#2 Twin Rotate 90", "not supported: Twin Rotate 90"},
        {"Frobnicate the board", "not supported: Frobnicate the board"},
        {"Pieces White Ke9", "bad input: 'Ke9' is no piece letter and squares"},
        {"Pieces Ke1", "bad input: Pieces needs White or Black before the men"},
        {"Pieces White Ke1 Black Ke1", "bad input: two men on e1"},
        {"Pieces White Ke1 Black Ke8 Stipulation H#2 Twin Move e1", "bad input: Twin Move needs squares such as e4"},
        {"Pieces White Ke1 Black Ke8 Stipulation H#2 Twin Add Sb1", "bad input: Twin Add needs White or Black"},
        {"Pieces White Ke1 Black Ke8 Stipulation H#2 Twin Twin Move e1 e2", "bad input: Twin without a change"},
        {"Pieces White Ke1 Black Ke8", "bad input: no Stipulation"},
        {"Option MaxSolutions x", "bad input: MaxSolutions needs a number from 1 to 1000000"},
        {"Option", "bad input: Option without an option"},
    };
    for (const auto& test : cases) {
        // The title holds the word NextProblem on purpose: a reader that took it for the separator
        // while skipping the rest of a refused problem would return more than two problems.
        const std::vector<FileProblem> problems =
            read_all(std::string("BeginProblem\n") + test.text +
                     "\nTitle NextProblem in a title\nNextProblem\nPieces White Kf6 Rb1 Black Kh8 Stipulation H#1.5\n");
        ASSERT_EQ(problems.size(), 2u) << test.text;
        // rfind with start 0 can match only at the beginning, so 0 means the refusal starts with
        // the expected text.
        EXPECT_EQ(problems[0].refusal.rfind(test.refusal, 0), 0u) << test.text << "\n" << problems[0].refusal;
        EXPECT_EQ(problems[1].refusal, "") << test.text;
        // The refused problem has used up number 1.
        EXPECT_EQ(problems[1].number, 2) << test.text;
        EXPECT_EQ(men_count(problems[1]), 3) << test.text;
    }
}

// Whatever bytes come in, the reader ends, and every problem it returns is
// either refused or has a stipulation.
TEST(ProblemFile, AnyBytesAreRead) {
    // The fixed seed makes each run try the same texts, so a failure can be repeated.
    std::mt19937 random(99);
    const char* words[] = {"BeginProblem", "NextProblem", "EndProblem", "Pieces", "White", "Black", "Ke1", "Kh8",
                           "Pa2b3", "Stipulation", "H#2", "Twin", "Move", "e1", "{", "}", "Option", "MaxSol",
                           "Forsyth", "8/8/8/8/8/8/8/K6k", "Title", "\n", "Remark"};
    for (int trial = 0; trial < 2000; ++trial) {
        std::string text;
        // From 0 to 39 pieces, so the empty text is tried too.
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            // About one piece in four is a raw byte, zero included, added without a space so that
            // it can spoil the word next to it.
            if (random() % 4 == 0)
                text += static_cast<char>(random() % 256);
            else
                text += std::string(words[random() % (sizeof words / sizeof words[0])]) + " ";
        }
        // A reader that failed to move forward would hang here instead of failing an expectation.
        for (const FileProblem& problem : read_all(text))
            EXPECT_TRUE(!problem.refusal.empty() || problem.has_stipulation) << text;
    }
}

// ---- whole files through the program ----

std::string write_file(const std::string& name, const std::string& text) {
    // A second file of the same name would replace the first, so files needed together must have
    // different names.
    const std::string path = ::testing::TempDir() + name;
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // program opens the file.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

const char* const THREE_PROBLEMS =
    "{ three problems }\n"
    "BeginProblem\n"
    "Title  Bishop and knight\n"
    "Author A. Tester\n"
    "Pieces White Ke3 Bb3 Sf3 Black Kh3\n"
    "Stipulation H#2\n"
    "Twin Move e3 e2\n"
    "Twin Continued Move b3 a2\n"
    "NextProblem\n"
    "Pieces White Ke1 Black Ke8\n"
    "Stipulation H#2\n"
    "Condition Circe\n"
    "NextProblem\n"
    "Pieces White Kf6 Rb1 Black Kh8\n"
    "Stipulation H#1.5\n"
    "Option SetPlay MaxSolutions 1 NoBoard\n"
    "EndProblem\n"
    "anything here is passed over\n";

TEST(ProblemFile, FileWithTwinsAndAnUnsupportedProblem) {
    const std::string path = write_file("three_problems.txt", THREE_PROBLEMS);
    const ProgramRun run = run_marvelon("", "--algebraic '" + path + "'");
    // The figures that follow each solution count are masked so that the rest can be compared
    // exactly. Twin c) is continued and so starts from b), with the king already on e2; its lines
    // are taken from a separate run on that very position. Only a) prints a board, and problem 3
    // none because of NoBoard. Its set play leaves out White's first half move, and MaxSolutions 1
    // stops it after one solution.
    EXPECT_EQ(mask_summary_figures(run.output),
              "problem 1 (" + path + ", line 2)\n"
              "{ three problems }\n"
              "Title: Bishop and knight\n"
              "Author: A. Tester\n"
              "a) H#2\n"
              "   a b c d e f g h\n"
              " 8 . . . . . . . .  8\n"
              " 7 . . . . . . . .  7\n"
              " 6 . . . . . . . .  6\n"
              " 5 . . . . . . . .  5\n"
              " 4 . . . . . . . .  4\n"
              " 3 . B . . K S . k  3\n"
              " 2 . . . . . . . .  2\n"
              " 1 . . . . . . . .  1\n"
              "   a b c d e f g h\n"
              "   (3+1)\n"
              "1.Kh3-g4 Ke3-f2 2.Kg4-h3 Bb3-e6#\n"
              "1.Kh3-g2 Bb3-e6 2.Kg2-f1 Be6-h3#\n"
              "2 solutions, <figures>\n"
              "b) Move e3 e2\n"
              // Beside Ke2 the black king cannot end on f1: one mate is left.
              "1.Kh3-g4 Ke2-f2 2.Kg4-h3 Bb3-e6#\n"
              "1 solution, <figures>\n"
              "c) Continued, Move b3 a2\n" +
                  solution_lines(run_marvelon("", "--algebraic --fen 8/8/8/8/8/5N1k/B3K3/8/b --stip h#2").output) +
                  "1 solution, <figures>\n"
                  "\n"
                  "problem 2 (" + path + ", line 10)\n"
                  "not supported: Condition Circe\n"
                  "\n"
                  "problem 3 (" + path + ", line 14)\n"
                  "H#1.5\n"
                  "set play (H#1, Black begins):\n"
                  "set play: 0 solutions, <figures>\n"
                  "1...Kf6-f7 2.Kh8-h7 Rb1-h1#\n"
                  "1 solution (the most asked for), <figures>\n");
    EXPECT_EQ(run.exit_status, 2);  // a problem was refused
}

// Status 0 means that all was solved, 1 that some problem has no solution, and 2 that something
// was refused or could not be read.
TEST(ProblemFile, ExitStatusOfFiles) {
    // A file may start straight with Pieces, without BeginProblem or EndProblem.
    const std::string solved = write_file("solved.txt", "Pieces White Kf6 Rb1 Black Kh8 Stipulation H#1.5");
    const std::string unsolved = write_file("unsolved.txt", "Pieces White Kf6 Rb1 Black Kh8 Stipulation H#1");
    EXPECT_EQ(run_marvelon("", "'" + solved + "'").exit_status, 0);
    // One unsolved problem is enough for 1, even beside a solved one.
    EXPECT_EQ(run_marvelon("", "'" + solved + "' '" + unsolved + "'").exit_status, 1);
    // The unreadable file comes second, and its status 2 prevails over the 0 the solved file would
    // give.
    const ProgramRun missing = run_marvelon("", "'" + solved + "' /nonexistent/problems.txt");
    EXPECT_EQ(missing.exit_status, 2);
    EXPECT_NE(missing.output.find("marvelon: /nonexistent/problems.txt: cannot be read\n"), std::string::npos);
    // Without the MaxSolutions 1 used in the test above, this position shows both of its
    // solutions.
    EXPECT_NE(missing.output.find("2 solutions"), std::string::npos);  // the readable file is solved
    // "-" reads the problems from standard input.
    const ProgramRun piped = run_marvelon("Pieces White Kf6 Rb1 Black Kh8 Stipulation H#1.5", "-");
    // Standard input has no path, so the heading names it in words.
    EXPECT_EQ(piped.output.rfind("problem 1 (standard input, line 1)\n", 0), 0u);
    EXPECT_EQ(piped.exit_status, 0);
}

}  // namespace
}  // namespace marvelon_test
