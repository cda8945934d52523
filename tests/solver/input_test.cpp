// The input readers: menu keys, numbers and words as the dialogue reads them.
#include "input.h"
#include "solver_fixture.h"

namespace marvelon_test {
namespace {

using namespace marvelon;

using InputTest = SolverTest;

TEST_F(InputTest, MenuKeyIsUpperCasedAndDropsTheEnterAfterIt) {
    type("t\n\n5\n");
    EXPECT_EQ(read_menu_key(), 'T');
    EXPECT_EQ(read_menu_key(), '\n');  // a bare Enter is the key itself
    EXPECT_EQ(read_menu_key(), '5');
}

TEST_F(InputTest, NumberLeavesTheEnterForTheNextKey) {
    std::int8_t value = 0;
    type("  -12\n7\n");
    EXPECT_TRUE(read_number(value));
    EXPECT_EQ(value, -12);
    // The Enter left behind by the number counts as a key of its own and swallows nothing after
    // it, so the 7 is still there.
    EXPECT_EQ(read_menu_key(), '\n');
    EXPECT_EQ(read_menu_key(), '7');
}

// Only the low byte survives: 300 - 256 = 44, 200 - 256 = -56, -129 + 256 = 127. 10^14 is a
// multiple of 256, so one less ends in byte 255, which is -1.
TEST_F(InputTest, NumbersAreKeptAsSignedBytes) {
    const struct {
        const char* typed;
        int stored;
    } cases[] = {{"300\n", 44}, {"200\n", -56}, {"-129\n", 127}, {"+99\n", 99}, {"99999999999999\n", -1}};
    for (const auto& test : cases) {
        std::int8_t value = 0;
        type(test.typed);
        EXPECT_TRUE(read_number(value)) << test.typed;
        EXPECT_EQ(value, test.stored) << test.typed;
    }
}

TEST_F(InputTest, NoNumberKeepsTheValueAndTheCharacter) {
    // Starts nonzero so that a failed read that cleared the value would show.
    std::int8_t value = 5;
    type("x\n");
    EXPECT_FALSE(read_number(value));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(read_char(), 'x');
}

TEST_F(InputTest, WordStopsAtBlankAndLongWordsAreCut) {
    char word[4];
    type("  e44 rest\nabcdefgh\n");
    read_word(word, sizeof word);
    EXPECT_STREQ(word, "e44");
    read_word(word, sizeof word);
    EXPECT_STREQ(word, "res");
    // The t of "rest" did not fit beside the closing zero but was consumed all the same, so the
    // Enter comes next.
    EXPECT_EQ(read_char(), '\n');
    read_word(word, sizeof word);
    EXPECT_STREQ(word, "abc");
    EXPECT_EQ(read_char(), '\n');
}

}  // namespace
}  // namespace marvelon_test
