// The console input routines: one answer per line, unreadable numbers keep
// the setting, byte settings keep the low byte, and the end of input never
// makes a routine wait or loop.
#include <cstdint>
#include <string>

#include "console_fixture.h"

using namespace korvane;

namespace {

// Feeds scripted text to the number, byte, key and word readers and checks both what they return
// and how far they move through the feed. That read position is shared by all the readers, so a
// test often reads one more answer to prove that a single line was used up. Failed reads are
// checked by the old value surviving in the setting or in the position text.
struct NumberCase {
    const char* name;
    const char* keys;
    bool read;
    int32_t value;      // the setting afterwards (it starts at 77)
    int following_key;  // the key read after the number: its line was not eaten
};

// Only a missing number fails a read: "12abc" still gives 12, while "abc" and "-" leave 77. In the
// last two rows the following key is -1, the answer of console_read_key at the end of input.
const NumberCase NUMBER_CASES[] = {
    {"Plain", "42\nX\n", true, 42, 'X'},
    {"SignAndRestOfLineDropped", "  -7 and more words\nX\n", true, -7, 'X'},
    {"PlusSign", "+12\nX\n", true, 12, 'X'},
    {"LettersKeepTheSetting", "abc\nX\n", false, 77, 'X'},
    {"LoneSignKeepsTheSetting", "-\nX\n", false, 77, 'X'},
    {"BlankLinesArePassedOver", "\n\n   5\nX\n", true, 5, 'X'},
    {"DigitsThenLetters", "12abc\nX\n", true, 12, 'X'},
    {"HugeNumberSaturates", "99999999999999999999\nX\n", true, INT32_MAX, 'X'},
    {"HugeNegativeSaturates", "-99999999999999999999\nX\n", true, INT32_MIN, 'X'},
    {"EndOfInput", "", false, 77, -1},
    {"EndOfInputAfterBlanks", "\n  \n", false, 77, -1},
};

class ConsoleNumber : public ConsoleTest, public ::testing::WithParamInterface<NumberCase> {};

}  // namespace

TEST_P(ConsoleNumber, ReadsOneAnswerPerLine) {
    const NumberCase& c = GetParam();
    int32_t setting = 77;
    input_feed(c.keys);
    // The number must be read before the key. If the reader left part of its line behind, the key
    // would be a leftover character instead of 'X'; if it took too much, the key would be -1.
    EXPECT_EQ(console_read_number(setting), c.read);
    EXPECT_EQ(setting, c.value);
    EXPECT_EQ(console_read_key(), c.following_key);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleNumber, ::testing::ValuesIn(NUMBER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The low byte is taken as signed: 300 - 256 = 44, -129 + 256 = 127, 200 - 256 = -56. The 32-bit
// setting must end up with the same value as the int8_t one.
TEST_F(ConsoleTest, ByteSettingsKeepTheLowByte) {
    const struct {
        const char* keys;
        int expected;
    } cases[] = {{"300\n", 44}, {"-129\n", 127}, {"200\n", -56}, {"-3\n", -3}, {"256\n", 0}};
    for (const auto& c : cases) {
        int8_t byte_setting = 9;
        int32_t wide_setting = 9;
        input_feed(c.keys);
        EXPECT_TRUE(console_read_byte(byte_setting)) << c.keys;
        // The first read used up the line, so the same keys are fed again.
        input_feed(c.keys);
        EXPECT_TRUE(console_read_low_byte(wide_setting)) << c.keys;
        EXPECT_EQ(byte_setting, c.expected) << c.keys;
        EXPECT_EQ(wide_setting, c.expected) << c.keys;
    }
    int8_t unchanged = 9;
    input_feed("x\n");
    EXPECT_FALSE(console_read_byte(unchanged));
    EXPECT_EQ(unchanged, 9);
}

TEST_F(ConsoleTest, KeyIsTheFirstCharacterAndTheRestOfTheLineIsDropped) {
    input_feed("t rest of line\n\nX\n");
    EXPECT_EQ(console_read_key(), 't');
    // An empty line is an answer of its own: it does not swallow the next.
    EXPECT_EQ(console_read_key(), '\n');
    EXPECT_EQ(console_read_key(), 'X');
    // Reading the last line does not raise the flag yet; only the next read, which finds nothing,
    // does.
    EXPECT_EQ(console_input_ended, 0);
    EXPECT_EQ(console_read_key(), -1);
    EXPECT_EQ(console_input_ended, 1);
}

TEST_F(ConsoleTest, WordGoesToThePositionTextAndLongWordsAreCut) {
    set_position_text("unchanged");
    // The blank line and the leading blanks are skipped, the word ends at the next blank, and
    // "Ka1-a2!" goes with the rest of its line.
    input_feed("\n  8/8/k7/8/8/8/8/K7/w  Ka1-a2!\nnext\n");
    ASSERT_TRUE(console_read_word());
    EXPECT_STREQ(position.position_text, "8/8/k7/8/8/8/8/K7/w");
    ASSERT_TRUE(console_read_word());
    EXPECT_STREQ(position.position_text, "next");

    std::string long_word(1000, 'p');
    input_feed((long_word + "\nafter\n").c_str());
    ASSERT_TRUE(console_read_word());
    // One byte of the buffer stays for the terminating zero. The cut-off tail is dropped too, so
    // the next word is "after" and not more of the p's.
    EXPECT_EQ(std::string(position.position_text), long_word.substr(0, POSITION_TEXT_SIZE - 1));
    ASSERT_TRUE(console_read_word());
    EXPECT_STREQ(position.position_text, "after");

    EXPECT_FALSE(console_read_word());
    EXPECT_STREQ(position.position_text, "after");
}

TEST_F(ConsoleTest, DiscardStopsAtTheEndOfInput) {
    // With no '\n' to find, the end of input is the only thing that can stop the loop.
    input_feed("no line end");
    discard_rest_of_line();
    EXPECT_EQ(console_input_ended, 1);
}

// Because the pause leaves a feed alone, key scripts need no extra key for it.
TEST_F(ConsoleTest, PressAnyKeyTakesNothingFromAFeed) {
    std::string printed = run("X\n", [] { press_any_key(); });
    EXPECT_EQ(printed, "\n\n Press any key to continue...\n");
    EXPECT_EQ(console_read_key(), 'X');
}
