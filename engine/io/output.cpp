/*
 * Formats text and sends it to standard output or, during a capture, to a string. The printf-style
 * calls for normal output meet in emit_v, and emit then picks the destination and notes whether
 * the text ended a line, which out_line_start consults. Muting is tested before that point, so
 * protocol_out gets through by skipping the test.
 */
#include "engine/io/output.h"

#include <cstdio>
#include <cstring>

namespace korvane {

char text_buffer[TEXT_BUFFER_SIZE];

namespace {
bool capture_active = false;
std::string capture_buffer;
bool muted = false;
// The last character written ended a line (or nothing was written yet), on
// standard output and in the capture buffer.
bool stdout_at_line_start = true;
bool capture_at_line_start = true;

// Every text, from the engine and the protocol writer alike, leaves here.
void emit(const char* text, size_t length) {
    // With no last character to look at, an empty text must leave the line-start state as it was.
    if (length == 0) return;
    const bool line_ended = text[length - 1] == '\n';
    if (capture_active) {
        capture_at_line_start = line_ended;
        capture_buffer.append(text, length);
    } else {
        stdout_at_line_start = line_ended;
        std::fwrite(text, 1, length, stdout);
    }
}

void emit_v(const char* format, va_list args) {
    char text[1024];
    va_list copy;
    // Formatting uses up an argument list, and a long text is formatted twice, so the first pass
    // works on a copy.
    va_copy(copy, args);
    int needed = std::vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    if (needed < 0) return;
    // The count excludes the terminating zero: 1023 characters still fit, 1024 take the larger
    // buffer.
    if (static_cast<size_t>(needed) < sizeof text) {
        emit(text, static_cast<size_t>(needed));
        return;
    }
    std::string large(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), format, args);
    emit(large.data(), static_cast<size_t>(needed));
}
}  // namespace

void out_v(const char* format, va_list args) {
    if (!muted) emit_v(format, args);
}

void out(const char* format, ...) {
    va_list args;
    va_start(args, format);
    out_v(format, args);
    va_end(args);
}

void out_char(char c) {
    if (!muted) emit(&c, 1);
}

void out_text(const char* text) {
    if (!muted) emit(text, std::strlen(text));
}

void out_line_start() {
    if (!(capture_active ? capture_at_line_start : stdout_at_line_start)) out_char('\n');
}

void set_output_muted(bool silent) { muted = silent; }

void protocol_out(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit_v(format, args);
    va_end(args);
}

void out_error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (capture_active)
        out_v(format, args);
    else
        std::vfprintf(stderr, format, args);
    va_end(args);
}

void output_capture_begin() {
    capture_active = true;
    capture_buffer.clear();
    // The flag for standard output is left alone, so it still holds when the capture ends.
    capture_at_line_start = true;
}

std::string output_capture_end() {
    capture_active = false;
    std::string result;
    result.swap(capture_buffer);
    return result;
}

bool output_capturing() { return capture_active; }

}  // namespace korvane
