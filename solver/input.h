// Input layer: every character marvelon reads comes through here.
//
// The readers copy the behaviour of the C library's formatted input that the
// dialogue is built on: a number or a word leaves the character after it
// (normally the Enter) unread, so the next reader gets it. When input ends at
// any prompt the program ends cleanly with exit status 0.
#pragma once

#include <cstdint>

namespace marvelon {

// Reads one character as "%c" does.
int read_char();

// Reads a menu key: one character, upper-cased; unless it was the Enter
// itself, one more character (the Enter after the key) is read and dropped.
int read_menu_key();

// Reads a number as "%d" does and stores it as a signed byte. Leaves the
// character after the digits unread. When no number was typed the value
// stays as it was, the offending character stays unread, and false returns.
bool read_number(std::int8_t& value);

// Reads one word as "%s" does into buffer (capacity bytes including the
// terminating 0); the part of a longer word that does not fit is dropped.
void read_word(char* buffer, int capacity);

// Prints "Press RETURN to continue..." and waits for one key.
void press_return();

// Takes further input from the given text instead of stdin (tests).
void input_from_text(const char* text);

// Takes further input from stdin again and forgets any unread character.
void input_from_stdin();

}  // namespace marvelon
