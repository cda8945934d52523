// The real korvane behind two pipes, as an interface runs it: lines are
// written to its standard input while it thinks, and its standard output is
// read as it comes, with the time each answer took.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

class PipeProcess {
public:
    using Clock = std::chrono::steady_clock;

    // Starts `program` in `folder` (its korvane.ini and record files).
    PipeProcess(const char* program, const std::string& folder) {
        int to_child[2], from_child[2];
        if (pipe(to_child) != 0 || pipe(from_child) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(to_child[0], 0);
            dup2(from_child[1], 1);
            dup2(from_child[1], 2);
            close(to_child[1]);
            close(from_child[0]);
            if (chdir(folder.c_str()) != 0) _exit(3);
            execl(program, program, static_cast<char*>(nullptr));
            _exit(4);
        }
        close(to_child[0]);
        close(from_child[1]);
        input_ = to_child[1];
        output_ = from_child[0];
        signal(SIGPIPE, SIG_IGN);
    }
    ~PipeProcess() {
        close_input();
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
    }
    bool started() const { return pid_ > 0 && input_ >= 0; }

    void send(const std::string& line) {
        const std::string text = line + "\n";
        if (input_ >= 0) (void)!write(input_, text.data(), text.size());
    }
    void close_input() {
        if (input_ >= 0) close(input_);
        input_ = -1;
    }

    // Reads until a line starting with `head` has come (or `seconds` have
    // passed); returns that line ("" when it did not come).  Everything read
    // is kept in `transcript`.
    std::string wait_for_line(const std::string& head, double seconds = 30) {
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(seconds));
        for (;;) {
            size_t at;
            while ((at = pending_.find('\n')) != std::string::npos) {
                std::string line = pending_.substr(0, at);
                pending_.erase(0, at + 1);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.rfind(head, 0) == 0) return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || !read_some(static_cast<int>(left.count()))) return "";
        }
    }

    // Exit status once the program has ended (-1 when it did not within
    // `seconds`).
    int exit_status(double seconds = 10) {
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(seconds));
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            read_some(20);
        }
        return -1;
    }

    std::string transcript;

private:
    bool read_some(int milliseconds) {
        pollfd watch{output_, POLLIN, 0};
        if (poll(&watch, 1, milliseconds) <= 0) return true;
        char buffer[4096];
        const ssize_t got = read(output_, buffer, sizeof buffer);
        if (got <= 0) return false;
        pending_.append(buffer, static_cast<size_t>(got));
        transcript.append(buffer, static_cast<size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    bool reaped_ = false;
    std::string pending_;
};

// Milliseconds since `start`.
inline double milliseconds_since(PipeProcess::Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(PipeProcess::Clock::now() - start).count();
}
