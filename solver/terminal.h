// The few calls marvelon needs from the operating system (POSIX).
#pragma once

namespace marvelon {

// Value returned by the byte readers when standard input has ended.
constexpr int END_OF_INPUT = -1;

// Reads the next byte of standard input as typed (line by line at a
// terminal); END_OF_INPUT when input has ended.
int read_input_byte();

// Reads one key without echo. At a terminal the key is taken at once,
// without waiting for Enter; when standard input is a file or a pipe this is
// simply the next byte.
int read_key_without_echo();

// Hundredths of a second of wall time since the program started.
long clock_hundredths();

// Where clock_hundredths reads the time: the wall clock (nullptr, the
// start-up choice) or a function of a test's.
using ClockSource = long (*)();
void use_clock(ClockSource source);

}  // namespace marvelon
