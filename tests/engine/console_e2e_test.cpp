// The real program at the console: `help` opens the main menu, a setting is
// changed, positions are set up and computed, the special options, a suite
// run with its trace file, '!' back to the prompt, the end of input inside a
// menu, and "Press any key" at a real terminal.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "program_fixture.h"

namespace {

// Runs the real program with prepared console input and checks its output, its exit status and the
// files it leaves behind. Most tests hand a complete input text to run(), which returns the output
// and status together; answers are taken strictly in order, so a prompt added to or removed from a
// menu shifts the meaning of all answers after it. In these runs status 1 goes with input that
// ends, and status 0 with the quit key. The last test drives the program through a pseudo-terminal
// instead, because waiting for a single key needs a real terminal.
class ConsoleEndToEnd : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        write_ini("*use_hashtables 1\n");
    }
};

// Level key 0, answer 4: fixed depth with these brute-force, selective and
// check-search depths.
std::string fixed_depth(int brute, int selective, int check) {
    return "0\n4\n" + std::to_string(brute) + "\n" + std::to_string(selective) + "\n" + std::to_string(check) + "\n";
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    // Moving on by one character counts overlapping matches too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The part of `text` after the last occurrence of `marker`.
std::string after_last(const std::string& text, const std::string& marker) {
    size_t at = text.rfind(marker);
    // A missing marker gives an empty string, so the caller's search in it fails as a normal
    // expectation instead of throwing.
    return at == std::string::npos ? std::string() : text.substr(at + marker.size());
}

}  // namespace

TEST_F(ConsoleEndToEnd, HelpChangesASettingComputesAMoveAndGoesBackToThePrompt) {
    RunResult result = run("help\nC\n12\n16\n3\n6\n" + fixed_depth(4, 4, 0) + "3\nm\nx\n2\n!\nping 7\n");
    // The input runs out at the prompt after the ping, and that ends the program with status 1.
    EXPECT_EQ(result.status, 1);
    const std::string& out = result.output;
    ASSERT_NE(out.find("\n 0  Level:  6 seconds pr. move\n 1  Quit\n"), std::string::npos);
    EXPECT_NE(out.find("\n C  Weights - mobility : 12     centre : 16"), std::string::npos);
    EXPECT_NE(out.find("\n 1  (x,x,x) Brute-force depth: 4  selektive depth: 4  check-search depth : 0"),
              std::string::npos);
    // Row M: 1.d7 mates in two; key 2 computes it and the verdict follows.
    EXPECT_NE(out.find("\nposition loaded.\n"), std::string::npos);
    // The checks that follow search from this position, so text printed earlier cannot satisfy
    // them.
    const size_t final_line = out.find("\n3 29997 ");
    ASSERT_NE(final_line, std::string::npos);
    EXPECT_NE(out.find(" d6-d7  mate in 2", final_line), std::string::npos);
    EXPECT_NE(out.find("\nRight move, KORVANE!\n", final_line), std::string::npos);
    // '!' hands the console back to the loop, which answers the next command.
    EXPECT_NE(after_last(out, "\n\n? ").find("pong 7"), std::string::npos);
}

TEST_F(ConsoleEndToEnd, TypedPositionAndSpecialOptions) {
    RunResult result = run("help\n3\nE\n8/8/8/4k3/8/8/8/4K2R/b\nE\ngarbage\nX\n4\n1\n7\n-5\nX\n!\n");
    EXPECT_EQ(result.status, 1);
    const std::string& out = result.output;
    EXPECT_NE(out.find("\n     black to move "), std::string::npos);
    // Two positions are typed but only the first is valid, so a second loaded message would mean
    // that the garbage was accepted.
    EXPECT_EQ(occurrences(out, "\nposition loaded.\n"), 1u);
    EXPECT_NE(out.find("The previous position is kept."), std::string::npos);
    EXPECT_NE(out.find("\n 1  Danish=German / English letters   B  SLTDK"), std::string::npos);
    EXPECT_NE(out.find("\n 7  Give draw a score of: -5"), std::string::npos);
}

TEST_F(ConsoleEndToEnd, SuiteRunScoresAndTraces) {
    // The move ending in '!' is the expected solution. The first two lines hold the same board
    // with different solutions, so one search result must be right for one and wrong for the
    // other.
    write_file("mine.epd",
          "# one solved, one failed, one without a solution\n"
          "k7/8/1K1P4/8/8/8/8/8/w d6-d7!\n"
          "k7/8/1K1P4/8/8/8/8/8/w Kb6-c6!\n"
          "3r2bk/5p1p/4p3/8/1PP5/1PK4r/1Q6/B3b3/w\n");
    RunResult result = run("help\n" + fixed_depth(3, 2, 0) + "5\nmine.epd\n0\n0\n1\n0\n0\n0\n!\n");
    EXPECT_EQ(result.status, 1);
    const std::string& out = result.output;
    EXPECT_NE(out.find("\n# one solved, one failed, one without a solution\n"), std::string::npos);
    EXPECT_NE(out.find("\nWrong, KORVANE...  The right move is -Kb6\n"), std::string::npos);
    // One mark per position in file order: '+' solved, '-' wrong, '?' without a solution. Dots
    // fill the rest of the 50 columns.
    EXPECT_NE(out.find("\n12345678901234567890123456789012345678901234567890\n+-?............................................"
                       "...\n"),
              std::string::npos);
    // The totals overlap: the wrong answer is counted again among the 2 unsolved, together with
    // the position that has no solution.
    EXPECT_NE(out.find("     1 positions solved\n 1 positions wrong solution  |  2 positions unsolved/without a solution\n"),
              std::string::npos);
    std::string trace = read_file("korvane.trc");
    // rfind() with position 0 can only match at the very start, so this checks that the trace
    // begins with the first position.
    EXPECT_EQ(trace.rfind("k7/8/1K1P4/8/8/8/8/8/w d6-d7!\n ", 0), 0u) << trace.substr(0, 200);
    EXPECT_NE(trace.find("Search to depth 1"), std::string::npos);
    EXPECT_NE(trace.find("best move so far: d6d7"), std::string::npos);
    EXPECT_NE(trace.find("calculation of move ended\n\n\n"), std::string::npos);
    EXPECT_NE(trace.find("\nCorrect solution!\n\n"), std::string::npos);
    EXPECT_NE(trace.find("\nIncorrect solution!\n\n"), std::string::npos);
    EXPECT_NE(trace.find("3r2bk/5p1p/4p3/8/1PP5/1PK4r/1Q6/B3b3/w\n "), std::string::npos);
    EXPECT_NE(trace.find(" sec.   End of Disc-trace\n"), std::string::npos);
}

TEST_F(ConsoleEndToEnd, EndOfInputInsideAMenuEndsTheProgramCleanly) {
    // Each input stops while a menu or a question inside it is still waiting for an answer.
    for (const char* input : {"help\nC\n12\n", "help\n3\nE\n", "help\n5\n", "help\n4\n"}) {
        RunResult result = run(input);
        EXPECT_EQ(result.status, 1) << input;
        EXPECT_LT(result.output.size(), 20000u) << input;  // no menu shown again and again
        EXPECT_NE(read_file("games.txt").find("[Event \"x\"]"), std::string::npos) << input;
    }
}

TEST_F(ConsoleEndToEnd, QuitKeyEndsWithStatusZero) {
    EXPECT_EQ(run("help\n1\n").status, 0);
    // The quit key must also work from the position menu, not only from the main one.
    EXPECT_EQ(run("help\n3\n1\n").status, 0);
}

// "Press any key" at a real terminal: one key, no Enter, ends the wait.
TEST_F(ConsoleEndToEnd, PressAnyKeyAtATerminal) {
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    // grantpt() and unlockpt() must both succeed before the child can open the other side.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    std::string slave_name = ptsname(master);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A new session detaches the child from the test's own terminal before it opens the slave
        // side.
        setsid();
        int slave = open(slave_name.c_str(), O_RDWR);
        // _exit() leaves without running the exit handlers and buffered output copied from the
        // test process. The codes 3 and 4 tell a failed setup from a failed start.
        if (slave < 0 || chdir(folder.c_str()) != 0) _exit(3);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        execl(KORVANE_PATH, KORVANE_PATH, static_cast<char*>(nullptr));
        _exit(4);
    }
    // Returns whatever has arrived when the marker appears, the time runs out or the terminal
    // closes, so callers must look for the marker themselves. Text that came in after the marker
    // in the same read is returned too and is not kept for the next call.
    auto read_until = [master](const std::string& marker, int timeout_ms) {
        std::string text;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (text.find(marker) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd watch{master, POLLIN, 0};
            // Waiting in steps of 50 ms lets the loop look at the deadline even when nothing
            // arrives.
            if (poll(&watch, 1, 50) <= 0) continue;
            char buffer[512];
            ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got <= 0) break;
            text.append(buffer, static_cast<size_t>(got));
        }
        return text;
    };
    std::string text = read_until("> ", 30000);
    ASSERT_NE(text.find("> "), std::string::npos) << text;
    ASSERT_EQ(::write(master, "help\nY\n", 7), 7);
    text = read_until("Press any key to continue...", 10000);
    ASSERT_NE(text.find("Press any key to continue..."), std::string::npos) << text;
    // The message appears before the program is necessarily waiting for the key, and a key sent
    // too early could still be echoed by the terminal.
    usleep(200000);
    ASSERT_EQ(::write(master, "z", 1), 1);  // one key, no Enter
    text = read_until("\r\n\r\n? ", 10000);  // the terminal turns each line end into CR LF
    EXPECT_NE(text.find(" 0  Level:"), std::string::npos) << "the menu did not come back after one key";
    EXPECT_EQ(text.find('z'), std::string::npos) << "the key was echoed";
    ASSERT_EQ(::write(master, "1\n", 2), 2);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 100 && ended == 0; ++i) {
        // The marker is not expected to appear; the call serves as a pause of up to 100 ms that
        // also drains output, so the child cannot block on a full terminal buffer while it is
        // ending.
        read_until("\x01", 100);
        ended = waitpid(child, &status, WNOHANG);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        // Collects the killed child so that no zombie is left. The status then shows a signal, and
        // the WIFEXITED check fails.
        waitpid(child, &status, 0);
    }
    close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
