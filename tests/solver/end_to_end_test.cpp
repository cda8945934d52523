// The real program driven through its menus with scripted input.
#include <string>

#include "solver_fixture.h"

namespace marvelon_test {
namespace {

// The text stops inside the menu, before the first line that changes with the settings, so
// main_menu can add the rest. Finding it in the output means a menu was printed, and counting it
// counts the menus shown.
const std::string MAIN_MENU_HEAD =
    "\n\n\n\n\n                  M A R V E L O N  ver. 1.0 ZW\n\n"
    "\n                                   by Tolmerin\n\n"
    "\n 1  Solve helpmate                                     ";

// The arguments are the words as displayed, such as "e4 black P" or "none", not the values typed.
// The text runs through the final "?" prompt and is matched exactly, so blanks and line breaks
// count.
std::string main_menu(const std::string& depths, const std::string& movemating, const std::string& matecaptured,
                      const std::string& square, const std::string& mating, const std::string& mated) {
    return MAIN_MENU_HEAD + "\n 2  Depth including mating move - " + depths + "\n 3  Menu: positions" +
           "\n 4  Menu: special options" + "\n 5  Movemating piece: " + movemating +
           "\n 6  Matecaptured piece: " + matecaptured + "\n 7  Square with a certain content: " + square +
           "\n 8  Mating side - many moves by piece on: " + mating +
           "\n 9  Mated side - many moves by piece on: " + mated + "\n !  Exit MARVELON\n\n" +
           "read the information in MARVELON.TXT -\n" + "2,3,4,5,6,7  is  P,N,B,R,Q,K etc.\n\n?";
}

// These are the settings before any key is typed: one depth of 3 and no conditions. Tests that
// compare the whole output start from it.
const std::string START_MENU =
    main_menu("from 3  to 3  (step 1)", "any piece", "any piece", "none", "none", "none");
// There is no line break at the end. Scripted input is not echoed, so whatever the program prints
// next follows the dots directly.
const std::string PRESS_RETURN = "\n Press RETURN to continue...";

// The search resumes one character after the last match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Loads a built-in problem from the positions menu (the board display waits
// for Return) and goes back to the main menu.
std::string load_problem(char key) { return std::string("3\n") + key + "\n\nx\n"; }
// The keys in order: 1 solves, the empty line answers the RETURN prompt after the report, ! exits
// and the last empty line answers the closing prompt. It has to start where the main menu is
// waiting for a key.
const std::string SOLVE_AND_EXIT = "1\n\n!\n\n";

TEST(EndToEnd, StartsWithTheMainMenuAndEndsAfterExit) {
    // The empty line after ! answers the RETURN prompt that exit prints. Equality with the whole
    // output also shows that nothing comes after that prompt.
    const ProgramRun run = run_marvelon("!\n\n");
    EXPECT_EQ(run.output, START_MENU + PRESS_RETURN);
    EXPECT_EQ(run.exit_status, 0);
}

TEST(EndToEnd, EnterAloneShowsTheMenuAgain) {
    // The first line holds no key, so the menu comes again with no error text between the two
    // copies.
    EXPECT_EQ(run_marvelon("\n!\n\n").output, START_MENU + START_MENU + PRESS_RETURN);
}

TEST(EndToEnd, DepthsAskTheStepOnlyForAnEvenSpanAboveOne) {
    // From 3 to 4 the span is 1, so no step is asked and the ! that follows is read as a menu key.
    const ProgramRun three_to_four = run_marvelon("2\n3\n4\n!\n\n");
    EXPECT_EQ(three_to_four.output,
              START_MENU + "\n first depth ? \n last depth ? " +
                  // the Enter after the number is read as a menu key: the menu shows twice
                  main_menu("from 3  to 4  (step 1)", "any piece", "any piece", "none", "none", "none") +
                  main_menu("from 3  to 4  (step 1)", "any piece", "any piece", "none", "none", "none") +
                  PRESS_RETURN);
    // From 3 to 5 the span is 2, even and above one, so the script needs one more answer: the 2
    // after the 5 is the step.
    const ProgramRun three_to_five = run_marvelon("2\n3\n5\n2\n!\n\n");
    EXPECT_TRUE(contains(three_to_five.output,
                         "\n last depth ? \n step 1 or 2 (1=change black-white mating) ? " + MAIN_MENU_HEAD));
    EXPECT_TRUE(contains(three_to_five.output, "from 3  to 5  (step 2)"));
    // One menu at the start, one after the step is answered, and one more for the Enter left over
    // from that number.
    EXPECT_EQ(count_of(three_to_five.output, MAIN_MENU_HEAD), 3);
}

// Values wrap modulo 256 into -128 to 127: 300 - 256 = 44 and -129 + 256 = 127. The span of 83 is
// odd, so no step question takes the ! that follows.
TEST(EndToEnd, NumbersAreStoredAsSignedBytes) {
    EXPECT_TRUE(contains(run_marvelon("2\n300\n-129\n!\n\n").output, "from 44  to 127  (step 1)"));
}

TEST(EndToEnd, SquareAnswersRefuseLongWordsWithTheBell) {
    const std::string question = "\n type in the square (a1,a2...h8). Use NO for none\n\n?";
    // The word e44 has three characters and is refused, and the question is put again. E4 is then
    // taken and shown in lower case, and -2 makes the content a black pawn.
    const ProgramRun run = run_marvelon("7\ne44\nE4\n-2\n!\n\n");
    EXPECT_TRUE(contains(run.output, question + "\a\n 2 characters!\n" + question +
                                         "\n piece on a certain square - 0(empty) 2,3,4,5,6,7"
                                         "\n use negative numbers for black pieces\n\n ?"));
    EXPECT_TRUE(contains(run.output, "\n 7  Square with a certain content: e4 black P"));
    EXPECT_TRUE(contains(run_marvelon("7\nd5\n0\n!\n\n").output, "content: d5 empty square"));
    EXPECT_TRUE(contains(run_marvelon("7\nd5\n7\n!\n\n").output, "content: d5 white K"));
    // The first 7 after d5 is the king, the second is the menu key again. NO clears the square,
    // and no content is asked for after it.
    EXPECT_TRUE(contains(run_marvelon("7\nd5\n7\n7\nNO\n!\n\n").output, "content: none"));
    // Two characters that name no square are refused as well.
    const ProgramRun off_board = run_marvelon("8\nz9\nh9\nh8\n3\n!\n\n");
    // Both z9 and h9 have the right length but lie off the board, so the message comes twice
    // before h8 is accepted. The 3 is then the allowance of other moves.
    EXPECT_EQ(count_of(off_board.output, "\a\n a1...h8 or NO!\n"), 2);
    EXPECT_TRUE(contains(off_board.output, "many moves by piece on: h8 (3 other moves)"));
}

TEST(EndToEnd, TrackersShowTheAllowanceWithSingularAndPlural) {
    const ProgramRun run = run_marvelon("8\ne1\n1\n9\nE8\n2\n!\n\n");
    EXPECT_TRUE(contains(run.output, "\n 8  Mating side - many moves by piece on: e1 (1 other move)"));
    EXPECT_TRUE(contains(run.output, "\n 9  Mated side - many moves by piece on: e8 (2 other moves)"));
    // The second visit to item 8 answers "no" in lower case, which clears the square as NO does.
    // No allowance is asked, so the next key is again a menu key.
    const ProgramRun cleared = run_marvelon("8\ne1\n1\n8\nno\n!\n\n");
    EXPECT_TRUE(contains(cleared.output, "\n 8  Mating side - many moves by piece on: none"));
}

TEST(EndToEnd, PieceConditionsShowLettersAndMirrorWithT) {
    // The keys set a bishop as mating piece, an empty square as captured piece and a black queen
    // on e2, then T mirrors them. Rank 2 becomes 9 - 2 = 7 and the queen changes colour. The
    // bishop's letter stays the same because that menu line shows no colour.
    const ProgramRun run = run_marvelon("5\n4\n6\n0\n7\ne2\n-6\nT\n!\n\n");
    EXPECT_TRUE(contains(run.output, main_menu("from 3  to 3  (step 1)", "B", "empty square", "e2 black Q", "none",
                                               "none")));
    EXPECT_TRUE(contains(run.output, main_menu("from 3  to 3  (step 1)", "B", "empty square", "e7 white Q", "none",
                                               "none")));
    EXPECT_TRUE(contains(run_marvelon("5\n2\n6\n10\n!\n\n").output, "\n 5  Movemating piece: P"));
}

TEST(EndToEnd, BoardDisplayOfTheStartPosition) {
    // Key 3 opens the positions menu, 1 shows the board, the empty line answers its RETURN prompt
    // and x goes back. Dark empty squares show as * and light ones as blanks, so a rank whose
    // h-file square is light and empty ends in blanks that must match too.
    const ProgramRun run = run_marvelon("3\n1\n\nx\n!\n\n");
    EXPECT_TRUE(contains(run.output,
                         "\n white 0-0 & 0-0-0: +   +      black 0-0 & 0-0-0: +   +    e.p. :  no"
                         "\n     white to move "
                         "\n                              r n b q k b n r"
                         "\n                              p p p p p p p p"
                         "\n                                *   *   *   *"
                         "\n                              *   *   *   *  "
                         "\n                                *   *   *   *"
                         "\n                              *   *   *   *  "
                         "\n                              P P P P P P P P"
                         "\n                              R N B Q K B N R" +
                             PRESS_RETURN));
}

// Each built-in problem prints exactly the solutions its menu line names;
// with --exhaustive also the numbers of moves searched and the largest move
// list that a plain square-by-square implementation of the same search
// reported. Pruned, the same solutions come with fewer moves searched.
struct BuiltInProblemCase {
    // The key of the problem in the positions menu. The test uses the first character, and '9'
    // also makes it switch the nightrider on.
    const char* keys;
    // The complete solution lines in the order printed. They are compared as one string, so a
    // missing, extra or reordered solution fails, and so does different padding.
    const char* solutions;
    // The exact count for the plain enumeration, and a bound that the pruned search has to stay
    // below.
    const char* moves_searched;
    // Kept as text because it is looked for in the report together with the closing parenthesis,
    // so that 4 could not match the beginning of 46.
    const char* largest_list;
};

// A pawn move has a blank where a piece has its letter, and a promotion letter takes up one of the
// separating blanks, as in "d7-d8N Rd6-g6".
const BuiltInProblemCase built_in_cases[] = {
    {"3", "Kf3-g2  Nd1-e3  Kg2xh1  Ke1-c1  #\nBd4xa1  Nd1-c3  Ba1-b2  Ke1-g1  #\n", "533771", "46"},
    {"4", "Kh3-g4  Ke3-f2  Kg4-h3  Bb3-e6  #\nKh3-g2  Bb3-e6  Kg2-f1  Be6-h3  #\n", "7346", "28"},
    {"5", "Qg3-f3  Ng7-f5  Kd4-e4  Nc4-b2  #\nQg3-d6  Ng7-e6  Kd4-d5  Nc4-e5  #\n", "585671", "41"},
    {"6", " f7-f6  Nh7-f8  Rg7-f7  Nf8-g6  #\nRg7-g8  Nh7-f6  Rg8-f8  Nf6-d5  #\n", "47978", "27"},
    {"8",
     " d2-d1R  d6-d7  Rd1-d6   d7-d8N Rd6-g6  Nd8-f7  #\n"
     " d2-d1B  d6-d7  Bd1-c2   d7-d8Q Bc2-g6  Qd8-d2  #\n",
     "496248", "39"},
    {"9", "Nc7-f1  Ne6-a8  Ng7-d1  Ne5-d3  #\n", "253745", "37"},  // with the nightrider
};

// The number after "moves searched (incl. illegal moves etc.) :".
long moves_searched_in(const std::string& output) {
    // The label ends just before the padded number. std::stol skips the blanks and stops at the
    // semicolon, so "etc.) :     9322;" gives 9322. With several reports in the output, the first
    // one counts.
    const std::string label = "etc.) : ";
    const std::size_t at = output.find(label);
    // Without a report the result is -1, which equals no expected count and is not above 0, so the
    // caller's checks fail instead of std::stol throwing.
    return at == std::string::npos ? -1 : std::stol(output.substr(at + label.size()));
}

TEST(EndToEnd, BuiltInProblemsPrintTheirSolutions) {
    for (const BuiltInProblemCase& problem : built_in_cases) {
        // The switch is set before the problem is loaded: 4 opens the special options, 2 changes
        // knight to nightrider, and x returns to the main menu, where load_problem expects to
        // start.
        const std::string nightrider = problem.keys[0] == '9' ? "4\n2\nx\n" : "";
        const std::string input = nightrider + load_problem(problem.keys[0]) + SOLVE_AND_EXIT;
        // The same keys are run twice, first with --exhaustive for the exact figures, then with
        // the default search, whose count need only be above zero and below the plain one.
        const ProgramRun plain = run_marvelon(input, "--exhaustive");
        EXPECT_EQ(solution_lines(plain.output), problem.solutions) << "problem " << problem.keys;
        EXPECT_EQ(moves_searched_in(plain.output), std::stol(problem.moves_searched)) << "problem " << problem.keys;
        EXPECT_TRUE(contains(plain.output, std::string("a position : ") + problem.largest_list + ")"))
            << "problem " << problem.keys;
        EXPECT_EQ(plain.exit_status, 0);
        const ProgramRun pruned = run_marvelon(input);
        EXPECT_EQ(solution_lines(pruned.output), problem.solutions) << "problem " << problem.keys;
        EXPECT_GT(moves_searched_in(pruned.output), 0) << "problem " << problem.keys;
        EXPECT_LT(moves_searched_in(pruned.output), std::stol(problem.moves_searched)) << "problem " << problem.keys;
        EXPECT_EQ(pruned.exit_status, 0);
    }
}

TEST(EndToEnd, NightriderProblemNeedsTheSwitch) {
    // From c7 to f1 is three knight steps in a line, three files right and six ranks down. A plain
    // knight cannot make that move, so the solution must be absent.
    const ProgramRun without = run_marvelon(load_problem('9') + SOLVE_AND_EXIT);
    EXPECT_FALSE(contains(solution_lines(without.output), "Nc7-f1"));
}

// Both figures are inserted as given, padding included, so a caller that matches them unmasked
// passes them eight characters wide, like "    2130". The times have to be masked first. Progress
// lines end with the first solution, found under the second of three first moves, so Kh3-g2 gets
// no "3 / 3" line.
std::string report_of_problem_four(const std::string& moves_so_far, const std::string& moves_searched) {
    return "?\niteration: 4"
           "\nKh3-g3   1 / 3      moves so far:        0"
           "\nKh3-g4   2 / 3      moves so far: " + moves_so_far +
           "\nKh3-g4  Ke3-f2  Kg4-h3  Bb3-e6  #"
           "\nKh3-g2  Bb3-e6  Kg2-f1  Be6-h3  #"
           "\nmoves searched (incl. illegal moves etc.) : " + moves_searched + ";      "
           "\n <time> sec."
           "\n <speed> nodes/sec."
           "\n  solutions found : 2    (max. number of moves found in a position : 28)" +
           PRESS_RETURN + MAIN_MENU_HEAD;
}

// The figures of moves made, which a search on several threads reaches in
// an order of its own, masked.
std::string mask_move_counts(const std::string& output) {
    // The times are masked first, so what is left to differ between two runs of the same search is
    // the move figures handled below.
    std::string masked = mask_times(output);
    for (const std::string label : {"moves so far: ", "etc.) : "}) {
        // The replacement contains neither label, so searching on from at + 1 finds the next
        // figure and the loop ends.
        for (std::size_t at = masked.find(label); at != std::string::npos; at = masked.find(label, at + 1)) {
            const std::size_t start = at + label.size();
            // Blanks are skipped along with digits, so the padding goes too: "     460" and "460"
            // both become <n>. If the figure ends the text, the result is npos and replace stops
            // at the end of the string.
            const std::size_t end = masked.find_first_not_of(" 0123456789", start);
            masked.replace(start, end - start, "<n>");
        }
    }
    return masked;
}

TEST(EndToEnd, SolveReportOfProblemFour) {
    // The whole report with the times masked: progress lines until the first
    // solution, the solutions, the counters; plain, pruned and goal-directed
    // on one thread (in a helpmate of four plies the goal-directed search
    // asks no bounds, and makes the moves of the pruned one).
    const std::string input = load_problem('4') + SOLVE_AND_EXIT;
    // Only the times are masked here, so the move figures must match exactly: 7346 moves in the
    // plain search, as in built_in_cases, against 1371 in the pruned one.
    const ProgramRun plain = run_marvelon(input, "--exhaustive");
    EXPECT_TRUE(contains(mask_times(plain.output), report_of_problem_four("    2130", "    7346")));
    // Loading the problem also sets the depths, from the initial 3 to 3 to the 4 plies of an h#2.
    EXPECT_TRUE(contains(plain.output, "from 4  to 4  (step 1)"));
    const ProgramRun pruned = run_marvelon(input, "--pruned --threads 1");
    EXPECT_TRUE(contains(mask_times(pruned.output), report_of_problem_four("     460", "    1371")));
    const ProgramRun goal = run_marvelon(input, "--threads 1");
    EXPECT_TRUE(contains(mask_times(goal.output), report_of_problem_four("     460", "    1371")));
}

// On several threads the whole output is that of one thread but for the
// figures of moves made and of time.
TEST(EndToEnd, ThreadsChangeNothingButTheFigures) {
    // One thread of the default search is the reference. The other runs vary the threads, the
    // table size and the kind of search, and must give the same lines in the same order.
    for (const char key : {'3', '4', '8'}) {
        const std::string input = load_problem(key) + SOLVE_AND_EXIT;
        const std::string one = mask_move_counts(run_marvelon(input, "--threads 1").output);
        EXPECT_EQ(mask_move_counts(run_marvelon(input, "--threads 2").output), one) << key;
        EXPECT_EQ(mask_move_counts(run_marvelon(input, "--threads 5 --hash-mb 1").output), one) << key;
        EXPECT_EQ(mask_move_counts(run_marvelon(input, "--pruned --threads 3").output), one) << key;
    }
}

// The worked session of the README, typed key by key as it shows them.
TEST(EndToEnd, ReadmeSessionReproduces) {
    // These are the keys of load_problem('4') and SOLVE_AND_EXIT, but with a capital X, so this
    // also checks that the menu takes either case.
    const ProgramRun run = run_marvelon("3\n4\n\nX\n1\n\n!\n\n");
    // The board of problem 4 waits for Return, then the positions menu.
    EXPECT_TRUE(contains(run.output, "\n                              * B *   K N * k"));
    // The last rank is followed directly by the prompt, and the positions menu appears once RETURN
    // is given. It returns there rather than to the main menu, hence the X in the script.
    EXPECT_TRUE(contains(run.output, "\n                              *   *   *   *  " + PRESS_RETURN +
                                         "\n\n\n 1  Show current position"));
    // No thread count is given, so the move figures may vary and are masked on both sides. The
    // unpadded 460 and 1371 therefore do no harm.
    EXPECT_TRUE(contains(mask_move_counts(run.output), mask_move_counts(report_of_problem_four("460", "1371"))));
    EXPECT_EQ(count_of(run.output, "iteration: 4"), 1);
    EXPECT_EQ(run.exit_status, 0);
}

TEST(EndToEnd, CommandLineArguments) {
    const ProgramRun version = run_marvelon("", "--version");
    EXPECT_EQ(version.output, "marvelon 1.0\n");
    EXPECT_EQ(version.exit_status, 0);
    const ProgramRun help = run_marvelon("", "--help");
    // Calling rfind with position 0 looks at the start of the text alone, so this tests that the
    // help begins with the usage line.
    EXPECT_EQ(help.output.rfind("usage: marvelon [SEARCH OPTION...]", 0), 0u);
    for (const char* option : {"--exhaustive", "--pruned", "--threads N", "--hash-mb N", "--fen", "--stip"})
        EXPECT_TRUE(contains(help.output, option)) << option;
    EXPECT_EQ(help.exit_status, 0);
    // The cases are a misspelling, a short form, an unknown option, a good option followed by a
    // bad one, and a value given to an option that takes none.
    for (const char* wrong : {"--exhaustiv", "-h", "--extra", "--exhaustive --bogus", "--algebraic=yes"}) {
        const ProgramRun run = run_marvelon("!\n\n", wrong);
        EXPECT_EQ(run.exit_status, 2) << wrong;
        EXPECT_EQ(count_of(run.output, "\n"), 1) << wrong;  // one line, and no menu
        EXPECT_TRUE(contains(run.output, "marvelon: unknown argument '")) << wrong;
    }
    // Numbers out of range, not numbers, or missing.
    const struct {
        // Passed on as typed. The 20-digit value is too large even for 64 bits, so it has to be
        // refused as out of range and not wrapped into it.
        const char* arguments;
        // The whole output, line break included, so nothing may be printed before or after it. The
        // bad value is quoted back as it was typed.
        const char* message;
    } bad_values[] = {
        {"--threads 0", "marvelon: --threads needs a number from 1 to 256, not '0' (try marvelon --help)\n"},
        {"--threads 257", "marvelon: --threads needs a number from 1 to 256, not '257' (try marvelon --help)\n"},
        {"--threads two", "marvelon: --threads needs a number from 1 to 256, not 'two' (try marvelon --help)\n"},
        {"--threads -1", "marvelon: --threads needs a number from 1 to 256, not '-1' (try marvelon --help)\n"},
        {"--hash-mb 65537", "marvelon: --hash-mb needs a number from 0 to 65536, not '65537' (try marvelon --help)\n"},
        {"--hash-mb 99999999999999999999", "marvelon: --hash-mb needs a number from 0 to 65536, not '99999999999999999999' (try marvelon --help)\n"},
        {"--threads", "marvelon: --threads needs a value (try marvelon --help)\n"},
    };
    for (const auto& bad : bad_values) {
        const ProgramRun run = run_marvelon("!\n\n", bad.arguments);
        EXPECT_EQ(run.exit_status, 2) << bad.arguments;
        EXPECT_EQ(run.output, bad.message) << bad.arguments;
    }
    // Without arguments and with the search options the dialogue starts as always.
    for (const char* options : {"--exhaustive", "--pruned --threads 3 --hash-mb 0", "--hash-mb 65536"})
        EXPECT_EQ(run_marvelon("!\n\n", options).output, START_MENU + PRESS_RETURN) << options;
}

// A typed position whose side not to move is in check is refused; the
// speed test and a solve then run on the start position. The position once
// made the king's capture reach a write before a table (sanitizer build).
TEST(EndToEnd, PositionWithTheSideNotToMoveInCheckIsRefused) {
    // The pawn on d2 attacks the king on e1 while Black is to move, which makes the position
    // impossible. After it come Z with its two RETURNs, then depths 2 to 2, which ask for no step,
    // and the solve.
    const ProgramRun run = run_marvelon("3\nA\nk7/8/8/8/8/8/3p4/4K2R/b\n\nx\nZ\n\n\n2\n2\n2\n" + SOLVE_AND_EXIT);
    EXPECT_TRUE(contains(run.output, "\n the side not to move is in check - position unchanged\n"));
    EXPECT_TRUE(contains(run.output, "\n     white to move "));
    // This is the count that SpeedTestInDanish gets from the untouched start position, which shows
    // that the refused one left nothing behind.
    EXPECT_TRUE(contains(run.output, "\nmoves searched (incl. illegal moves etc.) :     9322;      "));  // speed test
    // White's 20 first moves, 16 by pawns and 4 by knights, mark the start position.
    EXPECT_TRUE(contains(run.output, "\nNb1-a3   1 / 20      moves so far:"));  // the start position solved
    EXPECT_EQ(run.exit_status, 0);
}

TEST(EndToEnd, ConditionsSelectAmongTheSolutions) {
    // Problem 8 mates once with a knight, once with a queen.
    const ProgramRun knight = run_marvelon(load_problem('8') + "5\n3\n" + SOLVE_AND_EXIT);
    // The mating knight is the pawn promoted on d8, so the condition looks at what the piece is
    // when it mates, not at what it was at the start.
    EXPECT_EQ(solution_lines(knight.output), " d2-d1R  d6-d7  Rd1-d6   d7-d8N Rd6-g6  Nd8-f7  #\n");
    // The condition is printed as a signed piece number, and 3 without a minus sign is a white
    // knight.
    EXPECT_TRUE(contains(knight.output, "\niteration: 6\nmovemating_piece   3\n"));  // White mates
    // A white queen on d2 after the mating move.
    const ProgramRun square = run_marvelon(load_problem('8') + "7\nd2\n6\n" + SOLVE_AND_EXIT);
    // The queen reaches d2 with the mating move itself, so the square is judged after that move.
    // The other solution leaves no queen there.
    EXPECT_EQ(solution_lines(square.output), " d2-d1B  d6-d7  Bd1-c2   d7-d8Q Bc2-g6  Qd8-d2  #\n");
}

TEST(EndToEnd, MateByEnPassantCapturesNothing) {
    // Black's c-pawn can go one or two squares, and b5 takes it on c6 either way, the second time
    // en passant. Depths 2 to 2 cover just these two plies.
    const std::string position = "3\nA\n8/2pN4/p7/kP5R/8/1K6/8/8/b\n\nx\n2\n2\n2\n";
    const ProgramRun any = run_marvelon(position + SOLVE_AND_EXIT);
    // En passant is printed with a hyphen, not an x, because the square the pawn moves to is
    // empty.
    EXPECT_EQ(solution_lines(any.output), " c7-c6   b5xc6  #\n c7-c5   b5-c6  #\n");
    const ProgramRun nothing = run_marvelon(position + "6\n0\n" + SOLVE_AND_EXIT);
    // Answer 0 asks for a mating move that captures nothing and keeps the en passant line; answer
    // 2 below asks for a captured pawn and keeps the ordinary capture.
    EXPECT_EQ(solution_lines(nothing.output), " c7-c5   b5-c6  #\n");
    const ProgramRun pawn = run_marvelon(position + "6\n2\n" + SOLVE_AND_EXIT);
    EXPECT_EQ(solution_lines(pawn.output), " c7-c6   b5xc6  #\n");
}

TEST(EndToEnd, DanishLettersInMenuAndSolutions) {
    // The language is switched before the problem is loaded and must still hold when it is solved.
    // The moves are those of problem 6 in built_in_cases, with S for N and T for R.
    const ProgramRun run = run_marvelon("4\n1\nx\n" + load_problem('6') + SOLVE_AND_EXIT);
    EXPECT_TRUE(contains(run.output, "\n 1  Danish/English                      P  NBRQK"
                                     "\n 2  Knight/Nightrider                   now: knight"
                                     "\n X  back to the main menu\n\n?"
                                     "\n 1  Danish/English                      B  SLTDK"));
    EXPECT_EQ(solution_lines(run.output), " f7-f6  Sh7-f8  Tg7-f7  Sf8-g6  #\nTg7-g8  Sh7-f6  Tg8-f8  Sf6-d5  #\n");
}

TEST(EndToEnd, SpeedTestInDanish) {
    // The first empty line after Z starts the test and the second answers the prompt after it.
    // Three plies from the start position make 20 + 400 + 8902 = 9322 moves.
    const ProgramRun run = run_marvelon("Z\n\n\n!\n\n");
    // Danish letters are single bytes here, not UTF-8. The literal is split after \x9b because the
    // b and e of "ber" are hex digits and would otherwise be read as part of the escape.
    EXPECT_TRUE(contains(run.output, "\nN\x86r du nu trykker RETURN l\x9b" "ber programmet   "
                                     "\nalle varianter i 3 ply igennem.             "
                                     "\nP\x86 Tolme' PC tager det 3,96 sec. svarende    "
                                     "\ntil 2425 nodes/sec. (i udgangsstillingen)   " + PRESS_RETURN +
                                     "\nmoves searched (incl. illegal moves etc.) :     9322;      "));
    EXPECT_TRUE(contains(run.output, "\n max antal tr\x91k : "));
}

TEST(EndToEnd, TypedPositionIsReadAndShown) {
    // The typed text names no castling rights, so they follow from the men: White has a king on e1
    // and a rook on h1 but none on a1, which gives + and -, and Black has no rook at all.
    const ProgramRun run = run_marvelon("3\nA\n4k3/8/8/8/8/8/8/4K2R/b\n\nx\n!\n\n");
    EXPECT_TRUE(contains(run.output, "\n Type in a position - be careful!!"
                                     "\n  - any error may make the program crash"
                                     "\n the startposition fx should be typed like this:"
                                     "\n rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w\n?"
                                     "\n white 0-0 & 0-0-0: +   -      black 0-0 & 0-0-0: -   -    e.p. :  no"
                                     "\n     black to move "));
}

TEST(EndToEnd, TypedPositionThatIsNoBoardKeepsThePosition) {
    const struct {
        // In order: a letter that is no piece, a rank of 8 + 8 squares, four ranks instead of
        // eight, and a full board without kings.
        const char* typed;
        const char* message;
    } cases[] = {
        {"rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w", "\n unknown character in the position - position unchanged\n"},
        {"rnbqkbnr/pppppppp/88/8/8/8/PPPPPPPP/RNBQKBNR/w", "\n more than 8 squares in a rank - position unchanged\n"},
        {"8/8/k7/K7", "\n fewer than 8 ranks - position unchanged\n"},
        {"8/8/8/8/8/8/8/8/w", "\n one white and one black king needed - position unchanged\n"},
    };
    for (const auto& test : cases) {
        // The empty line after the position answers the RETURN prompt of the board display, which
        // comes even when the text is refused. Without it the x would not reach the menu.
        const ProgramRun run = run_marvelon(std::string("3\nA\n") + test.typed + "\n\nx\n" + SOLVE_AND_EXIT);
        EXPECT_TRUE(contains(run.output, test.message)) << test.typed;
        // The start position stays: its board is shown and it is solved.
        EXPECT_TRUE(contains(run.output, "\n                              R N B Q K B N R")) << test.typed;
        EXPECT_TRUE(contains(run.output, "\n  solutions found : 0 ")) << test.typed;
        EXPECT_EQ(run.exit_status, 0);
    }
}

TEST(EndToEnd, DepthsOutsideTheTablesAreRefused) {
    // The pairs lie below the range, above it or across one end, and fit in a signed byte, so they
    // are not wrapped first. Their spans are 3, 1, 37 and 0, so no step question shifts the keys
    // that follow.
    for (const char* depths : {"0\n3\n", "-5\n-4\n", "3\n40\n", "100\n100\n"}) {
        const ProgramRun run = run_marvelon(std::string("2\n") + depths + SOLVE_AND_EXIT);
        EXPECT_TRUE(contains(run.output, "\n depths 1 to 32 only!\n" + PRESS_RETURN)) << depths;
        // The word "iteration" starts a solve report, so its absence shows that no search was
        // begun.
        EXPECT_FALSE(contains(run.output, "iteration")) << depths;
        EXPECT_EQ(run.exit_status, 0);
    }
    // The span of 2 brings up the step question, answered here with 0. A step of 0 would never get
    // from depth 3 to depth 5.
    const ProgramRun step = run_marvelon("2\n3\n5\n0\n" + SOLVE_AND_EXIT);
    EXPECT_TRUE(contains(step.output, "\n step 1 or more only!\n"));
}

TEST(EndToEnd, PositionWithMoreThan120MovesIsSolved) {
    // Nine white queens on open lines give one side far more moves than a normal game does. One
    // ply is enough to build that list.
    const ProgramRun run = run_marvelon("3\nA\n6rk/6pp/1Q6/2QQ4/3Q1Q2/7Q/6Q1/K2QQ3/w\n\nx\n2\n1\n1\n1\n\n\n!\n\n");
    const std::string report = "(max. number of moves found in a position : ";
    const std::size_t at = run.output.find(report);
    // This has to stop the test: with npos the offset below would wrap round and the number would
    // be read from the wrong place.
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(std::stoi(run.output.substr(at + report.size())), 120);
    EXPECT_TRUE(contains(run.output, "\n  solutions found : 0 "));
    EXPECT_EQ(run.exit_status, 0);
}

TEST(EndToEnd, EndOfInputAtAnyPromptEndsCleanly) {
    // The inputs break off at different prompts, some in the middle of an answer with no line
    // break. The end of input has to count as leaving, with status 0, and not as an empty answer
    // asked for again and again.
    for (const char* input : {"", "2\n3", "2\n3\n", "7\ne4", "7\ne4\n", "3\nA\n", "3\n4\n", "3\n4\n\nx\n1\n",
                              "4\n", "Z\n", "8\ne44\n", "5\nx"}) {
        const ProgramRun run = run_marvelon(input);
        EXPECT_EQ(run.exit_status, 0) << input;
        EXPECT_TRUE(contains(run.output, MAIN_MENU_HEAD)) << input;
    }
}

// The input ends at the first page break of a typed helpmate with hundreds
// of solutions while two threads are still walking: the program ends at
// once, and it must end cleanly however far the threads have got. Repeated,
// since the moment the threads are caught at differs from run to run.
TEST(EndToEnd, EndOfInputAtAPageBreakWhileThreadsSearchEndsCleanly) {
    // The last key starts a six-ply solve and nothing follows it, so the first page break finds
    // the input at its end.
    const std::string input = "3\nA\n8/2pN4/p7/kP5R/8/1K6/8/8/b\n\nX\n2\n6\n6\n1\n";
    for (int run = 0; run < 6; ++run) {
        const ProgramRun result = run_marvelon(input, "--threads 2");
        EXPECT_EQ(result.exit_status, 0) << "run " << run;
        // One prompt belongs to the board display after the typed position, the other to the page
        // break. A third would mean that the program had gone on after the end of input.
        EXPECT_EQ(count_of(result.output, PRESS_RETURN), 2) << "run " << run;
    }
}

}  // namespace
}  // namespace marvelon_test
