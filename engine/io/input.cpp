/*
 * Buffers bytes from standard input or a test feed and hands them out as lines, characters or
 * keys. fill_pending() adds bytes and next_byte() takes them out, while the waiting-line tests
 * fill and scan without consuming. Once the source has ended it stays ended until a feed is
 * started or stopped.
 */
#include "engine/io/input.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>


namespace korvane {

namespace {

// Bytes read from the source and not yet handed out: pending[start..end).
char pending[PENDING_ROOM];
int pending_start = 0;
int pending_end = 0;
bool source_ended = false;  // the source said end of input

// Test feed standing in for standard input.
bool feeding = false;
std::string feed_text;
size_t feed_pos = 0;

// Moves the unread bytes to the front so that the free space is one block at the end. Offsets into
// the buffer taken before a fill may be stale after it.
void make_room() {
    if (pending_start == 0) return;
    int waiting = pending_end - pending_start;
    std::memmove(pending, pending + pending_start, static_cast<size_t>(waiting));
    pending_start = 0;
    pending_end = waiting;
}

bool stdin_readable() {
    pollfd watch{STDIN_FILENO, POLLIN, 0};
    // The zero timeout keeps poll from blocking. POLLHUP counts as readable so that a closed pipe
    // gets read and its end noticed.
    return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLIN | POLLHUP)) != 0;
}

// Appends what the source has to the pending buffer.  Without `wait` only
// what is already there is taken; with it, the call blocks until something
// (or the end of input) arrives.  Returns the number of bytes added.
int fill_pending(bool wait) {
    if (source_ended) return 0;
    make_room();
    int room = PENDING_ROOM - pending_end;
    // A full buffer must return here: a read of zero bytes would give 0 and pass for the end of
    // input.
    if (room <= 0) return 0;
    if (feeding) {
        size_t left = feed_text.size() - feed_pos;
        size_t take = left < static_cast<size_t>(room) ? left : static_cast<size_t>(room);
        // Feeding "ab" adds 2 bytes on the first fill; the next fill adds 0 and marks the end.
        if (take == 0) source_ended = true;
        std::memcpy(pending + pending_end, feed_text.data() + feed_pos, take);
        feed_pos += take;
        pending_end += static_cast<int>(take);
        return static_cast<int>(take);
    }
    if (!wait && !stdin_readable()) return 0;
    ssize_t got;
    do {
        got = read(STDIN_FILENO, pending + pending_end, static_cast<size_t>(room));
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        source_ended = true;
        return 0;
    }
    pending_end += static_cast<int>(got);
    return static_cast<int>(got);
}

int next_byte() {
    if (pending_start == pending_end && fill_pending(true) == 0) return EOF;
    // The cast keeps byte 0xFF as 255, distinct from EOF.
    return static_cast<unsigned char>(pending[pending_start++]);
}

int raw_terminal_key() {
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return next_byte();
    termios raw = saved;
    // With ICANON off a key arrives without Enter; VMIN 1 and VTIME 0 make the read wait for one
    // byte.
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
    if (c == EOF) {
        if (size > 0) line[0] = '\0';
        return false;
    }
    // An empty line still returns true, as does a last line without a newline. Characters that do
    // not fit are consumed, so they cannot start the next line.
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
    // Buffered bytes go first, since the raw read bypasses the buffer and would overtake them.
    if (pending_start < pending_end || feeding) return next_byte();
    if (isatty(STDIN_FILENO)) return raw_terminal_key();
    return next_byte();
}

bool input_waiting() {
    if (pending_start < pending_end) return true;
    if (feeding) return feed_pos < feed_text.size();
    return stdin_readable();
}

bool input_line_ready() {
    while (fill_pending(false) > 0) {
    }
    if (std::memchr(pending + pending_start, '\n', static_cast<size_t>(pending_end - pending_start)) != nullptr)
        return true;
    // A line that fills the whole buffer is read on: read_line() takes it.
    return source_ended || pending_end - pending_start >= PENDING_ROOM;
}

bool waiting_line_matches(LineTest matches) {
    while (fill_pending(false) > 0) {
    }
    int line_start = pending_start;
    for (int i = pending_start; i < pending_end; ++i) {
        if (pending[i] != '\n') continue;
        if (matches(pending + line_start, i - line_start)) return true;
        // With "a\nbc\nd" waiting, "a" and "bc" are tested but "d" is not, as its end has not
        // come.
        line_start = i + 1;
    }
    return false;
}

void input_feed(const char* text) { input_feed_bytes(text, static_cast<int>(std::strlen(text))); }

void input_feed_bytes(const char* data, int length) {
    feeding = true;
    feed_text.assign(data, static_cast<size_t>(length < 0 ? 0 : length));
    feed_pos = 0;
    // Drops what the previous source left behind, so that it cannot mix with the feed.
    pending_start = pending_end = 0;
    source_ended = false;
}

void input_feed_stop() {
    feeding = false;
    feed_text.clear();
    feed_pos = 0;
    pending_start = pending_end = 0;
    source_ended = false;
}

}  // namespace korvane
