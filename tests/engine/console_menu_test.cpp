// The main menu, its level submenu and the special options menu, driven by
// scripted keys: every text, every key and the settings they change.
#include <cstring>
#include <string>

#include "console_fixture.h"
#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/eval/eval.h"
#include "engine/rules/pieces.h"
#include "engine/search/diagnostics.h"
#include "engine/search/limits.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"
#include "engine/time/levels.h"
#include "engine/time/timing.h"

using namespace korvane;

namespace {

// The menu with the built-in settings, after the level line.
const std::string MENU_BODY =
    "\n 1  Quit"
    "\n 2  Compute a single move in the current testposition"
    "\n 3  Menu: positions"
    "\n 4  Menu: Special options"
    "\n 5  Chesspositions in files"
    "\n 6  selektiv search dynamic limit: 100   initiativ change : 0"
    "\n 7  Iterativ search : 1   simple-kill : 3   always-cutoff it. 2: 1"
    "\n A  Trace: 1          screen-info: 1  full evaluation: 1"
    "\n C  Weights - mobility : 16     centre : 16   opening-tips : 3  king safety : 6"
    "\n D  matesearch : 3  hash : 0  random : 0"
    "\n E  Bishop pair......: 40    exchange factor... : 20"
    "\n J  Magic number.....: 1    weight pawnstruct. : 6    quiet-pos sel.depth: 0  experiment-quit: 0"
    "\n K  on/off(=0)  King centre: 200    King corner: 1    P near K: 5    Rook: 1"
    "\n\n? ";

// Ends in the prompt, so a test can append the text of the next question directly.
const std::string LEVEL_QUESTION =
    "\n 1. x seconds pr. move\n 2. game in x minutes\n 3. y moves in x minutes"
    "\n 4. fixed depth\n 5. mate in x moves\n\n? ";

// Shown in place of the level line when no time level and no mate level is set. The depths 8, 6
// and 0 are those in force before a test changes them.
const std::string FIXED_DEPTH_LINE =
    "\n\n 0  Level: fixed depth - see next line"
    "\n 1  (x,x,x) Brute-force depth: 8  selektive depth: 6  check-search depth : 0";

void set_level(int32_t seconds) {
    clear_level();
    levels.move_time_ms = seconds * 1000;
}

}  // namespace

TEST_F(ConsoleTest, MainMenuShowsEverySettingAndLeavesOnBang) {
    set_level(6);
    // Both start at 0 so that the 1s in the expected menu text can only come from entering the
    // menu.
    screen_info = 0;
    screen_trace_depth = 0;
    std::string printed = run("!\n", [] { main_menu(); });
    EXPECT_EQ(printed, "\n\n 0  Level:  6 seconds pr. move" + MENU_BODY);
    // Entering the menu puts screen info and the trace depth at 1; leaving
    // keeps them.
    EXPECT_EQ(screen_info, 1);
    EXPECT_EQ(screen_trace_depth, 1);
}

TEST_F(ConsoleTest, LevelLineShowsEachKindInForce) {
    // Opens the menu, leaves it at once and keeps what stands before the first menu entry, so the
    // cases below compare the level line alone.
    auto level_line = [this] {
        std::string printed = run("!\n", [] { main_menu(); });
        return printed.substr(0, printed.find("\n 1  Quit"));
    };
    // Three kinds are set together to pin their order on the line: game, moves in a time, mate.
    // The fields hold milliseconds, so 90 * 60000 shows as 90 minutes.
    clear_level();
    levels.game_in_ms = 5 * 60000;
    levels.moves_in_moves = 40;
    levels.moves_in_ms = 90 * 60000;
    korvane::search.mate_in_moves = 3;
    EXPECT_EQ(level_line(), "\n\n 0  Level:  Game in 5 minutes 40 moves in 90 minutes Mate in 3 moves");

    clear_level();
    levels.fischer_base_ms = 2 * 60000;
    levels.fischer_increment_ms = 12000;
    EXPECT_EQ(level_line(), "\n\n 0  Level:  Game in 2 minutes plus 12 seconds pr. move");

    // Times that are no whole minutes or seconds show as an interface sent them.
    clear_level();
    // 10000 ms is a sixth of a minute and shows as 0:10; the increment of 100 ms shows as a
    // decimal fraction, 0.1 seconds.
    levels.fischer_base_ms = 10000;
    levels.fischer_increment_ms = 100;
    EXPECT_EQ(level_line(), "\n\n 0  Level:  Game in 0:10 minutes plus 0.1 seconds pr. move");
    clear_level();
    levels.move_time_ms = 2500;
    EXPECT_EQ(level_line(), "\n\n 0  Level:  2.5 seconds pr. move");
    clear_level();
    levels.moves_in_moves = 40;
    levels.moves_in_ms = 45000;
    EXPECT_EQ(level_line(), "\n\n 0  Level:  40 moves in 0:45 minutes");
}

TEST_F(ConsoleTest, LevelMenuSetsOneKind) {
    set_level(6);
    // 9 is no level kind, yet the old level is gone afterwards: the submenu clears it before it
    // looks at the choice. That is why the second menu shows the fixed depth line.
    std::string printed = run("0\n9\n!\n", [] { main_menu(); });
    EXPECT_EQ(printed, "\n\n 0  Level:  6 seconds pr. move" + MENU_BODY + LEVEL_QUESTION +
                           FIXED_DEPTH_LINE + MENU_BODY);
    EXPECT_EQ(levels.move_time_ms, 0);

    // After 0 and 4 the three answers go to the brute-force, selective and check-search depths in
    // that order. The prompts are searched as one string, so nothing may be printed between them.
    printed = run("0\n4\n3\n5\n2\n!\n", [] { main_menu(); });
    EXPECT_NE(printed.find(LEVEL_QUESTION + "Brute-force depth\n? selektive depth\n? check-search depth\n? "),
              std::string::npos);
    EXPECT_EQ(settings.brute_force_depth, 3);
    EXPECT_EQ(korvane::search.selective_depth, 5);
    EXPECT_EQ(settings.check_search_depth, 2);

    // The answer in seconds is stored twice: as 15000 ms in the level and as 15 whole seconds in
    // the search budget.
    run("0\n1\n15\n!\n", [] { main_menu(); });
    EXPECT_EQ(levels.move_time_ms, 15000);
    EXPECT_EQ(korvane::search.time_budget, 15);

    // Continues from the 15 seconds set just before, so the move time of 0 shows that choosing a
    // new kind removes the old one.
    run("0\n2\n30\n!\n", [] { main_menu(); });
    EXPECT_EQ(levels.game_in_ms, 30 * 60000);
    EXPECT_EQ(levels.move_time_ms, 0);

    // The number of moves is asked before the minutes. The game level of the previous step must be
    // 0 again.
    printed = run("0\n3\n40\n120\n!\n", [] { main_menu(); });
    EXPECT_NE(printed.find("\nnumber of moves\n? \nin minutes\n? "), std::string::npos);
    EXPECT_EQ(levels.moves_in_moves, 40);
    EXPECT_EQ(levels.moves_in_ms, 120 * 60000);
    EXPECT_EQ(levels.game_in_ms, 0);
}

// A person types fractions and minutes:seconds as readily as an interface.
TEST_F(ConsoleTest, LevelMenuReadsFractionsAndMinutesWithSeconds) {
    struct Answer {
        const char* keys;
        // Points at the field this answer should set, which is read only after the menu has run.
        int64_t* level;
        int64_t ms;
    };
    // Seconds take a decimal fraction and ignore a unit behind it: "0.25 s" gives 250. Minutes
    // take a fraction or minutes:seconds: 0.5 is 30000 ms, and 1:30 is 90 seconds, so 90000 ms.
    const Answer answers[] = {
        {"0\n1\n2.5\n!\n", &levels.move_time_ms, 2500},  {"0\n1\n0.25 s\n!\n", &levels.move_time_ms, 250},
        {"0\n2\n1:30\n!\n", &levels.game_in_ms, 90000},   {"0\n2\n0.5\n!\n", &levels.game_in_ms, 30000},
        {"0\n3\n40\n0:45\n!\n", &levels.moves_in_ms, 45000},
    };
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.keys);
        run(answer.keys, [] { main_menu(); });
        EXPECT_EQ(*answer.level, answer.ms);
    }
    // Still set by the last row, whose first answer is the number of moves.
    EXPECT_EQ(levels.moves_in_moves, 40);
    run("0\n1\n2.5\n!\n", [] { main_menu(); });
    EXPECT_EQ(korvane::search.time_budget, 2);  // the budget stays whole seconds
    run("0\n1\nsoon\n!\n", [] { main_menu(); });
    EXPECT_EQ(levels.move_time_ms, 0);  // no time read: the cleared level stays
}

// The sign of the answer is dropped, so -3 means mate in 3. The depth counts half-moves: three by
// the mating side and two replies, 2 * 3 - 1 = 5. The evaluation, check search and mate search are
// switched off along with the clock.
TEST_F(ConsoleTest, MateInLevelSetsTheDepthFromTheMoves) {
    run("0\n5\n-3\n!\n", [] { main_menu(); });
    EXPECT_EQ(korvane::search.mate_in_moves, 3);
    EXPECT_EQ(settings.brute_force_depth, 5);
    EXPECT_EQ(korvane::search.selective_depth, 1);
    EXPECT_EQ(settings.check_search_depth, 0);
    EXPECT_EQ(settings.full_evaluation, 0);
    EXPECT_EQ(settings.mate_search_depth, 0);
    EXPECT_EQ(levels.move_time_ms, 0);
}

TEST_F(ConsoleTest, SettingKeysAskTheirQuestionsAndChangeTheSettings) {
    // Each row is a menu key followed by one answer for each of its questions. The rows depend on
    // each other: a question added or removed would shift the later answers, and they would be
    // taken as menu keys or land in the wrong setting.
    const char* keys =
        "6\n50\n1\n"
        "7\n0\n2\n2\n"
        "a\n-30000\n0\n0\n"
        "c\n8\n4\n2\n12\n"
        "d\n0\n77\n8\n"
        "e\n38\n0\n"
        "j\n13\n9\n3\n"
        "!\n";
    std::string printed = run(keys, [] { main_menu(); });
    EXPECT_EQ(settings.selektiv_search_dynamic, 50);
    EXPECT_EQ(settings.selektiv_search_initiative, 1);
    EXPECT_EQ(settings.iterativ_search, 0);
    EXPECT_EQ(settings.simple_killers, 2);
    EXPECT_EQ(settings.always_cut_search, 2);
    // The trace depth keeps its full width. A byte setting would have turned -30000 into -48.
    EXPECT_EQ(screen_trace_depth, -30000);
    EXPECT_EQ(screen_info, 0);
    EXPECT_EQ(settings.full_evaluation, 0);
    EXPECT_EQ(settings.mobility_weight, 8);
    EXPECT_EQ(settings.centre_weight, 4);
    EXPECT_EQ(settings.open_weight, 2);
    EXPECT_EQ(settings.king_safety_weight, 12);
    EXPECT_EQ(settings.mate_search_depth, 0);
    EXPECT_EQ(settings.use_hashtables, 77);
    EXPECT_EQ(settings.open_random_moves_weight, 8);
    EXPECT_EQ(settings.bishop_pair, 38);
    EXPECT_EQ(settings.exchange_factor, 0);
    EXPECT_EQ(settings.magic_number, 13);
    EXPECT_EQ(settings.pawn_structure_weight, 9);
    EXPECT_EQ(korvane::search.quiet_depth, 3);
    // Seven texts, one for each key in the script and in its order; neighbouring literals join
    // into one string. Since each is searched as a whole, the order of its questions and the
    // absence of other output between them are checked too.
    const char* questions[] = {
        "selektiv search DYNAMIC limit (100=no)\n? initiative change side in selektiv search (1=yes)\n? ",
        "iterative search (1=yes)\n? simple killers (0=no, 1,2(mate) (3='advanced'...) )\n? "
        "always cut off (0=no,1=yes,2=auto)\n? ",
        "Trace depth 0-99\n   (-30000 = print line every 30000 nodes)\n\n? information on screen "
        "(1=yes)\n? full evaluation (1=yes, 0=no=only materiel)\n? ",
        "weights (8=normal, 16=double, 4=half etc.)\nmobility\n? centre\n? opening-tips\n? king safety\n? ",
        "mate search size at iteration 4 (0=none)\n? use hashtables (0=no, 1=prevalue, 77=full)\n? "
        "weight random opening moves\n? ",
        "bishoppair weight\n? exchange factor (0=off)\n? ",
        "( 3 iteration 1: no cut-off; try all moves)\n( 4 don't try to save time on pawn-evaluation)\n"
        "( 5 no extra make-array-ply-zero in 2) compute a move)\n( 6 no change side by non-quiet "
        "positions)\n(13 don't display ++-+-+...... line)\n\n\n weight pawn structure\n\n? \n\n check "
        "quiet pos. depth in sel. search(0=never)\n\n? ",
    };
    for (const char* question : questions) EXPECT_NE(printed.find(question), std::string::npos) << question;
    // The menu shown after the changes carries the new values.
    EXPECT_NE(printed.find("\n D  matesearch : 0  hash : 77  random : 8"), std::string::npos);
}

// R and S are switches: a value other than 0 becomes 0, and 0 becomes 8 for the random weight or
// 10 for the mate search depth. T sets a fixed group of values at once.
TEST_F(ConsoleTest, ToggleAndQuickTestKeys) {
    settings.open_random_moves_weight = 5;
    // No '!' follows here; the end of the input leaves the menu.
    run("R\n", [] { main_menu(); });
    EXPECT_EQ(settings.open_random_moves_weight, 0);
    // The random weight is 0 from the run before, so this R switches it on again, while S meets
    // the built-in 3.
    run("r\ns\n", [] { main_menu(); });
    EXPECT_EQ(settings.open_random_moves_weight, 8);
    EXPECT_EQ(settings.mate_search_depth, 0);  // 3 is not 0: switched off
    run("S\n", [] { main_menu(); });
    EXPECT_EQ(settings.mate_search_depth, 10);

    set_level(6);
    // The budget and the dynamic limit get values that differ from the ones T sets, so a missing
    // assignment shows.
    korvane::search.time_budget = 6;
    settings.selektiv_search_dynamic = 40;
    run("t\n!\n", [] { main_menu(); });  // lower case acts as upper case
    EXPECT_EQ(settings.selektiv_search_dynamic, 100);
    EXPECT_EQ(settings.brute_force_depth, 2);
    EXPECT_EQ(korvane::search.selective_depth, 2);
    EXPECT_EQ(settings.check_search_depth, 2);
    EXPECT_EQ(settings.mate_search_depth, 0);
    EXPECT_EQ(settings.open_random_moves_weight, 0);
    EXPECT_EQ(korvane::search.time_budget, 0);
    EXPECT_EQ(levels.move_time_ms, 6000);  // the level itself stays
}

TEST_F(ConsoleTest, KeysWithoutActionRedrawTheMenu) {
    set_level(6);
    const std::string menu = "\n\n 0  Level:  6 seconds pr. move" + MENU_BODY;
    // Five menus: the first one, then one more after each of K, q, the empty line and the line
    // with a blank. K heads a line of the menu but asks nothing.
    EXPECT_EQ(run("K\nq\n\n \n!\n", [] { main_menu(); }), menu + menu + menu + menu + menu);
}

TEST_F(ConsoleTest, EndOfInputInsideAMenuReturnsAndKeepsTheAnswers) {
    // The input ends at the second question of C. The first answer is stored as soon as it is
    // read, not when all four are in.
    std::string printed = run("C\n12\n", [] { main_menu(); });
    EXPECT_EQ(settings.mobility_weight, 12);  // the answers before the end count
    EXPECT_EQ(settings.centre_weight, 16);    // the question at the end keeps its value
    EXPECT_EQ(console_input_ended, 1);
    // Each nested menu returns at the end too, level and special options
    // included, and the menu is not shown again and again.
    for (const char* keys : {"0\n", "0\n4\n", "4\n", "3\n", "3\nE\n", "5\n", "4\n4\n"}) {
        // The scripts stop at different places: in a submenu that waits for a choice, and inside a
        // question of the level, positions and special options menus.
        printed = run(keys, [] { main_menu(); });
        // The bound leaves room for a few menu texts but not for a menu that redraws itself over
        // and over at the end of input.
        EXPECT_LT(printed.size(), 4000u) << keys;
    }
}

// EXPECT_EXIT runs its statement in a child process, so the exit does not end the test program.
// The empty pattern accepts whatever goes to the error stream. Key 1 must also quit from the
// positions menu, unlike in the special options menu, where it switches the letters.
TEST_F(ConsoleTest, QuitKeyEndsTheProgram) {
    EXPECT_EXIT(run("1\n", [] { main_menu(); }), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(run("3\n1\n", [] { main_menu(); }), ::testing::ExitedWithCode(0), "");
}

TEST_F(ConsoleTest, ComputeKeyReloadsTheLastPositionAndComputes) {
    load("k7/8/1K1P4/8/8/8/8/8/w d6-d7!");
    board[SQUARE_A8] = EMPTY;  // a change made since the load is undone
    // The scripted move is d6 to d7, with files and ranks counted from 1, so it equals the
    // solution in the loaded text and the verdict calls it right.
    moves = {{square_of(4, 6), square_of(4, 7), 29997}};
    std::string printed = run("2\n!\n", [] { main_menu(); });
    EXPECT_EQ(computations, 1u);
    // The king is back because key 2 sets up the last loaded text again before it computes. Black
    // men are stored as negative values.
    EXPECT_EQ(board[SQUARE_A8], -KING);
    EXPECT_NE(printed.find("\nRight move, KORVANE!\n"), std::string::npos);

    // Magic number 5 leaves out that reload. The only listed move is used up by now, so this
    // computation gets the end marker; the test looks at nothing but the board.
    settings.magic_number = 5;  // the board stays as it stands
    board[SQUARE_A8] = EMPTY;
    run("2\n!\n", [] { main_menu(); });
    EXPECT_EQ(board[SQUARE_A8], EMPTY);
}

TEST_F(ConsoleTest, RookEndingKeysLoadAndConfirm) {
    // The pause after loading takes no key from the feed, so the '!' reaches the main menu.
    std::string printed = run("y\n!\n", [] { main_menu(); });
    // The text is compared with its trailing blank, which loading must not trim.
    EXPECT_STREQ(position.last_position_text, "1k6/3R4/4K3/8/8/8/8/8 w ");
    EXPECT_EQ(board[square_of(2, 8)], -KING);
    EXPECT_NE(printed.find("white to move"), std::string::npos);
    EXPECT_NE(printed.find("\nposition loaded.\nto analyze this position now,\n"
                           "go back to main menu and select (2)\n\n\n Press any key to continue...\n"),
              std::string::npos);
    run("Z\n!\n", [] { main_menu(); });
    EXPECT_STREQ(position.last_position_text, "8/8/2k5/3R4/4K3/8/8/8 w ");
}

TEST_F(ConsoleTest, SpecialOptionsMenuTextAndStatistics) {
    // Sets the piece values to the configured ones that the menu prints below.
    copy_configured_piece_values();
    // Fixes the time test at 1.00, for which the menu shows a speed factor of 500; the text can
    // then be compared exactly.
    set_speed_from_duration(1.0);
    std::string printed = run("X\n", [] { special_options_menu(); });
    EXPECT_EQ(printed,
              "\n 1  Danish=German / English letters   P  NBRQK"
              "\n 4  Value of queen : 1050"
              "\n 5  Value of knight: 290"
              "\n 6  Moves without capture/pawnmove: 0"
              "\n 7  Give draw a score of: 0"
              "\n 8  Move overhead for an interface's clock (ms): 50"
              "\n    total nodes in this session:        0"
              "\n    max seconds for a move in this session:   0.00"
              "\n    avg seconds for the        0 moves in this session: 0"
              "\n    max value reached for pawnstructure: 0 "
              "\n    pawn limit exceeded      0 times out of        0\n"
              "\n--------------------------------------"
              "\nPC-timetest: 1.00 \nPC-speedfactor: 500 "
              "\n--------------------------------------\n"
              "\n X  Back to the main menu\n\n? ");

    // Times are counted in hundredths of a second: 1000 / 4 = 250 shows as 2.50, and 550 as 5.50.
    // In the text above, with no move computed, the average is a plain 0, so the case of a zero
    // count is covered as well.
    korvane::search.computed_moves = 4;
    korvane::search.total_move_time = 1000;  // hundredths
    korvane::search.longest_move_time = 550;
    printed = run("x\n", [] { special_options_menu(); });
    EXPECT_NE(printed.find("max seconds for a move in this session:   5.50"), std::string::npos);
    EXPECT_NE(printed.find("avg seconds for the        4 moves in this session: 2.50"), std::string::npos);
    // Puts the session counters back to 0, the values the exact menu text above depends on.
    korvane::search.computed_moves = korvane::search.total_move_time = korvane::search.longest_move_time = 0;
}

TEST_F(ConsoleTest, SpecialOptionsChangeLettersValuesClockAndDrawScore) {
    // Key 1 switches between two letter sets, so the second run must bring back the first set.
    run("1\n", [] { special_options_menu(); });
    EXPECT_STREQ(piece_letters, "B  SLTDK");
    run("1\n", [] { special_options_menu(); });
    EXPECT_STREQ(piece_letters, "P  NBRQK");

    // The first 4 opens the special options from the main menu; the next 4 is already the queen
    // value. X returns to the main menu, which still needs its own '!'.
    std::string printed = run("4\n4\n900\n5\n300\n6\n300\n7\n-25\n8\n120\n1\nX\n!\n", [] { main_menu(); });
    EXPECT_EQ(piece_value[QUEEN], 900);
    EXPECT_EQ(settings.move_overhead, 120);
    EXPECT_EQ(piece_value[KNIGHT], 300);
    EXPECT_EQ(position.ply_state[0].fifty_move_clock, 44);  // the low byte of 300
    EXPECT_EQ(settings.draw_score, -25);
    EXPECT_STREQ(piece_letters, "B  SLTDK");  // '1' here switches letters, it does not quit
    // -40 is below the range and is raised to 0 rather than refused, so the old 120 does not stay.
    run("8\n-40\nX\n", [] { special_options_menu(); });
    EXPECT_EQ(settings.move_overhead, 0);  // kept within the range of its key
    for (const char* question :
         {"queen value ? ", "knight value ? ", "number of halfmoves ? ", "draw value ? ", "milliseconds ? "})
        EXPECT_NE(printed.find(question), std::string::npos) << question;
}
