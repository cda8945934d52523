// The real korvane through pipes and at a pseudo-terminal: an interface's
// protocol session, the record files it leaves, and the console's prompt and
// echo.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "program_fixture.h"

namespace {

using LoopEndToEnd = ProgramTest;

size_t position_of(const std::string& text, const std::string& part) {
    size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << "missing: " << part;
    return at;
}

// korvane started on the slave side of a pseudo-terminal, as at a console.
class TerminalSession {
public:
    explicit TerminalSession(const std::string& folder) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        const char* slave_name = ptsname(master_);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            int slave = open(slave_name, O_RDWR);
            dup2(slave, 0);
            dup2(slave, 1);
            dup2(slave, 2);
            if (chdir(folder.c_str()) != 0) _exit(3);
            execl(KORVANE_PATH, KORVANE_PATH, static_cast<char*>(nullptr));
            _exit(4);
        }
    }
    ~TerminalSession() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    bool started() const { return master_ >= 0 && pid_ > 0; }
    void type(const std::string& text) { (void)!write(master_, text.data(), text.size()); }

    // Reads the screen until `part` has appeared after `from` (or ten
    // seconds have passed); returns whether it did.
    bool wait_for(const std::string& part, size_t from = 0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (screen.find(part, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd watch{master_, POLLIN, 0};
            if (poll(&watch, 1, 100) <= 0) continue;
            char buffer[512];
            ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0) return screen.find(part, from) != std::string::npos;
            screen.append(buffer, static_cast<size_t>(got));
        }
        return true;
    }
    // Exit status once the program has ended (-1 when it did not within ten
    // seconds).  The terminal is drained meanwhile.
    int exit_status() {
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            pollfd watch{master_, POLLIN, 0};
            if (poll(&watch, 1, 50) > 0) {
                char buffer[512];
                ssize_t got = read(master_, buffer, sizeof buffer);
                if (got > 0) screen.append(buffer, static_cast<size_t>(got));
                else usleep(50000);
            }
        }
        return -1;
    }

    std::string screen;

private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
};

}  // namespace

// A session as an xboard interface sends it, in force mode: every answer in
// order, the moves in both record files, and quit ends with status 0.
TEST_F(LoopEndToEnd, InterfaceSessionThroughPipes) {
    RunResult result = run(
        "xboard\nprotover 2\nnew\nlevel 40 5 0\npost\nforce\ntime 30000\notim 30000\n"
        "e2e4\ne7e5\nping 12\n"
        "setboard 4k3/8/8/8/8/8/8/4K2R w K - 0 1\nh1h8\n"
        "setboard 4k2R/8/8/8/8/8/8/4K3 w - - 0 1\nh8h1\n"
        "result 1-0 {White mates}\nping 13\nquit\nping 14\n");
    EXPECT_EQ(result.status, 0);
    const std::string& out = result.output;
    size_t done0 = position_of(out, "feature done=0\n");
    size_t name = position_of(out, "feature colors=0 myname=\"Korvane 2.46 ZW by Tolmerin\"\n");
    size_t done1 = position_of(out, "feature done=1\n");
    size_t pong12 = position_of(out, "\npong 12\n\n");
    size_t refused = position_of(out, "tellusererror Illegal position\n");
    size_t pong13 = position_of(out, "\npong 13");
    EXPECT_LT(done0, name);
    EXPECT_LT(name, done1);
    EXPECT_LT(done1, pong12);
    EXPECT_LT(pong12, refused);
    EXPECT_LT(refused, pong13);
    EXPECT_EQ(out.find("pong 14"), std::string::npos);   // nothing after quit
    EXPECT_EQ(out.find("> ", done0), std::string::npos);  // no prompt after xboard
    EXPECT_EQ(out.find("time: "), std::string::npos);     // the engine never moved in force mode

    std::string record = read_file("games.txt");
    EXPECT_NE(record.find("[Event \"x\"]\n e2e4  e7e5 \n"), std::string::npos) << record;
    EXPECT_NE(record.find("[Event \"x\"]\n h1h8 "), std::string::npos) << record;
    EXPECT_EQ(read_file("gameinfo.trc"),
              "\n Opponent move: e2e4\n\n Opponent move: e7e5\n\n Opponent move: h1h8\n");
}

TEST_F(LoopEndToEnd, EndOfInputShutsDownAfterTheLastGame) {
    RunResult result = run("force\ne2e4\n");
    EXPECT_EQ(result.status, 1);
    std::string record = read_file("games.txt");
    EXPECT_NE(record.find(" e2e4 \n\ntime: white:"), std::string::npos) << record;
    const std::string closing = "\n\n[Event \"x\"]\n";
    ASSERT_GT(record.size(), closing.size());
    EXPECT_EQ(record.substr(record.size() - closing.size()), closing);
}

// At a terminal: the prompt, the terminal's echo of what is typed, help
// opening the main menu and '!' leaving it, and quit ending the program with
// status 0.
TEST_F(LoopEndToEnd, ConsoleAtATerminalPromptsAndEchoes) {
    TerminalSession terminal(folder.string());
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.wait_for("> ")) << terminal.screen;
    terminal.type("force\n");
    ASSERT_TRUE(terminal.wait_for("force\r\n")) << terminal.screen;
    size_t typed = terminal.screen.size();
    terminal.type("e2e4\n");
    ASSERT_TRUE(terminal.wait_for("e2e4\r\n> ", typed)) << terminal.screen;
    typed = terminal.screen.size();
    terminal.type("e2e4\n");  // no longer legal
    ASSERT_TRUE(terminal.wait_for("e2e4\r\n\r\n\r\n> ", typed)) << terminal.screen;
    terminal.type("help\n");
    ASSERT_TRUE(terminal.wait_for("help\r\n", typed)) << terminal.screen;
    ASSERT_TRUE(terminal.wait_for(" 1  Quit", typed)) << terminal.screen;  // the main menu
    typed = terminal.screen.size();
    terminal.type("!\n");  // back to the command loop
    ASSERT_TRUE(terminal.wait_for("!\r\n", typed)) << terminal.screen;
    terminal.type("quit\n");
    EXPECT_EQ(terminal.exit_status(), 0) << terminal.screen;
}
