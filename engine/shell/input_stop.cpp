// The input stop test: which waiting lines end a move computation early.
#include <cstring>

#include "engine/config/session.h"
#include "engine/io/input.h"
#include "engine/shell/loop.h"
#include "engine/shell/shell.h"

namespace korvane {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Whether one complete line asks the search to stop.
bool line_stops_search(const char* line, int length) {
    int from = 0;
    while (from < length && is_blank(line[from])) ++from;
    if (from == length) return false;  // an empty line asks nothing
    if (session.analyze_mode) return true;
    int word_end = from;
    while (word_end < length && !is_blank(line[word_end])) ++word_end;
    return word_end - from == 4 && std::memcmp(line + from, "quit", 4) == 0;
}

}  // namespace

bool input_stop_requested() { return waiting_line_matches(line_stops_search); }

}  // namespace korvane
