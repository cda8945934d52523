// Small helpers of the readers of what users write: the command line and
// problem files.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>

namespace marvelon {

// The text with its letters in lower case (keywords and words such as
// "nothing" are read in either case).
inline std::string lower_case(std::string text) {
    for (char& character : text) character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return text;
}

// The text as it may be printed: control bytes shown as '?', and cut after
// `limit` characters with "..." (whatever bytes a user or a file gave).
inline std::string printable(const std::string& text, std::size_t limit) {
    std::string shown;
    for (const char character : text) {
        if (shown.size() == limit) return shown + "...";
        const unsigned char byte = static_cast<unsigned char>(character);
        shown += byte < 0x20 || byte == 0x7f ? '?' : character;
    }
    return shown;
}

// The text in quotes, as messages name what they refuse.
inline std::string quoted(const std::string& text) {
    constexpr std::size_t QUOTE_LIMIT = 60;
    return "'" + printable(text, QUOTE_LIMIT) + "'";
}

}  // namespace marvelon
