// The engine's one input layer: lines and single keys from standard input.
//
// Tests feed a text instead of standard input with input_feed(); the command
// loop, the menus and the start-up code never touch stdin directly.
#pragma once

namespace korvane {

// Longest line the engine reads, terminator included; the rest of a longer
// line is read and dropped.
constexpr int LINE_LIMIT = 256;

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

// The input stop test of the root search: true when waiting input asks
// the running move computation to stop.
bool input_stop_requested();

// Test feed: from now on input comes from `text` (copied), until it is used
// up, which reads as the end of input.  input_feed_stop() returns to stdin.
void input_feed(const char* text);
void input_feed_stop();

}  // namespace korvane
