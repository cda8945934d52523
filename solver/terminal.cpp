/*
 * Reads standard input byte by byte with plain read calls, so nothing stays in a buffer between
 * the two readers, and measures time from a steady clock unless another source has been set.
 */
#include "terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace marvelon {

namespace {

const auto program_start = std::chrono::steady_clock::now();
ClockSource clock_source = nullptr;

int read_one_byte_from_stdin() {
    unsigned char byte = 0;
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, &byte, 1);
        if (got == 1) return byte;
        // A signal interrupted the read, so it is tried again; any other error counts as end of
        // input.
        if (got < 0 && errno == EINTR) continue;
        return END_OF_INPUT;
    }
}

}  // namespace

int read_input_byte() { return read_one_byte_from_stdin(); }

int read_key_without_echo() {
    termios saved{};
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0)
        return read_one_byte_from_stdin();
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    const int key = read_one_byte_from_stdin();
    // The saved settings go back before the key is returned, on end of input too.
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return key;
}

void use_clock(ClockSource source) { clock_source = source; }

long clock_hundredths() {
    if (clock_source != nullptr) return clock_source();
    const auto elapsed = std::chrono::steady_clock::now() - program_start;
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 10);
}

}  // namespace marvelon
