// The real korvane as a UCI engine through pipes: the session an interface
// opens, isready answered and stop obeyed while an infinite search runs,
// quit and the end of input, and input no interface should send.
#include <string>

#include "pipe_process.h"
#include "program_fixture.h"

namespace {

using UciEndToEnd = ProgramTest;

bool is_protocol_line(const std::string& line) {
    for (const char* head : {"id ", "option ", "uciok", "readyok", "info ", "bestmove "})
        if (line.rfind(head, 0) == 0) return true;
    return false;
}

}  // namespace

TEST_F(UciEndToEnd, InterfaceSessionWithStopAndIsreadyDuringAnInfiniteSearch) {
    PipeProcess engine(KORVANE_PATH, folder.string());
    ASSERT_TRUE(engine.started());
    engine.send("uci");
    ASSERT_EQ(engine.wait_for_line("id name"), "id name Korvane 2.46 ZW");
    ASSERT_NE(engine.wait_for_line("uciok"), "");
    const size_t handshake_end = engine.transcript.size();
    engine.send("setoption name Move Overhead value 80");
    engine.send("ucinewgame");
    engine.send("position startpos moves e2e4 e7e5 g1f3");
    engine.send("go infinite");
    ASSERT_NE(engine.wait_for_line("info depth 3 "), "");
    // isready while the engine thinks: answered, and the search goes on.
    engine.send("isready");
    ASSERT_EQ(engine.wait_for_line("readyok"), "readyok");
    EXPECT_EQ(engine.transcript.find("bestmove"), std::string::npos);
    const auto stop = PipeProcess::Clock::now();
    engine.send("stop");
    const std::string best = engine.wait_for_line("bestmove ", 10);
    const double latency = milliseconds_since(stop);
    ASSERT_NE(best, "");
    RecordProperty("stop_latency_ms", static_cast<int>(latency));
    // After the handshake only protocol lines are printed.
    std::string rest = engine.transcript.substr(handshake_end);
    for (size_t at = 0, end; (end = rest.find('\n', at)) != std::string::npos; at = end + 1)
        EXPECT_TRUE(is_protocol_line(rest.substr(at, end - at))) << rest.substr(at, end - at);
    engine.send("quit");
    EXPECT_EQ(engine.exit_status(), 0);
}

// The interface gone in the middle of an analysis: the search ends with
// its move and the engine with the usual shutdown.
TEST_F(UciEndToEnd, EndOfInputEndsAnInfiniteSearch) {
    PipeProcess engine(KORVANE_PATH, folder.string());
    ASSERT_TRUE(engine.started());
    engine.send("uci");
    engine.send("position startpos");
    engine.send("go infinite");
    ASSERT_NE(engine.wait_for_line("info depth 2 "), "");
    engine.close_input();
    EXPECT_NE(engine.wait_for_line("bestmove ", 10), "");
    EXPECT_EQ(engine.exit_status(), 1);
}

// Lines no interface should send: bytes of any value, a line longer than
// any position command, words after the command.  The engine answers
// isready after each and goes on.
TEST_F(UciEndToEnd, DamagedLinesAreSurvived) {
    PipeProcess engine(KORVANE_PATH, folder.string());
    ASSERT_TRUE(engine.started());
    engine.send("uci");
    ASSERT_NE(engine.wait_for_line("uciok"), "");
    const std::string lines[] = {
        std::string("\x01\x02\xff\xfe go\x7f", 9),
        "position startpos moves " + std::string(70000, 'e'),
        "position fen " + std::string(3000, '/') + " w",
        "setoption name " + std::string(5000, 'x') + " value " + std::string(5000, '9'),
        "go depth 1 nodes",
        "go wtime -100 btime -100",
        "position startpos moves e2e4 e7e5 e1e2 e8e7 e2e3 e7e6 e3e4 e6e5",
    };
    for (const std::string& line : lines) {
        engine.send(line);
        engine.send("isready");
        ASSERT_EQ(engine.wait_for_line("readyok", 30), "readyok") << line.substr(0, 60);
    }
    engine.send("go depth 2");
    EXPECT_NE(engine.wait_for_line("bestmove ", 30), "");
    engine.send("quit");
    EXPECT_EQ(engine.exit_status(), 0);
}
