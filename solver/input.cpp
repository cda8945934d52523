#include "input.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "output.h"
#include "terminal.h"

namespace marvelon {

namespace {

constexpr int NOTHING_PUT_BACK = -2;

// One character read too far by a number or word reader, NOTHING_PUT_BACK
// when there is none.
int put_back_character = NOTHING_PUT_BACK;
// Input text given by a test, nullptr while reading stdin.
const char* input_text = nullptr;

// The process ends here and now, its output flushed, without running the
// destructors of static objects: when the input ends at a page break of the
// solutions, the search's threads are still walking with some of them.
[[noreturn]] void end_program_at_end_of_input() {
    std::fflush(nullptr);
    std::_Exit(0);
}

int next_byte(bool as_key) {
    if (put_back_character != NOTHING_PUT_BACK) {
        const int character = put_back_character;
        put_back_character = NOTHING_PUT_BACK;
        return character;
    }
    if (input_text != nullptr) {
        if (*input_text == '\0') return END_OF_INPUT;
        return static_cast<unsigned char>(*input_text++);
    }
    return as_key ? read_key_without_echo() : read_input_byte();
}

int next_byte_or_end(bool as_key) {
    const int character = next_byte(as_key);
    if (character == END_OF_INPUT) end_program_at_end_of_input();
    return character;
}

int next_non_blank() {
    int character = next_byte_or_end(false);
    while (std::isspace(character)) character = next_byte_or_end(false);
    return character;
}

void put_back(int character) { put_back_character = character; }

}  // namespace

int read_char() { return next_byte_or_end(false); }

int read_menu_key() {
    const int character = read_char();
    if (character != '\n') read_char();
    return std::toupper(character);
}

bool read_number(std::int8_t& value) {
    int character = next_non_blank();
    bool negative = false;
    if (character == '+' || character == '-') {
        negative = character == '-';
        character = next_byte(false);
    }
    if (!std::isdigit(character)) {
        if (character != END_OF_INPUT) put_back(character);
        return false;
    }
    // Unsigned arithmetic wraps instead of overflowing on absurd numbers;
    // only the low byte is kept anyway.
    unsigned int number = 0;
    while (std::isdigit(character)) {
        number = number * 10u + static_cast<unsigned int>(character - '0');
        character = next_byte(false);
    }
    if (character != END_OF_INPUT) put_back(character);
    if (negative) number = 0u - number;
    value = static_cast<std::int8_t>(number);
    return true;
}

void read_word(char* buffer, int capacity) {
    int character = next_non_blank();
    int length = 0;
    while (character != END_OF_INPUT && !std::isspace(character)) {
        if (length < capacity - 1) buffer[length++] = static_cast<char>(character);
        character = next_byte(false);
    }
    if (character != END_OF_INPUT) put_back(character);
    buffer[length] = '\0';
}

void press_return() {
    out("\n Press RETURN to continue...");
    next_byte_or_end(true);
}

void input_from_text(const char* text) {
    input_text = text;
    put_back_character = NOTHING_PUT_BACK;
}

void input_from_stdin() {
    input_text = nullptr;
    put_back_character = NOTHING_PUT_BACK;
}

}  // namespace marvelon
