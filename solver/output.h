// Output layer: every character marvelon prints goes through here.
//
// Output is unbuffered (each call reaches the terminal at once, so prompts
// show before the program waits for a key). Tests may send the output to a
// file of their own instead of stdout.
#pragma once

#include <cstdio>

namespace marvelon {

// Prints a printf-style format to the current output stream.
void out(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Prints a printf-style format to the error stream (stderr unless a test
// redirected it): messages about the command line.
void out_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Rings the console bell (the character 7).
void out_bell();

// Makes stdout unbuffered and the current output stream; called at start-up.
void output_to_stdout();

// Sends all further output to the given stream (tests, benchmarks).
void output_to(std::FILE* stream);

// Sends all further error messages to the given stream (tests).
void errors_to(std::FILE* stream);

}  // namespace marvelon
