// The engine's one output layer.
//
// Everything the engine prints goes through out()/out_char(): standard output
// is unbuffered, so each call reaches the interface at once.  Tests divert the
// stream into a capture buffer to compare what the engine said, without ever
// touching the real terminal.
#pragma once

#include <cstdarg>
#include <string>

namespace korvane {

void out(const char* format, ...) __attribute__((format(printf, 1, 2)));
void out_v(const char* format, va_list args);
void out_char(char c);
void out_text(const char* text);
// Starts a new line unless the last character written ended one: every
// protocol command the engine sends stands on a line of its own, even after
// text that a line end of the next output was to close.
void out_line_start();

// A second protocol front end (UCI) speaks its own lines: while the output
// is muted, everything the engine prints through out() and its kin is
// dropped, and only protocol_out() reaches the interface (or the capture).
void set_output_muted(bool silent);
void protocol_out(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Error messages go to standard error (into the capture buffer while a test
// captures), so that they never mix with what an interface reads.
void out_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The shared text buffer of the output routines: square texts and other
// short formatted pieces are written here before they are printed.
constexpr int TEXT_BUFFER_SIZE = 80;
extern char text_buffer[TEXT_BUFFER_SIZE];

// Bell: printed when a table holds a piece code that cannot be there.
inline void out_bell() { out_char('\a'); }

// Capture for tests: while active, output is appended to a buffer instead of
// being written to standard output.
void output_capture_begin();
std::string output_capture_end();
bool output_capturing();

}  // namespace korvane
