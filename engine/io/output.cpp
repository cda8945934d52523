#include "engine/io/output.h"

#include <cstdio>

namespace korvane {

char text_buffer[TEXT_BUFFER_SIZE];

namespace {
bool capture_active = false;
std::string capture_buffer;
}  // namespace

void out_v(const char* format, va_list args) {
    if (!capture_active) {
        std::vfprintf(stdout, format, args);
        return;
    }
    char text[1024];
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    if (needed < 0) return;
    if (static_cast<size_t>(needed) < sizeof text) {
        capture_buffer.append(text, static_cast<size_t>(needed));
        return;
    }
    std::string large(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), format, args);
    capture_buffer.append(large.data(), static_cast<size_t>(needed));
}

void out(const char* format, ...) {
    va_list args;
    va_start(args, format);
    out_v(format, args);
    va_end(args);
}

void out_char(char c) {
    if (capture_active)
        capture_buffer.push_back(c);
    else
        std::fputc(c, stdout);
}

void out_text(const char* text) {
    if (capture_active)
        capture_buffer.append(text);
    else
        std::fputs(text, stdout);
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
}

std::string output_capture_end() {
    capture_active = false;
    std::string result;
    result.swap(capture_buffer);
    return result;
}

bool output_capturing() { return capture_active; }

}  // namespace korvane
