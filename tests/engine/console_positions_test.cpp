// The positions menu: the 21 built-in test positions, the typed-in position
// and what a garbage position does to the game position (nothing).
#include <string>

#include "console_fixture.h"

using namespace korvane;

namespace {

// Runs the positions menu with scripted keys and checks what is left in the board, the position
// and the game data. A listed key loads its row; E reads a typed word, which replaces the current
// position only if it is playable. Tests of rejected input load a known position first, so that
// any change would show. The menu stays open after a load, which is why the scripts end with X.
struct RowCase {
    char key;
    int8_t side;
    const char* solution;  // "" when the row has none
};

// Side to move and solution squares of every row, read off the table by hand.
const RowCase ROWS[] = {
    {'2', WHITE, "g3g4"}, {'3', WHITE, "f7h6"}, {'4', WHITE, "b6b7"}, {'5', WHITE, "h3g5"},
    {'6', WHITE, "e4b1"}, {'7', WHITE, "b8b6"}, {'8', WHITE, "h2e5"}, {'9', WHITE, "g3h4"},
    {'A', WHITE, ""},     {'B', WHITE, "e5f6"}, {'C', WHITE, "g3g7"}, {'D', WHITE, "f2f1"},
    {'F', WHITE, "d8d6"}, {'G', BLACK, "d8d6"}, {'H', BLACK, "h6c6"}, {'I', WHITE, "h6c6"},
    {'J', WHITE, "h1h8"}, {'K', WHITE, "e4e8"}, {'L', WHITE, "e4f4"}, {'M', WHITE, "d6d7"},
    {'N', WHITE, "d5d6"},
};

// Turns two characters such as "g3" into file 7 and rank 3, both counted from 1. It looks at
// nothing after them, so it can read either half of a solution like "g3g4".
int square_of_text(const char* text) { return square_of(text[0] - 'a' + 1, text[1] - '0'); }

}  // namespace

TEST_F(ConsoleTest, MenuListsTheRowsWithTheTypedEntryBetweenDAndF) {
    std::string printed = run("X\n", [] { positions_menu(); });
    std::string expected = "\n\n\n 1  Quit";
    // The expected text comes from the same table as the menu, so this part checks the order of
    // the rows and the place of the E entry. The literal search further down pins the wording of
    // two captions.
    for (const BuiltInPosition& row : built_in_positions) {
        expected += row.caption;
        if (row.key == 'D') expected += "\n E  Type or copy/paste in a position";
    }
    expected += "\n X  Back to the main menu\n\n? ";
    EXPECT_EQ(printed, expected);
    EXPECT_NE(printed.find("\n 9  P. Vasko <> Brisek.  1.Bh4! (6,4,0) - yet too hard..."
                           "\n A  Mate in 6 by 1.Kc2+ (discovered check...) (2,10,0)"),
              std::string::npos);
}

TEST_F(ConsoleTest, EveryRowLoadsAPlayablePositionWithItsSolution) {
    // Stops the test when a built-in position is added or removed without its row in the table
    // above, which would otherwise go unnoticed.
    ASSERT_EQ(std::size(ROWS), static_cast<size_t>(BUILT_IN_POSITION_COUNT));
    for (const RowCase& row : ROWS) {
        // The key is sent in lower case, so each letter row also shows that case does not matter;
        // digits stay as they are.
        std::string keys = std::string(1, static_cast<char>(std::tolower(row.key))) + "\nX\n";
        std::string printed = run(keys.c_str(), [] { positions_menu(); });
        EXPECT_EQ(position.side_to_move, row.side) << row.key;
        EXPECT_TRUE(position_is_playable()) << row.key;
        EXPECT_NE(printed.find("\nposition loaded.\n"), std::string::npos) << row.key;
        if (row.solution[0] == '\0') {
            // A target square of 0 means that the position has no solution, so there are no
            // squares left to compare.
            EXPECT_EQ(game.solution_to, 0) << row.key;
            continue;
        }
        EXPECT_EQ(game.solution_mark, '!') << row.key;
        EXPECT_EQ(game.solution_from, square_of_text(row.solution)) << row.key;
        EXPECT_EQ(game.solution_to, square_of_text(row.solution + 2)) << row.key;
        // The solution moves a man of the side to move.
        EXPECT_GT(board[game.solution_from] * position.side_to_move, 1) << row.key;
    }
}

TEST_F(ConsoleTest, StringsAreKeptExactlyWithTheirBlanks) {
    // Two loads in one visit: the second replaces the first, and its text must keep the blank at
    // its end.
    run("4\nf\nX\n", [] { positions_menu(); });
    EXPECT_STREQ(position.last_position_text, "K2R4/8/k6q/8/8/8/8/8/w Rd8-d6! ");
    run("5\nX\n", [] { positions_menu(); });
    // The two blanks before the move belong to the stored text.
    EXPECT_STREQ(position.last_position_text, "3nn3/2p2p1k/1p1pp1p1/p2B3p/r2B2N1/4P2N/3PKPP1/6q1/w  Nh3-g5+!");
}

TEST_F(ConsoleTest, UnlistedKeyLoadsNothing) {
    // Gives the menu something to lose: without a known position, a wrong load could not be told
    // from no load.
    load("k7/8/1K1P4/8/8/8/8/8/w d6-d7!");
    // Tries an unlisted letter and an empty line; neither may close the menu or load a row.
    std::string printed = run("Q\n\nX\n", [] { positions_menu(); });
    EXPECT_STREQ(position.last_position_text, "k7/8/1K1P4/8/8/8/8/8/w d6-d7!");
    EXPECT_EQ(printed.find("position loaded"), std::string::npos);
}

TEST_F(ConsoleTest, TypedPositionIsOneWord) {
    // The leading blanks are skipped and the word ends after "/b". The move behind it never
    // reaches the loader, so the position has no solution, unlike the built-in rows, whose texts
    // carry the move.
    std::string printed =
        run("e\n  8/8/8/4k3/8/8/8/4K2R/b Rh1-h5!\nX\n", [] { positions_menu(); });
    EXPECT_NE(printed.find("\n Type or copy/paste in a position - be careful!"
                           "\n [example:] the startposition look like this"
                           "\n  rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w\n? "),
              std::string::npos);
    EXPECT_STREQ(position.last_position_text, "8/8/8/4k3/8/8/8/4K2R/b");
    EXPECT_EQ(position.side_to_move, BLACK);
    EXPECT_EQ(board[SQUARE_H1], ROOK);
    EXPECT_EQ(game.solution_to, 0);  // what followed the blank was dropped
    EXPECT_NE(printed.find("\nposition loaded.\n"), std::string::npos);
}

TEST_F(ConsoleTest, GarbageTypedPositionKeepsThePreviousOne) {
    const char* garbage[] = {
        "hello",                                       // no kings
        "kk6/8/8/8/8/8/8/K7/w",                        // two black kings
        "k7/8/8/8/8/8/8/KP6/w",                        // a pawn on the first rank
        "k7/8/8/8/8/8/8/R6K/w",                        // black, not to move, stands in check
        "%%%%////////99999999999999999/w",             // nothing but noise
        "kQ6/8/8/8/8/8/8/7K/w",                        // the queen can take the king
    };
    for (const char* word : garbage) {
        // Loaded again for each word, so that damage done by one cannot affect the check of the
        // next.
        load("k7/8/1K1P4/8/8/8/8/8/w d6-d7!");
        std::string keys = std::string("E\n") + word + "\nX\n";
        std::string printed = run(keys.c_str(), [] { positions_menu(); });
        EXPECT_STREQ(position.last_position_text, "k7/8/1K1P4/8/8/8/8/8/w d6-d7!") << word;
        // The text alone would not prove that nothing changed: the king on a8, the pawn on d6 and
        // the solution square d7 show that no part of the rejected word reached the board or the
        // game data.
        EXPECT_EQ(board[SQUARE_A8], -KING) << word;
        EXPECT_EQ(board[square_of(4, 6)], PAWN) << word;
        EXPECT_EQ(game.solution_to, square_of(4, 7)) << word;
        EXPECT_NE(printed.find("The previous position is kept."), std::string::npos) << word;
        EXPECT_EQ(printed.find("position loaded"), std::string::npos) << word;
    }
}
