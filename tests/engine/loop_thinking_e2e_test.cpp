// The real korvane thinking while an interface keeps talking to it through
// pipes: ordinary protocol traffic during a search never cuts it short and is
// served afterwards in order; quit stops a long search at once.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "program_fixture.h"

namespace {

using ThinkingEndToEnd = ProgramTest;

// korvane with its standard input and output on pipes.
class PipeSession {
public:
    explicit PipeSession(const std::string& folder) {
        int to_engine[2], from_engine[2];
        if (pipe(to_engine) != 0 || pipe(from_engine) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(to_engine[0], 0);
            dup2(from_engine[1], 1);
            dup2(from_engine[1], 2);
            close(to_engine[1]);
            close(from_engine[0]);
            if (chdir(folder.c_str()) != 0) _exit(3);
            execl(KORVANE_PATH, KORVANE_PATH, static_cast<char*>(nullptr));
            _exit(4);
        }
        close(to_engine[0]);
        close(from_engine[1]);
        input_ = to_engine[1];
        output_ = from_engine[0];
    }
    ~PipeSession() {
        if (input_ >= 0) close(input_);
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
    }
    bool started() const { return pid_ > 0 && input_ >= 0; }
    void send(const std::string& text) { (void)!write(input_, text.data(), text.size()); }

    // Reads until `part` appears after `from`, or `seconds` have passed.
    bool wait_for(const std::string& part, size_t from = 0, int seconds = 30) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (text.find(part, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (!read_some(100)) return text.find(part, from) != std::string::npos;
        }
        return true;
    }
    // Exit status, waiting at most `seconds`; -1 when the program still runs.
    int exit_status(int seconds) {
        for (int i = 0; i < seconds * 20; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (!read_some(50)) usleep(50000);
        }
        return -1;
    }

    std::string text;

private:
    // False at the end of the engine's output.
    bool read_some(int milliseconds) {
        pollfd watch{output_, POLLIN, 0};
        if (poll(&watch, 1, milliseconds) <= 0) return true;
        char buffer[4096];
        ssize_t got = read(output_, buffer, sizeof buffer);
        if (got <= 0) return false;
        text.append(buffer, static_cast<size_t>(got));
        return true;
    }

    int input_ = -1, output_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
};

// Seconds black used, from the last time line.
double black_seconds(const std::string& text) {
    size_t at = text.rfind("black:");
    return at == std::string::npos ? -1 : std::stod(text.substr(at + 6));
}

}  // namespace

TEST_F(ThinkingEndToEnd, ProtocolTrafficDuringASearchWaitsForTheMove) {
    PipeSession engine(folder.string());
    ASSERT_TRUE(engine.started());
    engine.send("xboard\nprotover 2\nnew\nst 2\npost\ne2e4\n");
    ASSERT_TRUE(engine.wait_for("feature done=1\n"));
    size_t thinking = engine.text.size();
    usleep(300000);
    engine.send("time 29000\notim 29000\nping 5\nhard\neasy\npost\n");
    ASSERT_TRUE(engine.wait_for("\nmove ", thinking)) << engine.text;
    ASSERT_TRUE(engine.wait_for("\npong 5", thinking)) << engine.text;
    size_t move = engine.text.find("\nmove ", thinking);
    EXPECT_LT(move, engine.text.find("\npong 5", thinking));
    // The traffic came 0.3 s into the search: a stop on it would have ended
    // the move at the next root test, well before 0.8 s.  The budget (2 s)
    // itself may end it from 0.9 s on, when a new iteration would begin
    // after more than 30 percent of budget + 1 second has gone.
    EXPECT_GE(black_seconds(engine.text.substr(0, engine.text.find("\npong 5", thinking))), 0.8) << engine.text;
    engine.send("quit\n");
    EXPECT_EQ(engine.exit_status(10), 0);
}

TEST_F(ThinkingEndToEnd, QuitStopsALongSearch) {
    PipeSession engine(folder.string());
    ASSERT_TRUE(engine.started());
    engine.send("xboard\nnew\nst 60\ne2e4\n");
    ASSERT_TRUE(engine.wait_for("\n1 "));  // thinking has begun
    usleep(500000);
    auto sent = std::chrono::steady_clock::now();
    engine.send("quit\n");
    EXPECT_EQ(engine.exit_status(20), 0) << engine.text;
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(15));
}
