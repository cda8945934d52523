// The console input routines every menu uses.  They read the same standard
// input as the command loop, one answer per line: a key is the first
// character of a line, a number or a word the first one on its line (blank
// lines before it are passed over), and whatever else the line holds is
// dropped, so a stray word never becomes the answer to the next question.
#include <cctype>
#include <cstdint>
#include <cstring>

#include "engine/board/board.h"
#include "engine/console/console.h"
#include "engine/io/input.h"
#include "engine/io/output.h"
#include "engine/time/time_text.h"

namespace korvane {

namespace {

constexpr int END_OF_INPUT = -1;

int next_char() {
    int c = read_char();
    if (c == END_OF_INPUT) console_input_ended = 1;
    return c;
}

bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// First character that is no white space (line ends included), or the end.
int skip_blanks() {
    int c = next_char();
    while (c != END_OF_INPUT && is_blank(c)) c = next_char();
    return c;
}

// The character after an answer has been read: the rest of its line is
// dropped unless that character already ended the line.
void finish_line(int last) {
    if (last != '\n' && last != END_OF_INPUT) discard_rest_of_line();
}

// Digits of a number after its first character; saturates at the limits of
// a 32-bit setting instead of overflowing.  Leaves the character that ended
// the digits in `last`.
int64_t read_digits(int first, int& last) {
    int64_t value = 0;
    int c = first;
    while (c >= '0' && c <= '9') {
        if (value <= INT32_MAX) value = value * 10 + (c - '0');
        c = next_char();
    }
    last = c;
    return value;
}

// scanf-like reading of one decimal number: false when none stands there.
bool read_decimal(int32_t& result) {
    int c = skip_blanks();
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = next_char();
    }
    if (c < '0' || c > '9') {
        finish_line(c);
        return false;
    }
    int last = 0;
    int64_t value = read_digits(c, last);
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    result = static_cast<int32_t>(value);
    finish_line(last);
    return true;
}

// The first word of an answer line (at most `size` - 1 characters are
// kept), the rest of the line dropped.  False when the input has ended.
bool read_answer_word(char* word, int size) {
    int c = skip_blanks();
    int length = 0;
    while (c != END_OF_INPUT && !is_blank(c)) {
        if (length < size - 1) word[length++] = static_cast<char>(c);
        c = next_char();
    }
    word[length] = '\0';
    finish_line(c);
    return length > 0;
}

// A time answer read by `reader` from the first word of its line.
bool read_time_answer(bool (*reader)(const char*&, int64_t&), int64_t& ms) {
    char word[TIME_TEXT_SIZE];
    if (!read_answer_word(word, sizeof word)) return false;
    const char* text = word;
    return reader(text, ms);
}

}  // namespace

void discard_rest_of_line() {
    int c = next_char();
    while (c != '\n' && c != END_OF_INPUT) c = next_char();
}

int console_read_key() {
    int key = next_char();
    finish_line(key);
    return key;
}

bool console_read_number(int32_t& setting) { return read_decimal(setting); }

bool console_read_seconds(int64_t& ms) { return read_time_answer(read_seconds_text, ms); }

bool console_read_minutes(int64_t& ms) { return read_time_answer(read_minutes_text, ms); }

bool console_read_byte(int8_t& setting) {
    int32_t value = 0;
    if (!read_decimal(value)) return false;
    setting = static_cast<int8_t>(value & 0xff);
    return true;
}

bool console_read_low_byte(int32_t& setting) {
    int32_t value = 0;
    if (!read_decimal(value)) return false;
    setting = static_cast<int8_t>(value & 0xff);
    return true;
}

bool console_read_word() {
    int c = skip_blanks();
    if (c == END_OF_INPUT) return false;
    int length = 0;
    while (c != END_OF_INPUT && !is_blank(c)) {
        // A word longer than the text keeps its beginning; the rest is read
        // and dropped.
        if (length < POSITION_TEXT_SIZE - 1) position.position_text[length++] = static_cast<char>(c);
        c = next_char();
    }
    position.position_text[length] = '\0';
    finish_line(c);
    return true;
}

void press_any_key() {
    out("\n");
    out("\n Press any key to continue...\n");
    // Only a terminal can be asked for a single key press.  Keys that come
    // through a pipe or from a file are answers to the menus, not presses
    // of a key, so nothing is taken from them and nothing waits.
    if (!input_is_terminal()) return;
    if (read_key() == END_OF_INPUT) console_input_ended = 1;
}

}  // namespace korvane
