// Levels and time allocation: the protocol setters, the budget arithmetic of
// every clock kind, and the time-up tests.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/io/clock.h"
#include "engine/io/happens.h"
#include "engine/search/hash.h"
#include "engine/search/limits.h"
#include "engine/search/search.h"
#include "engine/time/levels.h"
#include "engine/time/timing.h"
#include "engine_fixture.h"

using namespace korvane;

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/w";
// Full material, five black men at home (b8, f8, g8 have left).
constexpr const char* FIVE_AT_HOME = "r1bqk2r/pppppppp/2n2n2/2b5/8/8/PPPPPPPP/RNBQKBNR/w";

struct BudgetCase {
    const char* name;
    const char* position;
    const char* level_line;
    const char* time_line;
    int32_t moves_left;
    int32_t before_opening;
    int32_t after_opening;
    int32_t budget;
};

class BudgetTest : public EngineTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(BudgetTest, FollowsTheClockArithmetic) {
    const BudgetCase& c = GetParam();
    load(c.position);
    level_command(c.level_line);
    time_command(c.time_line);
    prepare_budget();
    EXPECT_EQ(budget_trace.moves_left, c.moves_left);
    EXPECT_EQ(budget_trace.before_opening, c.before_opening);
    EXPECT_EQ(budget_trace.after_opening, c.after_opening);
    EXPECT_EQ(korvane::search.time_budget, c.budget);
    EXPECT_EQ(settings.brute_force_depth, 48);
    EXPECT_EQ(settings.check_search_depth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BudgetTest,
    ::testing::Values(
        // 40 moves in 5 minutes, first move: 300 / 42 = 7, halved at home, x 14/10.
        BudgetCase{"MovesInOpening", START, "level 40 5 0", "time 30000", 42, 7, 3, 4},
        // Sudden death with full material: 300 / 27 = 11, x 14/10.
        BudgetCase{"GameInMiddlegame", FIVE_AT_HOME, "level 0 5 0", "time 30000", 27, 11, 11, 15},
        // Increment clock nearly out of time: the last 40 s over 4 moves.
        BudgetCase{"FischerShortOfTime", FIVE_AT_HOME, "level 0 2 12", "time 4000", 4, 10, 10, 14},
        // "10 seconds plus 0.1": 10 s < 3 x 0.1 + 10, so the 10 s over 4 moves.
        BudgetCase{"SubMinuteBaseAndTenthIncrement", FIVE_AT_HOME, "level 0 0:10 0.1", "time 1000", 4, 2, 2, 2},
        // Half a second of increment: (60 + 0.5 x 24) / 24 = 3, x 14/10.
        BudgetCase{"FractionalIncrement", FIVE_AT_HOME, "level 0 1 0.5", "time 6000", 24, 3, 3, 4},
        // 40 moves in 45 seconds, with 30 s left: 30 / 42 = 0, raised to 1.
        BudgetCase{"MovesInSubMinuteBase", FIVE_AT_HOME, "level 40 0:45 0", "time 3000", 42, 0, 0, 1}),
    [](const ::testing::TestParamInfo<BudgetCase>& info) { return std::string(info.param.name); });

class LevelTest : public EngineTest {};

// BASE is minutes or minutes:seconds and INC seconds with a fraction, as
// interfaces and match runners send them; whole numbers read as ever, and a
// number that is missing keeps the one of the line before.
TEST_F(LevelTest, LevelLinesReadEveryKindOfClock) {
    struct LevelCase {
        const char* line;
        int32_t moves;
        int64_t moves_in, game_in, base, increment;
        int32_t own_clock;  // the base's whole minutes, until the next `time`
    };
    const LevelCase cases[] = {
        {"level 0 5 0", 0, 0, 300000, 0, 0, 5},
        {"level 40 5 0", 40, 300000, 0, 0, 0, 5},
        {"level 0 2 12", 0, 0, 0, 120000, 12000, 2},
        {"level 0 0:10 0.1", 0, 0, 0, 10000, 100, 0},
        {"level 0 1 0.5", 0, 0, 0, 60000, 500, 1},
        {"level 40 0:45 0", 40, 45000, 0, 0, 0, 0},
        {"level 0 2:30 0", 0, 0, 150000, 0, 0, 2},
        {"level 0 1:05.5 2.25", 0, 0, 0, 65500, 2250, 1},
        {"level 0 0:01.5 0.03", 0, 0, 0, 1500, 30, 0},
        {"level 0 3", 0, 0, 0, 180000, 30, 3},  // the increment of the line before
        {"level", 0, 0, 0, 180000, 30, 3},      // nothing read: the same level again
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.line);
        level_command(c.line);
        EXPECT_EQ(levels.moves_in_moves, c.moves);
        EXPECT_EQ(levels.moves_in_ms, c.moves_in);
        EXPECT_EQ(levels.game_in_ms, c.game_in);
        EXPECT_EQ(levels.fischer_base_ms, c.base);
        EXPECT_EQ(levels.fischer_increment_ms, c.increment);
        EXPECT_EQ(levels.max_time, c.own_clock);
        EXPECT_EQ(happens[7], '7');
    }
}

TEST_F(LevelTest, SecondsPerMoveWithAdjustTimeAtHome) {
    load(START);
    settings.adjust_time = 50;
    st_command("st 10");
    EXPECT_EQ(happens[9], '9');
    prepare_budget();
    EXPECT_EQ(budget_trace.after_opening, 5);
    EXPECT_EQ(budget_trace.after_adjust, 2);
    EXPECT_EQ(korvane::search.time_budget, 2);
}

TEST_F(LevelTest, SearchDepthCommandSetsMateInOrNothing) {
    load(START);
    settings.brute_force_depth = 5;
    sd_command("sd 3");
    EXPECT_EQ(korvane::search.mate_in_moves, 0);
    EXPECT_EQ(levels.max_time, CLOCK_UNLIMITED);
    prepare_budget();
    EXPECT_EQ(korvane::search.time_budget, 0);
    EXPECT_EQ(settings.brute_force_depth, 5);  // fixed depth stays
    sd_command("sd 10");
    EXPECT_EQ(korvane::search.mate_in_moves, 4);
    prepare_budget();
    EXPECT_EQ(korvane::search.time_budget, 0);
}

TEST_F(LevelTest, MissingNumbersLeaveValuesAsTheyWere) {
    time_command("time 4321");
    time_command("time");
    EXPECT_EQ(levels.max_time, 4321);
    level_command("level 0 5 0");
    level_command("level");
    EXPECT_EQ(levels.game_in_ms, 300000);
    st_command("st");  // clears the level before the number fails
    EXPECT_EQ(levels.move_time_ms, 0);
    EXPECT_EQ(levels.game_in_ms, 0);
    EXPECT_EQ(korvane::search.time_budget, 0);
}

TEST_F(LevelTest, ClockBudgetEndsWithTheMoveSecondsPerMoveStays) {
    load(FIVE_AT_HOME);
    level_command("level 0 5 0");
    time_command("time 30000");
    prepare_budget();
    EXPECT_GT(korvane::search.time_budget, 0);
    end_of_move_level();
    EXPECT_EQ(korvane::search.time_budget, 0);
    st_command("st 3");
    prepare_budget();
    end_of_move_level();
    EXPECT_EQ(korvane::search.time_budget, 4);  // 3 x 14/10
}

TEST_F(LevelTest, OneSecondBudgetEndsAtIterationThreeOnALowClock) {
    load(FIVE_AT_HOME);
    st_command("st 1");
    prepare_budget();
    EXPECT_EQ(korvane::search.time_budget, 1);
    korvane::search.start_search_clock();
    EXPECT_FALSE(time_up_before_root_move(2, true));
    EXPECT_TRUE(time_up_before_root_move(3, true));  // own clock never set: below 200
    levels.max_time = 50000;
    EXPECT_FALSE(time_up_before_root_move(3, true));
}

TEST_F(LevelTest, PercentTestsFollowTheBudgetUsed) {
    load(FIVE_AT_HOME);
    st_command("st 10");
    prepare_budget();  // 14 seconds
    korvane::search.start_search_clock();
    EXPECT_FALSE(time_up_at_checkpoint(3));
    korvane::search.search_start = read_clock() - 14 * 100;  // the whole budget is gone
    EXPECT_TRUE(time_up_before_root_move(3, false));
    EXPECT_TRUE(time_up_at_checkpoint(3));
    EXPECT_FALSE(time_up_at_checkpoint(2));  // not before iteration 3
    korvane::search.search_start = read_clock() - 5 * 100;   // a third: a new iteration is not begun
    korvane::search.iteration_one_percent = 0;
    EXPECT_FALSE(time_up_before_root_move(3, false));
    EXPECT_TRUE(time_up_before_root_move(3, true));
}

TEST_F(LevelTest, InterfaceSecondsPerMoveIsAHardLimit) {
    load(START);
    st_command("st 2");
    prepare_budget();
    EXPECT_EQ(korvane::search.hard_time_limit, NO_HARD_LIMIT);  // at the console the arithmetic alone
    session.xboard_mode = 1;
    prepare_budget();
    EXPECT_GT(korvane::search.hard_time_limit, 100);
    EXPECT_LT(korvane::search.hard_time_limit, 200);
    korvane::search.start_search_clock();
    EXPECT_FALSE(hard_time_limit_reached());
    korvane::search.search_start = read_clock() - 200;
    EXPECT_TRUE(hard_time_limit_reached());
    EXPECT_TRUE(time_up_before_root_move(1, true));  // even in the first iterations
}

TEST_F(LevelTest, RunningClockCapsAMoveAtAShareOfTheTimeLeft) {
    load(FIVE_AT_HOME);
    session.xboard_mode = 1;
    level_command("level 0 2 12");
    time_command("time 4000");
    prepare_budget();
    EXPECT_EQ(korvane::search.time_budget, 14);  // the arithmetic is kept...
    EXPECT_LE(korvane::search.hard_time_limit, 4000 / 4);  // ...but the move stays well inside the clock
    time_command("time 300");
    prepare_budget();
    EXPECT_LE(korvane::search.hard_time_limit, 300 / 4);  // the increment comes only after the move
}

}  // namespace

// An interface or a user may send any number of seconds: the budget
// saturates instead of wrapping round to a negative or tiny value, and the
// hard limit stays a sensible large time.
TEST_F(LevelTest, HugeSecondsPerMoveSaturateTheBudget) {
    for (const char* command : {"st 2147483647", "st 300000000", "st 99999999"}) {
        SCOPED_TRACE(command);
        load(START);
        settings.adjust_time = 100;
        st_command(command);
        session.xboard_mode = 1;
        prepare_budget();
        EXPECT_EQ(korvane::search.time_budget, MAX_TIME_BUDGET);
        EXPECT_GT(korvane::search.hard_time_limit, 1e9);
        korvane::search.start_search_clock();
        EXPECT_FALSE(hard_time_limit_reached());
        EXPECT_EQ(korvane::search.budget_used_percent(), 0);
    }
}

namespace {

// Once an interface has told the engine its clock, no level lets a move run
// the clock out: the fixed depth, `sd`, the mate-in level, `st` and every
// clock level get a hard limit inside the time left less the move overhead.
struct CappedLevel {
    const char* name;
    void (*set)();
};

class ToldClockTest : public LevelTest, public ::testing::WithParamInterface<CappedLevel> {};

TEST_P(ToldClockTest, CapsTheMoveInsideTheClock) {
    load(FIVE_AT_HOME);
    session.xboard_mode = 1;
    GetParam().set();
    for (int32_t clock : {30000, 400, 80, 3}) {
        SCOPED_TRACE(clock);
        set_own_clock(clock);
        prepare_budget();
        ASSERT_NE(korvane::search.hard_time_limit, NO_HARD_LIMIT);
        EXPECT_GE(korvane::search.hard_time_limit, 0);
        EXPECT_LE(korvane::search.hard_time_limit, std::max(0.0, (clock - settings.move_overhead / 10.0) / 4));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ToldClockTest,
    ::testing::Values(CappedLevel{"FixedDepth", [] { clear_level(); }},
                      CappedLevel{"SearchDepth", [] { sd_command("sd 9"); }},
                      CappedLevel{"MateIn", [] { clear_level(); korvane::search.mate_in_moves = 3; }},
                      CappedLevel{"SecondsPerMove", [] { st_command("st 30"); }},
                      CappedLevel{"GameIn", [] { level_command("level 0 5 0"); }},
                      CappedLevel{"Increment", [] { level_command("level 0 0:10 0.1"); }},
                      CappedLevel{"MovesIn", [] { level_command("level 40 5 0"); }}),
    [](const ::testing::TestParamInfo<CappedLevel>& info) { return std::string(info.param.name); });

}  // namespace

TEST_F(LevelTest, ClockCapKeepsTheArithmeticWhereTheClockAllowsIt) {
    load(FIVE_AT_HOME);
    session.xboard_mode = 1;
    level_command("level 0 5 0");
    time_command("time 30000");
    prepare_budget();
    EXPECT_EQ(korvane::search.time_budget, 15);  // 300 / 27 x 14/10, as without the cap
    EXPECT_GT(korvane::search.hard_time_limit, 15 * 100);
    // Without a `time` line there is no clock to protect.
    levels.clock_told = 0;
    prepare_budget();
    EXPECT_EQ(korvane::search.hard_time_limit, NO_HARD_LIMIT);
}

TEST_F(LevelTest, ClockCapLeavesTheOverheadAndSharesTheMovesToTheControl) {
    load(FIVE_AT_HOME);
    session.xboard_mode = 1;
    settings.move_overhead = 100;
    level_command("level 40 5 0");
    time_command("time 1000");
    prepare_budget();
    EXPECT_DOUBLE_EQ(korvane::search.hard_time_limit, (1000 - 10) / 8.0);  // forty moves to go
    game.halfmoves_played = 78;                               // one move to go
    prepare_budget();
    EXPECT_DOUBLE_EQ(korvane::search.hard_time_limit, (1000 - 10) / 2.0);
    game.halfmoves_played = 74;  // three moves to go: a quarter
    prepare_budget();
    EXPECT_DOUBLE_EQ(korvane::search.hard_time_limit, (1000 - 10) / 4.0);
    settings.move_overhead = 10000;  // all of the clock is delay: move at once
    prepare_budget();
    EXPECT_EQ(korvane::search.hard_time_limit, 0);
}

TEST_F(LevelTest, NoCapAtTheConsoleOrInAnalysis) {
    load(FIVE_AT_HOME);
    clear_level();
    time_command("time 500");
    prepare_budget();
    EXPECT_EQ(korvane::search.hard_time_limit, NO_HARD_LIMIT);  // a person at the console
    session.xboard_mode = 1;
    session.analyze_mode = 1;
    prepare_budget();
    EXPECT_EQ(korvane::search.hard_time_limit, NO_HARD_LIMIT);  // the interface stops the analysis
}

TEST_F(LevelTest, SearchDepthCommandCapsTheDepthUntilNew) {
    sd_command("sd 5");
    EXPECT_EQ(korvane::search.search_depth_cap, 5);
    EXPECT_EQ(korvane::search.mate_in_moves, 1);
    level_command("level 0 5 0");  // a level does not lift it
    EXPECT_EQ(korvane::search.search_depth_cap, 5);
    sd_command("sd 0");
    EXPECT_EQ(korvane::search.search_depth_cap, 0);
}
