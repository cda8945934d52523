// Square texts, reading the opponent's move, find_move and move texts.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/board/notation.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/io/happens.h"
#include "engine/search/hash.h"
#include "engine/shell/announce.h"
#include "rules_fixture.h"

using namespace korvane;

namespace {

using NotationTest = RulesTest;

TEST_F(NotationTest, SquareTextsAndRankFile) {
    // A square number is ten times the rank plus one, plus the file counted from 1, so e4 is 10 *
    // (4 + 1) + 5 = 55.
    const std::pair<int, const char*> cases[] = {{21, "a1"}, {28, "h1"}, {55, "e4"}, {91, "a8"}, {98, "h8"}};
    for (auto [square, text] : cases) {
        square_to_text(square);
        EXPECT_STREQ(text_buffer, text);
        int rank = 0, file = 0;
        square_to_rank_file(square, rank, file);
        EXPECT_EQ(square_of(file, rank), square);
    }
    output_capture_begin();
    print_square(32);
    // The colour sign does not change the letter. The pawn and the queen under xboard_mode add one
    // space between them, so no Q appears in the output.
    print_piece_letter(-KNIGHT);
    print_piece_letter(PAWN);
    session.xboard_mode = 1;
    print_piece_letter(QUEEN);
    EXPECT_EQ(output_capture_end(), "b2N ");
}

TEST_F(NotationTest, ReadMoveTakesCoordinatesInEitherCase) {
    load_game(ORTHODOX_START);
    char word[16] = "E2e4";
    int from = 0, to = 0;
    ASSERT_TRUE(read_move(word, sizeof word, from, to));
    EXPECT_EQ(from, 35);
    EXPECT_EQ(to, 55);
    EXPECT_STREQ(word, "E2e4");
    // These fail on length, on a file past h, or on a rank outside 1 to 8.
    for (const char* bad : {"e2e", "", "i2e4", "e9e4", "e2e0", "??"}) {
        char text[16];
        std::strcpy(text, bad);
        EXPECT_FALSE(read_move(text, sizeof text, from, to)) << bad;
    }
    // Reading has to stop at the given size, since a search for a terminator would run off the
    // array.
    char short_buffer[4] = {'e', '2', 'e', '4'};  // no terminator at all
    EXPECT_TRUE(read_move(short_buffer, sizeof short_buffer, from, to));
}

TEST_F(NotationTest, APawnReachingTheLastRankAlwaysPromotesToCodeSix) {
    load_game("4k3/1P6/8/8/8/8/1p6/4K3/w");
    // The typed n is overwritten: the code is the queen's and the buffer ends in Q, so it needs
    // room for a fifth character.
    char word[16] = "b7b8n";
    int from = 0, to = 0;
    ASSERT_TRUE(read_move(word, sizeof word, from, to));
    EXPECT_EQ(from, 82);
    EXPECT_EQ(to, PROMOTE_STRAIGHT);
    EXPECT_STREQ(word, "b7b8Q");
    // A black pawn from b2 to c1 is the capture towards -9: code 111.
    position.side_to_move = BLACK;
    // The side is switched first because the same code leads to different squares for each colour;
    // here 32 - 9 = 23, which is c1.
    std::strcpy(word, "b2c1");
    ASSERT_TRUE(read_move(word, sizeof word, from, to));
    EXPECT_EQ(to, PROMOTE_LEFT);
    EXPECT_EQ(destination_of(32, PROMOTE_LEFT, BLACK), 23);
    EXPECT_STREQ(word, "b2c1Q");
}

TEST_F(NotationTest, InShatranjTheHighestCodeOfTheGroupIsRead) {
    play_variant(settings.variant_shatranj);
    load_game("4k3/1P6/8/8/8/8/8/4K3/w");
    char word[16] = "b7b8";
    int from = 0, to = 0;
    ASSERT_TRUE(read_move(word, sizeof word, from, to));
    // This variant lists only 116 and 119 for the pawn, and the reader must return a code that
    // find_move can locate in that list.
    EXPECT_EQ(to, PROMOTE_STRAIGHT + 3);
    MoveList moves = root_moves();
    EXPECT_EQ(moves_from(moves, 82), (std::vector<int>{116, 119}));
    auto listed = std::find(moves.begin(), moves.end(), Move(82, to));
    ASSERT_NE(listed, moves.end());
    EXPECT_EQ(find_move(82, to), static_cast<int>(listed - moves.begin()));
}

TEST_F(NotationTest, FindMoveSearchesTheRootListUpToItsEnd) {
    load_game(ORTHODOX_START);
    root_moves();
    EXPECT_EQ(find_move(31, 41), 0);
    // g1-h3 is the last of the twenty opening moves, so the final slot is searched too.
    EXPECT_EQ(find_move(27, 48), 19);
    // A move of an earlier, longer list left behind the end marker is not
    // found.
    load_game("4k3/8/8/8/8/8/8/4K3/w");
    root_moves();
    output_capture_begin();
    // A failed search returns -1, prints the message and also leaves a mark in happens.
    EXPECT_EQ(find_move(27, 48), -1);
    EXPECT_EQ(output_capture_end(), "\nLooooooooooop! find-move-index\n\n");
    EXPECT_EQ(happens[1], '!');
}

TEST_F(NotationTest, MoveTextsForToolsAndLogs) {
    char text[8];
    // Codes 116 to 119 are straight promotions, so the text's target comes from the origin and
    // side; the letter is lower case, unlike read_move's Q.
    move_text(85, 116, WHITE, text);
    EXPECT_STREQ(text, "e7e8q");
    move_text(85, 119, WHITE, text);
    EXPECT_STREQ(text, "e7e8n");
    move_text(32, 111, BLACK, text);
    EXPECT_STREQ(text, "b2c1q");
    move_text(35, 55, WHITE, text);
    EXPECT_STREQ(text, "e2e4");
    play_variant(settings.variant_nightrider);
    // The letter for code 119 depends on the variant being played, so the same move now ends in h.
    move_text(85, 119, WHITE, text);
    EXPECT_STREQ(text, "e7e8h");
}

}  // namespace
