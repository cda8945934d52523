// The engine's own moves in the command loop: go, answering a move, the
// record of engine moves, the end of a game found by the computation, and the
// self-play commands with the endless self-play score.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/board/board.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/io/records.h"
#include "engine/search/search.h"
#include "engine/shell/loop.h"
#include "engine/shell/shell.h"
#include "engine/time/levels.h"
#include "loop_fixture.h"

using namespace korvane;

namespace {

class LoopThinkTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        // Fixed shallow depth: the engine answers at once.
        clear_level();
        settings.brute_force_depth = 2;
        settings.mate_search_depth = 0;
    }

    // The squares of the move announced last ("move e7e5 ").
    static std::string announced(const std::string& output) {
        size_t at = output.rfind("\nmove ");
        return at == std::string::npos ? "" : output.substr(at + 6, 4);
    }
};

int square_of_text(const std::string& text, size_t at) {
    return square_of(text[at] - 'a' + 1, text[at + 1] - '0');
}

}  // namespace

TEST_F(LoopThinkTest, GoAfterForceMovesForTheSideToMove) {
    std::string output = play("xboard\nforce\ne2e4\ngo\n");
    std::string move = announced(output);
    ASSERT_EQ(move.size(), 4u) << output;
    EXPECT_EQ(board[square_of_text(move, 0)], EMPTY);
    EXPECT_LE(board[square_of_text(move, 2)], -PAWN);  // a black man stands there now
    EXPECT_EQ(game.halfmoves_played, 2);
    EXPECT_EQ(position.side_to_move, WHITE);
    EXPECT_EQ(game.engine_side, BLACK);
    EXPECT_EQ(session.play_mode, 0);
    EXPECT_NE(output.find("\ntime: white:"), std::string::npos);
    close_game_record();
    EXPECT_NE(read_file("games.txt").find(" e2e4 " + move + "  "), std::string::npos) << read_file("games.txt");
}

TEST_F(LoopThinkTest, TheEngineAnswersEveryMoveOutsideForceMode) {
    std::string output = play("xboard\ne2e4\nd2d4\n");
    EXPECT_EQ(count_of(output, "\nmove "), 2) << output;
    EXPECT_EQ(game.halfmoves_played, 4);
    EXPECT_EQ(game.engine_side, -position.side_to_move);
    EXPECT_NE(read_file("gameinfo.trc").find("calculation of move ended"), std::string::npos);
}

// A side to move without a legal move: the refreshed root list is empty, and
// the game-over handling sets up the next game at once.
TEST_F(LoopThinkTest, AStalematedSideEndsTheGameAtOnce) {
    std::string output = play("xboard\nsetboard k7/2Q5/1K6/8/8/8/8/8 b - - 0 1\n");
    EXPECT_NE(output.find("\n Oh, the game is over...   "), std::string::npos) << output;
    EXPECT_EQ(board[SQUARE_E1], KING);  // the next game stands ready
    EXPECT_EQ(game.halfmoves_played, 0);
    EXPECT_EQ(game.engine_side, BLACK);
}

TEST_F(LoopThinkTest, SelfPlayWordsSetTheirLimitAndThink) {
    const struct {
        const char* word;
        int8_t mode;
        int32_t limit;
    } cases[] = {{"e2", 4, 2}, {"e16", 4, 16}, {"e60", 4, 60}, {"e", 4, 160}, {"everplay", 4, 160},
                 {"s", 3, 160}, {"selfplay", 3, 160}};
    start_game();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        protocol.self_play_limit = 160;
        protocol.white_score_total = protocol.black_score_total = 3;
        open_gameinfo();
        std::snprintf(command_line, LINE_LIMIT, "%s", c.word);
        EXPECT_EQ(serve_line(), Flow::THINK);
        EXPECT_EQ(session.play_mode, c.mode);
        EXPECT_EQ(protocol.self_play_limit, c.limit);
        EXPECT_EQ(session.info_mode, -1);
        EXPECT_EQ(protocol.self_play_moves, 0);
        // Endless self-play starts its score accounts afresh and closes the trace.
        EXPECT_EQ(gameinfo_file == nullptr, c.mode == 4);
        EXPECT_EQ(protocol.white_score_total == 0, c.mode == 4);
    }
}

// Endless self-play scores each finished game by the last root value, from
// 0.5 for an even game to 1 point at three pawns or more.
TEST_F(LoopThinkTest, EndlessSelfPlayScoresAGameAndStartsTheNext) {
    const struct {
        int32_t value;
        double white, black;
    } cases[] = {{0, 0.5, 0.5}, {150, 0.75, 0.25}, {-150, 0.25, 0.75}, {900, 1.0, 0.0}, {-30000, 0.0, 1.0}};
    start_game();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        session.play_mode = 4;
        korvane::search.time_out_flag = 0;
        protocol.white_score_total = protocol.black_score_total = 0;
        korvane::search.ply[0].value = c.value;
        output_capture_begin();
        EXPECT_EQ(game_over(), Flow::THINK);
        output_capture_end();
        EXPECT_DOUBLE_EQ(protocol.white_score_total, c.white);
        EXPECT_DOUBLE_EQ(protocol.black_score_total, c.black);
        EXPECT_EQ(game.engine_side, BLACK);
        EXPECT_EQ(protocol.self_play_moves, 0);
    }
    // A game cut short by the clock is not scored: self-play is left.
    korvane::search.time_out_flag = 1;
    protocol.in_command_loop = 1;
    protocol.white_score_total = 0;
    output_capture_begin();
    EXPECT_EQ(game_over(), Flow::READ);
    output_capture_end();
    EXPECT_EQ(protocol.white_score_total, 0);
    EXPECT_EQ(protocol.in_command_loop, 0);
}

// Self-play of one engine move a side ends at its limit: back to normal
// play, the time line printed, the trace file closed.
TEST_F(LoopThinkTest, SelfPlayStopsAtItsLimit) {
    start_game();
    protocol.self_play_limit = 2;
    std::string output = run_loop("s\n");
    EXPECT_EQ(game.halfmoves_played, 2);
    EXPECT_EQ(session.play_mode, 0);
    EXPECT_EQ(protocol.in_command_loop, 0);
    EXPECT_EQ(gameinfo_file, nullptr);
    EXPECT_EQ(count_of(output, "\ntime: white:"), 1) << output;
}
