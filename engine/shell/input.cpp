/*
 * Reads lines, characters and keys from standard input or, while feeding is set, from a text in
 * memory. Line and character reads take their bytes from next_byte, which picks the source; a key
 * at a terminal takes a raw read instead. input_feed and input_feed_stop switch the source.
 */
#include "engine/shell/input.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace korvane {

namespace {

bool feeding = false;
std::string feed_text;
size_t feed_pos = 0;

int next_byte() {
    if (feeding) {
        if (feed_pos >= feed_text.size()) return EOF;
        // The cast keeps byte 255 apart from EOF, which a signed char could turn it into.
        return static_cast<unsigned char>(feed_text[feed_pos++]);
    }
    return std::getchar();
}

int raw_terminal_key() {
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return std::getchar();
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char c = 0;
    ssize_t got = read(STDIN_FILENO, &c, 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return got == 1 ? c : EOF;
}

}  // namespace

bool read_line(char* line, int size) {
    int length = 0;
    int c = next_byte();
    // Only an end of input before the first byte returns false; a last line without a line end is
    // still delivered.
    if (c == EOF) {
        if (size > 0) line[0] = '\0';
        return false;
    }
    while (c != EOF && c != '\n') {
        if (c != '\r' && length < size - 1) line[length++] = static_cast<char>(c);
        c = next_byte();
    }
    if (size > 0) line[length] = '\0';
    return true;
}

int read_char() { return next_byte(); }

bool input_is_terminal() { return !feeding && isatty(STDIN_FILENO); }

int read_key() {
    if (feeding) return next_byte();
    if (isatty(STDIN_FILENO)) return raw_terminal_key();
    return std::getchar();
}

bool input_waiting() {
    if (feeding) return feed_pos < feed_text.size();
    pollfd watch{STDIN_FILENO, POLLIN, 0};
    // A hang-up counts as waiting, so the caller goes on to read the end of input.
    return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLIN | POLLHUP)) != 0;
}

void input_feed(const char* text) {
    feeding = true;
    feed_text = text;
    feed_pos = 0;
}

void input_feed_stop() {
    feeding = false;
    feed_text.clear();
    feed_pos = 0;
}

}  // namespace korvane
