// The command loop driven in-process through the input feed: prompts,
// protocol answers, move entry, setboard, records and bad input.
#include <gtest/gtest.h>

#include <string>

#include "engine/board/board.h"
#include "engine/board/consistency.h"
#include "engine/board/variant.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/io/clock.h"
#include "engine/io/happens.h"
#include "engine/io/records.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "engine/search/stack.h"
#include "engine/shell/loop.h"
#include "engine/shell/resign.h"
#include "engine/shell/shell.h"
#include "engine/time/timing.h"
#include "loop_fixture.h"

using namespace korvane;

namespace {

// Squares and men of the start position that every test of a refused or
// failed input checks are still in place.
void expect_start_position() {
    EXPECT_EQ(board[SQUARE_E1], KING);
    EXPECT_EQ(board[SQUARE_E8], -KING);
    EXPECT_EQ(board[35], PAWN);  // e2
    EXPECT_EQ(board[55], EMPTY);  // e4
    EXPECT_EQ(position.side_to_move, WHITE);
    EXPECT_EQ(game.halfmoves_played, 0);
}

}  // namespace

TEST_F(LoopTest, ConsolePromptsAfterEveryRefreshAndXboardSilencesIt) {
    std::string output = play("force\ne2e4\nxboard\ne7e5\n\n");
    // force reads on without a prompt; the move goes back to the top.
    EXPECT_EQ(output, "> > \nfeature done=0\n");
    EXPECT_EQ(game.halfmoves_played, 2);
    EXPECT_EQ(game.engine_side, -position.side_to_move);
}

TEST_F(LoopTest, PingAnswersAndThenFailsAsAMove) {
    EXPECT_EQ(play("xboard\nping 7\nping\n"),
              "> \nfeature done=0\n"
              "\npong 7\n\n"
              // No number: the last one read stays.
              "\npong 7\n\n");
}

TEST_F(LoopTest, ProtoverListsTheFeatures) {
    EXPECT_EQ(play("xboard\nprotover 2\n"),
              "> \nfeature done=0\n"
              "feature colors=0 myname=\"Korvane 2.46 ZW by Tolmerin\"\n"
              "feature time=1 pause=0 name=1 reuse=0 draw=1 analyze=1 setboard=1\n"
              "feature sigint=0 sigterm=0 ics=1\n"
              "feature variants=\"normal,knightmate,fairy,shatranj,fischerandom,nocastle,wildcastle\"\n"
              "feature done=1\n");
}

TEST_F(LoopTest, ForceModeOnlyPlaysTheMovesOnTheBoard) {
    std::string output = play("force\ne2e4\nE7E5\n");
    EXPECT_EQ(output.find("time:"), std::string::npos);  // the engine never thought
    EXPECT_EQ(board[55], PAWN);
    EXPECT_EQ(board[65], -PAWN);  // file letters in either case
    EXPECT_EQ(position.side_to_move, WHITE);
    EXPECT_EQ(game.engine_side, BLACK);
    EXPECT_EQ(read_file("gameinfo.trc"), "\n Opponent move: e2e4\n\n Opponent move: E7E5\n");
}

TEST_F(LoopTest, PromotionIsAlwaysToTheQueenAndRecordedSo) {
    struct Case {
        const char* fen;
        const char* word;
        int to;
        int piece;
    };
    const Case cases[] = {
        {"k7/4P3/8/8/8/8/8/K7 w", "e7e8n", 95, QUEEN},
        {"k7/4P3/8/8/8/8/8/K7 w", "e7e8", 95, QUEEN},
        {"k7/8/8/8/8/8/4p3/K7 b", "e2e1r", 25, -QUEEN},
        {"k4r2/4P3/8/8/8/8/8/K7 w", "e7f8b", 96, QUEEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        reset_engine_state();
        set_record_folder(folder.c_str());
        std::string input = std::string("force\nsetboard ") + c.fen + "\n" + c.word + "\n";
        play(input);
        EXPECT_EQ(board[c.to], c.piece);
        close_game_record();
        std::string record = read_file("games.txt");
        std::string expected = std::string(" ") + std::string(c.word).substr(0, 4) + "Q ";
        EXPECT_NE(record.find(expected), std::string::npos) << record;
    }
}

TEST_F(LoopTest, IcsSwitchesServerTalkOnAndOff) {
    const struct {
        const char* line;
        int32_t mode;
    } cases[] = {{"ics -", 0}, {"ics freechess.org", 1}, {"ics", 1}, {"ics x-", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        protocol.ics_mode = 1 - c.mode;
        play(std::string("xboard\n") + c.line + "\n");
        EXPECT_EQ(protocol.ics_mode, c.mode);
    }
    protocol.ics_mode = 1;
    std::string output = run_loop("new\n");
    EXPECT_NE(output.find("tellics say Thanks for playing me!\n"), std::string::npos);
}

TEST_F(LoopTest, ToldKibitzesTheRestOfTheLineAndClaimsADraw) {
    std::string output = play("xboard\ntold thanks for the game\n");
    EXPECT_EQ(output,
              "> \nfeature done=0\n"
              "tellics kibitz thanks for the game\n\n"
              "tellics draw\n"
              "\n\n");
}

TEST_F(LoopTest, SetboardKeepsItsPositionUntilNew) {
    const char* set = "force\nsetboard 4k3/8/8/8/8/8/8/R3K3 w KQkq - 0 1\na1a8\n";
    play(set);
    EXPECT_EQ(board[SQUARE_A8], ROOK);
    EXPECT_EQ(board[SQUARE_B1], EMPTY);
    EXPECT_EQ(position.piece_list[WHITE_PAWNS].count, 0);
    EXPECT_EQ(position.side_to_move, BLACK);
    close_game_record();
    play(std::string(set) + "new\n");
    expect_start_position();
    EXPECT_EQ(session.play_mode, 0);
}

TEST_F(LoopTest, SetboardReadsTheSideToMove) {
    play("force\nsetboard 4k3/8/8/8/8/8/4P3/4K3 b - - 0 1\ne8d8\n");
    EXPECT_EQ(board[SQUARE_D8], -KING);
    EXPECT_EQ(position.side_to_move, WHITE);
    EXPECT_EQ(game.engine_side, BLACK);
}

// Positions that cannot arise in a game are refused: the game position stays
// and moves are refused until a good position or a new game.
TEST_F(LoopTest, SetboardRefusesImpossiblePositions) {
    const char* refused[] = {
        "setboard 4k2R/8/8/8/8/8/8/4K3 w - - 0 1",  // black in check, white to move
        "setboard 8/8/8/8/8/8/8/8 w - - 0 1",       // no kings
        "setboard 4K3/8/8/8/8/8/8/8 w",             // no black king
        "setboard",                                 // empty
        "setboard xyz%%&&",                         // damaged
        "setboard kk6/8/8/8/8/8/8/4K3 w",           // two black kings
        "setboard 4k3/8/8/8/8/8/8/P3K3 w",          // a pawn on its first rank
        "setboard 4k3/5P2/8/8/8/8/8/4K3 w",         // a pawn could take the king promoting
        "setboard 4k3/8/8/8/8/8/3p4/4K3 b",         // the same for black
    };
    for (const char* line : refused) {
        SCOPED_TRACE(line);
        reset_engine_state();
        set_record_folder(folder.c_str());
        std::string output = play(std::string("xboard\nforce\n") + line + "\ne2e4\n");
        EXPECT_EQ(output, "> \nfeature done=0\ntellusererror Illegal position\n\n\n");
        expect_start_position();
        EXPECT_EQ(protocol.position_refused, 1);
        close_game_record();
    }
    // Black to move, white's king attacked by nothing: a good position clears
    // the refusal.
    run_loop("setboard k7/8/8/8/8/8/8/1Q5K b\na8a7\n");
    EXPECT_EQ(protocol.position_refused, 0);
    EXPECT_EQ(board[81], -KING);
}

TEST_F(LoopTest, RefusedPositionAtTheConsoleGetsOneLineAndNewClearsIt) {
    std::string output = play("force\nsetboard 4k2R/8/8/8/8/8/8/4K3 w\ne2e4\n");
    EXPECT_EQ(output,
              "> \nIllegal position - the game position stays as it was\n"
              "> \n\n> ");
    expect_start_position();
    run_loop("new\nforce\ne2e4\n");
    EXPECT_EQ(protocol.position_refused, 0);
    EXPECT_EQ(board[55], PAWN);
}

TEST_F(LoopTest, AnalysisExitKeepsForceAndQuitIsAMoveThere) {
    std::string output = play("xboard\nanalyze\nquit\nexit\n");
    EXPECT_NE(output.find("\n\n"), std::string::npos);  // quit refused as a move
    EXPECT_EQ(session.analyze_mode, 0);
    EXPECT_EQ(session.play_mode, 1);
}

TEST_F(LoopTest, VariantIsNoCommand) {
    std::string output = play("xboard\nvariant knightmate\n");
    EXPECT_EQ(output, "> \nfeature done=0\n\n\n");
    EXPECT_EQ(board[SQUARE_E1], KING);
}

TEST_F(LoopTest, DeclinedDrawOfferGoesOnAsAMoveAndLateLevelGamesAccept) {
    EXPECT_EQ(play("xboard\ndraw\n"),
              "> \nfeature done=0\n"
              "draw offer declined!Korvane is still optimistic about it's chances\nto win!\n"
              "\n\n");
    const struct {
        int32_t halfmoves;
        int32_t value;  // white's view; the engine plays black here
        int accepted;
    } cases[] = {{201, 0, 1}, {201, 50, 1}, {201, -50, 0}, {200, 50, 0}};
    game.engine_side = BLACK;
    for (const auto& c : cases) {
        game.halfmoves_played = c.halfmoves;
        korvane::search.ply[0].value = c.value;
        output_capture_begin();
        EXPECT_EQ(answer_draw_offer(), c.accepted) << c.halfmoves << " " << c.value;
        std::string said = output_capture_end();
        EXPECT_EQ(said == "offer draw\n", c.accepted == 1);
    }
}

TEST_F(LoopTest, InfoTogglesAndSavegamesKeepsTheOpenRecord) {
    std::string output = play("xboard\ninfo\ninfo\nsg\n");
    EXPECT_EQ(output, "> \nfeature done=0\n\nInfo is now ON\nInfo is now OFF");
    EXPECT_EQ(session.info_mode, 0);
    EXPECT_EQ(games_file_open, 1);
}

TEST_F(LoopTest, RecordBreaksTheMoveListAfterEveryTenthHalfMove) {
    play("force\ne2e4\ne7e5\ng1f3\nb8c6\nf1c4\ng8f6\nd2d3\nf8c5\nc2c3\nd7d6\nb1d2\n");
    close_game_record();
    std::string record = read_file("games.txt");
    EXPECT_NE(record.find("[Event \"x\"]\n e2e4  e7e5  g1f3  b8c6  f1c4  g8f6  d2d3  f8c5  c2c3  d7d6 \n b1d2 "),
              std::string::npos)
        << record;
}

TEST_F(LoopTest, BadInputNeverMovesAndNeverCrashes) {
    const std::string lines[] = {
        "a",        "a2",       "e2e",       "i2i4",     "e9e4",       "a0a1",      "e2z4",
        "\x01\x02\xff\xfe", std::string("a2\0a4", 5), "0000",   "e2e5",   "time",     "otim",
        "level",    "level x y z", "st",     "sd",       "rating",     "result",   "   ",
        "\t",       "\r",       "setboard 8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8 w",
        "setboard kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        reset_engine_state();
        set_record_folder(folder.c_str());
        play("xboard\nforce\n" + line + "\n");
        if (line.rfind("setboard", 0) != 0) expect_start_position();
        EXPECT_EQ(position.current_ply, 0);
        EXPECT_EQ(game.engine_side, -position.side_to_move);
        close_game_record();
    }
}

// A line longer than the buffer is cut; the rest is read and dropped, never
// served as a command of its own (here it would end the process).
TEST_F(LoopTest, OverlongLineIsCutAndItsRestDropped) {
    std::string long_line(LINE_LIMIT - 1, 'x');
    std::string output = play("xboard\n" + long_line + "quit\nforce\ne2e4" + std::string(400, 'y') + "exit\n");
    EXPECT_EQ(output, "> \nfeature done=0\n\n\n");
    EXPECT_EQ(board[55], PAWN);  // e2e4 with a long tail is still e2e4
}

TEST_F(LoopTest, RecordFilesThatCannotBeCreatedAreReportedOnceAndPlayGoesOn) {
    set_record_folder((folder / "missing" / "deeper").c_str());
    std::string output = start_game();
    output += run_loop("force\nsg\ne2e4\nsg\n");
    EXPECT_EQ(count_of(output, "\ncannot create games.txt - no game record this run\n"), 1);
    EXPECT_EQ(count_of(output, "\ncannot create gameinfo.trc - no protocol trace this run\n"), 1);
    EXPECT_EQ(board[55], PAWN) << output;
    EXPECT_EQ(games_file_open, 0);
}

TEST_F(LoopTest, ExitAndQuitEndTheProcessWithStatusZero) {
    for (const char* word : {"exit\n", "quit\n"}) {
        start_game();
        EXPECT_EXIT(run_loop(std::string("force\ne2e4\n") + word + "e7e5\n"), ::testing::ExitedWithCode(0), "");
    }
}

// Time charge: the time since the move began goes to the given side; a
// difference that can only come from a wrapped clock is charged as 30 s and
// marked in the record and the happens line.
TEST_F(LoopTest, TimeChargeKeepsEachSidesTimeAndCatchesAWrappedClock) {
    start_game();
    game.move_start = read_clock() - 250;  // 2.5 s ago
    charge_time(WHITE);
    EXPECT_NEAR(game.white_time_used, 2.5, 0.2);
    EXPECT_EQ(game.black_time_used, 0);
    const double wrapped[] = {400000, -500};  // over an hour, and a clock going back
    for (double offset : wrapped) {
        game.black_time_used = 0;
        game.move_start = read_clock() - offset;
        charge_time(BLACK);
        EXPECT_EQ(game.black_time_used, 30) << offset;
    }
    EXPECT_EQ(happens[HAPPENS_CLOCK_RANGE], '3');
    close_game_record();
    EXPECT_EQ(count_of(read_file("games.txt"), " {midnight-30!?} "), 2);
}

// The first game is set up before the configured piece values are taken; its
// material sums follow them before any move is made, so the game position
// stays consistent through its first moves.
TEST_F(LoopTest, FirstGameMaterialFollowsTheConfiguredPieceValues) {
    settings.knight_piece_value = 250;
    settings.queen_piece_value = 900;
    play("force\ng1f3\n");
    EXPECT_EQ(position_inconsistency(0, position.side_to_move), nullptr);
    EXPECT_EQ(position.white_material[0], KING_VALUE + 8 * piece_value[PAWN] + 2 * 250 + 2 * piece_value[BISHOP] +
                                     2 * piece_value[ROOK] + 900);
}
