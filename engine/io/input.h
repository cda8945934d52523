// The engine's one input layer: lines and single keys from standard input.
//
// Everything read from standard input passes through one pending buffer, so
// that the search can look at the lines waiting there (the input stop test)
// without taking them away from the command loop, which reads them later in
// the order they came.
//
// Tests feed a text instead of standard input with input_feed(); the command
// loop, the menus and the start-up code never touch stdin directly.
#pragma once

namespace korvane {

// Longest line the engine reads, terminator included; the rest of a longer
// line is read and dropped.
constexpr int LINE_LIMIT = 256;

// Bytes the reader can hold ahead of the command loop.  Lines beyond that
// stay in the pipe until the loop has made room.
constexpr int PENDING_ROOM = 8192;

// Reads one line without its line end into `line` (at most size-1 characters,
// always terminated).  Returns false at the end of input.
bool read_line(char* line, int size);

// Reads the next character of line input (with echo at a terminal, like any
// line).  Returns -1 at the end of input.
int read_char();

// True when keys come from a terminal (not from a pipe, a file or a test
// feed): only then can a single key press be waited for.
bool input_is_terminal();

// Reads one key without echo (a raw terminal read at a console, the next byte
// otherwise).  Returns -1 at the end of input.
int read_key();

// True when input is waiting to be read (a line from the interface).
bool input_waiting();
// True when read_line() would not wait: a whole line is waiting, or the
// input has ended.  A line longer than the pending buffer counts only once
// its end has come.
bool input_line_ready();

// Whether a complete line waiting in the input (not yet read by the loop)
// satisfies `matches`, which is given the line without its line end.
// Nothing is taken away from the input: the lines are read later, in order.
// The search's input stop test (engine/shell/loop.h) is built on it.
using LineTest = bool (*)(const char* line, int length);
bool waiting_line_matches(LineTest matches);

// Test feed: from now on input comes from `text` (copied), until it is used
// up, which reads as the end of input.  input_feed_stop() returns to stdin.
// Both empty the pending buffer.
void input_feed(const char* text);
// The same for a text that may hold any byte, NUL included.
void input_feed_bytes(const char* data, int length);
void input_feed_stop();

}  // namespace korvane
