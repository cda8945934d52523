// "Press any key" at a real terminal: under a pseudo-terminal one key
// without a line end must be enough, and the key must not be echoed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/console/console.h"
#include "engine/io/output.h"

namespace {

// Reads from the terminal's master side until `marker` has been seen or
// the time is up; returns everything read.
std::string read_until(int master, const std::string& marker, int timeout_ms) {
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (text.find(marker) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd watch{master, POLLIN, 0};
        if (poll(&watch, 1, 50) <= 0) continue;
        char buffer[256];
        ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

}  // namespace

TEST(ConsoleTerminal, PressAnyKeyTakesOneKeyWithoutEchoOrLineEnd) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const char* slave_name = ptsname(master);
    ASSERT_NE(slave_name, nullptr);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setsid();
        int slave = open(slave_name, O_RDWR);
        if (slave < 0) _exit(3);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        setvbuf(stdout, nullptr, _IONBF, 0);
        setvbuf(stdin, nullptr, _IONBF, 0);
        korvane::press_any_key();
        korvane::out("<done>");
        _exit(korvane::console_input_ended ? 4 : 0);
    }

    std::string before = read_until(master, "Press any key to continue...", 5000);
    ASSERT_NE(before.find("Press any key to continue..."), std::string::npos) << before;
    // Let the child reach its key read, then press one key, no Enter.
    usleep(200000);
    ASSERT_EQ(write(master, "q", 1), 1);
    std::string after = read_until(master, "<done>", 5000);

    int status = 0;
    pid_t ended = waitpid(child, &status, WNOHANG);
    for (int i = 0; i < 50 && ended == 0; ++i) {
        usleep(100000);
        ended = waitpid(child, &status, WNOHANG);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    close(master);
    EXPECT_NE(after.find("<done>"), std::string::npos) << "the key read waited for more than one key";
    EXPECT_EQ(after.find('q'), std::string::npos) << "the key was echoed: " << after;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
