// The real korvane through pipes under clocks an interface gives: scripted
// level, time and st lines down to a clock of under one second (xboard), and
// UCI go lines with millisecond clocks.  The engine promises never to run
// the clock it was told out (nor to take longer than `st` allows); these
// tests hold it to that promise.  They do not measure speed: each move has
// the whole clock as its bound, while the engine aims at a small part of it,
// so a busy machine does not make them fail.
#include <string>

#include "pipe_process.h"
#include "program_fixture.h"

namespace {

using ClockEndToEnd = ProgramTest;

// Allowance for the pipes and a busy machine on top of a per-move limit.
constexpr double LAG_ALLOWANCE_MS = 250;

struct XboardStep {
    const char* level;  // the level line(s) before the clock
    int clock;          // hundredths, as `time` gives it
};

}  // namespace

TEST_F(ClockEndToEnd, XboardMovesNeverRunTheToldClockOut) {
    PipeProcess engine(KORVANE_PATH, folder.string());
    ASSERT_TRUE(engine.started());
    engine.send("xboard");
    engine.send("protover 2");
    ASSERT_NE(engine.wait_for_line("feature done=1"), "");
    const XboardStep steps[] = {
        {"level 0 0:10 0.1", 1000},  // "10 seconds plus 0.1"
        {"level 0 0:10 0.1", 300},
        {"level 0 1 0.01", 90},      // under one second on the clock
        {"level 0 0:01 0", 60},
        {"level 40 0:45 0", 80},
        {"sd 40", 70},               // a depth the clock could never allow
        {"level 0 5 0\nsd 30", 50},
        {"level 0 0:02 0", 30},
    };
    for (const XboardStep& step : steps) {
        SCOPED_TRACE(std::string(step.level) + " / time " + std::to_string(step.clock));
        engine.send("new");
        engine.send(step.level);
        engine.send("time " + std::to_string(step.clock));
        engine.send("otim " + std::to_string(step.clock));
        const auto start = PipeProcess::Clock::now();
        engine.send("go");
        const std::string move = engine.wait_for_line("move ", 30);
        const double spent = milliseconds_since(start);
        ASSERT_NE(move, "") << engine.transcript.substr(engine.transcript.size() > 2000 ? engine.transcript.size() - 2000 : 0);
        EXPECT_LT(spent, step.clock * 10.0) << move;
    }
    engine.send("quit");
    EXPECT_EQ(engine.exit_status(), 0);
}

TEST_F(ClockEndToEnd, XboardSecondsPerMoveIsNeverExceeded) {
    PipeProcess engine(KORVANE_PATH, folder.string());
    ASSERT_TRUE(engine.started());
    engine.send("xboard");
    engine.send("protover 2");
    ASSERT_NE(engine.wait_for_line("feature done=1"), "");
    // A middlegame whose iterations take seconds.  The budget arithmetic
    // gives 3 x 14/10 seconds and stops at 90 percent of them, past the
    // three seconds: only the interface's limit ends the move in time.
    engine.send("new");
    engine.send("st 3");
    engine.send("time 30000");
    engine.send("setboard r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const auto start = PipeProcess::Clock::now();
    engine.send("go");
    ASSERT_NE(engine.wait_for_line("move ", 30), "");
    EXPECT_LT(milliseconds_since(start), 3000 + LAG_ALLOWANCE_MS);
    engine.send("quit");
    EXPECT_EQ(engine.exit_status(), 0);
}

TEST_F(ClockEndToEnd, UciMovesNeverRunTheClockOut) {
    PipeProcess engine(KORVANE_PATH, folder.string());
    ASSERT_TRUE(engine.started());
    engine.send("uci");
    ASSERT_NE(engine.wait_for_line("uciok"), "");
    struct Step {
        const char* go;
        double bound_ms;
    };
    const Step steps[] = {
        {"go wtime 1500 btime 1500 winc 30 binc 30", 1500},
        {"go wtime 800 btime 800", 800},
        {"go wtime 300 btime 9000 winc 10 binc 10", 300},
        {"go wtime 5000 btime 5000 movestogo 1", 5000},
        {"go wtime 120 btime 120 movestogo 3", 120 + LAG_ALLOWANCE_MS},
        {"go movetime 400", 400 + LAG_ALLOWANCE_MS},
        {"go depth 40 wtime 600 btime 600", 600},
        {"go mate 20 wtime 500 btime 500", 500},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.go);
        engine.send("position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6");
        engine.send("isready");
        ASSERT_NE(engine.wait_for_line("readyok"), "");
        const auto start = PipeProcess::Clock::now();
        engine.send(step.go);
        const std::string best = engine.wait_for_line("bestmove ", 30);
        const double spent = milliseconds_since(start);
        ASSERT_NE(best, "");
        EXPECT_NE(best, "bestmove 0000");
        EXPECT_LT(spent, step.bound_ms) << best;
    }
    engine.send("quit");
    EXPECT_EQ(engine.exit_status(), 0);
}
