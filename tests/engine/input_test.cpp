// The reader: lines of any length and content, and the input stop test that
// looks at waiting lines without taking them away from the loop.
#include <gtest/gtest.h>

#include <string>

#include "engine/config/session.h"
#include "engine/io/input.h"
#include "engine/shell/loop.h"
#include "engine/shell/shell.h"
#include "engine_fixture.h"

using namespace korvane;

namespace {

class InputTest : public EngineTest {
protected:
    void TearDown() override {
        input_feed_stop();
        EngineTest::TearDown();
    }
    static std::string next_line() {
        char line[LINE_LIMIT];
        return read_line(line, sizeof line) ? std::string(line) : std::string("<end>");
    }
};

}  // namespace

TEST_F(InputTest, LongLinesAreCutAndTheirRestDropped) {
    std::string input = std::string(1000, 'a') + "quit\r\nnext\nlast";
    input_feed(input.c_str());
    EXPECT_EQ(next_line(), std::string(LINE_LIMIT - 1, 'a'));
    EXPECT_EQ(next_line(), "next");
    EXPECT_EQ(next_line(), "last");  // a last line without its line end
    EXPECT_EQ(next_line(), "<end>");
}

TEST_F(InputTest, OrdinaryTrafficNeverStopsTheSearchAndIsKeptInOrder) {
    input_feed("time 3000\notim 2900\nping 4\npost\nhard\neasy\n?\nforce\n\n");
    EXPECT_TRUE(input_waiting());
    EXPECT_FALSE(input_stop_requested());
    EXPECT_FALSE(input_stop_requested());  // asking twice takes nothing away
    for (const char* expected : {"time 3000", "otim 2900", "ping 4", "post", "hard", "easy", "?", "force", ""})
        EXPECT_EQ(next_line(), expected);
    EXPECT_FALSE(input_waiting());
    EXPECT_EQ(next_line(), "<end>");
}

TEST_F(InputTest, QuitStopsTheSearchOnceItsLineIsComplete) {
    input_feed("time 3000\nquit");
    EXPECT_FALSE(input_stop_requested());  // "quit" without its line end is no line yet
    input_feed("time 3000\n  quit \nnew\n");
    EXPECT_TRUE(input_stop_requested());
    EXPECT_EQ(next_line(), "time 3000");
    EXPECT_EQ(next_line(), "  quit ");
    EXPECT_EQ(next_line(), "new");
    input_feed("quitting\nquit2\n");
    EXPECT_FALSE(input_stop_requested());
}

TEST_F(InputTest, AnyLineStopsAnAnalysis) {
    session.analyze_mode = 1;
    input_feed("\n\n");
    EXPECT_FALSE(input_stop_requested());  // empty lines ask nothing
    input_feed("\nexit\n");
    EXPECT_TRUE(input_stop_requested());
    EXPECT_EQ(next_line(), "");
    EXPECT_EQ(next_line(), "exit");
}

TEST_F(InputTest, BinaryBytesPassThrough) {
    const char bytes[] = {'e', '2', '\0', '\xff', '\n', '\x01', '\n'};
    input_feed_bytes(bytes, sizeof bytes);
    char line[LINE_LIMIT];
    ASSERT_TRUE(read_line(line, sizeof line));
    EXPECT_EQ(std::string(line), "e2");
    EXPECT_EQ(line[3], '\xff');
    EXPECT_EQ(next_line(), "\x01");
    EXPECT_EQ(next_line(), "<end>");
}
