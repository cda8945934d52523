// Small helpers of the readers of what users write: the command line and
// problem files.
#pragma once

#include <cctype>
#include <string>

namespace marvelon {

// The text with its letters in lower case (keywords and words such as
// "nothing" are read in either case).
inline std::string lower_case(std::string text) {
    for (char& character : text) character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return text;
}

}  // namespace marvelon
