// Position strings for the tests that compare a position with its colour
// twin.
#pragma once

#include <cctype>
#include <string>

// The same position seen from the other side: ranks in reverse order,
// colours exchanged, the other side to move ("rank8/.../rank1/side").
inline std::string mirrored(const std::string& position) {
    std::string ranks[8];
    size_t at = 0;
    for (std::string& rank : ranks) {
        const size_t slash = position.find('/', at);
        rank = position.substr(at, slash - at);
        at = slash + 1;
    }
    std::string out;
    for (int r = 7; r >= 0; --r) {
        for (char ch : ranks[r]) out += std::isupper(static_cast<unsigned char>(ch)) ? std::tolower(ch) : std::toupper(ch);
        out += '/';
    }
    return out + (position.substr(at) == "w" ? "b" : "w");
}
