#include "output.h"

#include <cstdarg>

namespace marvelon {

namespace {
// Where the output currently goes; stdout unless a test redirected it.
std::FILE* output_stream = stdout;
// Where the error messages go; stderr unless a test redirected them.
std::FILE* error_stream = stderr;
}  // namespace

void out(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(output_stream, format, arguments);
    va_end(arguments);
}

void out_error(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(error_stream, format, arguments);
    va_end(arguments);
}

void out_bell() { std::fputc('\a', output_stream); }

void output_to_stdout() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    output_stream = stdout;
}

void output_to(std::FILE* stream) { output_stream = stream; }

void errors_to(std::FILE* stream) { error_stream = stream; }

}  // namespace marvelon
