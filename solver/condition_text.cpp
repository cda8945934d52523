/*
 * Turns one NAME=VALUE text of the command line into fields of a ConditionSet. read_condition cuts
 * the text at the first equals sign, finds the name in a table and hands the value to that row's
 * reader. The readers check the whole value before they write to the set, so a refused text leaves
 * it as it was. Calls add up in the same set, whose default values tell whether a kind has been
 * given already.
 */
#include "condition_text.h"

#include <cctype>

#include "position_text.h"
#include "text.h"

namespace marvelon {

namespace {

// A piece letter without colour: K Q R B S (or N) P; 0 for none.
int piece_of_letter(const std::string& letter) {
    if (letter.size() != 1) return 0;
    switch (std::toupper(static_cast<unsigned char>(letter[0]))) {
        case 'K': return KING;
        case 'Q': return QUEEN;
        case 'R': return ROOK;
        case 'B': return BISHOP;
        case 'S': case 'N': return KNIGHT;
        case 'P': return PAWN;
        default: return 0;
    }
}

// A man with its colour, as wQ or bS; 0 for none.
int man_of(const std::string& text) {
    if (text.size() != 2) return 0;
    const int piece = piece_of_letter(text.substr(1));
    const char colour = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (colour == 'w') return piece;
    if (colour == 'b') return -piece;
    return 0;
}

// At most two digits, so the value lies in 0 to 99 and std::stoi cannot overflow: `07` gives 7,
// while `100`, `-1` and an empty text are refused.
bool read_allowance(const std::string& text, int& allowance) {
    if (text.empty() || text.size() > 2) return false;
    for (const char character : text)
        if (!std::isdigit(static_cast<unsigned char>(character))) return false;
    allowance = std::stoi(text);
    return true;
}

// Splits "SQUARE:REST"; false when there is no colon or no square before it.
bool split_square(const std::string& value, int& square, std::string& rest) {
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos) return false;
    square = square_named(value.substr(0, colon));
    rest = value.substr(colon + 1);
    return square != 0;
}

bool read_mate_by(const std::string& value, ConditionSet& conditions) {
    const int piece = piece_of_letter(value);
    if (piece == 0) return false;
    conditions.mate_by = piece;
    return true;
}

bool read_mate_captures(const std::string& value, ConditionSet& conditions) {
    const bool nothing = lower_case(value) == "nothing";
    // `nothing` is stored as EMPTY, the same 0 that piece_of_letter returns for a bad letter, so
    // the flag has to tell the two apart.
    const int piece = nothing ? EMPTY : piece_of_letter(value);
    if (piece == 0 && !nothing) return false;
    conditions.mate_captures = piece;
    return true;
}

bool read_square(const std::string& value, ConditionSet& conditions) {
    int square = 0;
    std::string content;
    if (!split_square(value, square, content)) return false;
    const bool empty = lower_case(content) == "empty";
    const int man = empty ? EMPTY : man_of(content);
    if (man == 0 && !empty) return false;
    conditions.square = square;
    conditions.square_content = man;
    return true;
}

bool read_free(const std::string& value, ConditionSet& conditions) {
    int square = 0;
    std::string count;
    int allowance = 0;
    if (!split_square(value, square, count) || !read_allowance(count, allowance)) return false;
    // free_count is the next unused slot; it stays below MOST_FREE_MEN because read_condition asks
    // `full` before it calls this reader.
    conditions.free_squares[conditions.free_count] = square;
    conditions.free_allowances[conditions.free_count] = allowance;
    ++conditions.free_count;
    return true;
}

// One row per kind of condition. The single-valued kinds compare with the default in ConditionSet,
// so their readers must not store ANY_PIECE or NO_SQUARE as a given value, or a second one would
// pass unnoticed.
struct ConditionKind {
    const char* name;
    const char* form;  // what the value looks like, for the message
    bool (*read)(const std::string& value, ConditionSet& conditions);
    bool (*full)(const ConditionSet& conditions);  // no more of the kind may be given
    const char* too_many;
};

constexpr ConditionKind CONDITION_KINDS[] = {
    {"mate-by", "a piece letter K Q R B S P", read_mate_by,
     [](const ConditionSet& c) { return c.mate_by != ANY_PIECE; }, "given twice"},
    {"mate-captures", "a piece letter K Q R B S P or nothing", read_mate_captures,
     [](const ConditionSet& c) { return c.mate_captures != ANY_PIECE; }, "given twice"},
    {"square", "SQUARE:CONTENT, as e4:wQ, e4:bS or e4:empty", read_square,
     [](const ConditionSet& c) { return c.square != NO_SQUARE; }, "given twice"},
    {"free", "SQUARE:N with N from 0 to 99, as e1:2", read_free,
     [](const ConditionSet& c) { return c.free_count == MOST_FREE_MEN; }, "given for more than two men"},
};

}  // namespace

bool read_condition(const std::string& text, ConditionSet& conditions, std::string& error) {
    const std::size_t equals = text.find('=');
    // Without an equals sign find gives npos, and substr then takes the whole text as the name, so
    // a bare `free` is reported as a bad condition and not as an unknown one.
    const std::string name = text.substr(0, equals);
    for (const ConditionKind& kind : CONDITION_KINDS) {
        if (name != kind.name) continue;
        if (kind.full(conditions)) {
            error = std::string("condition ") + kind.name + " " + kind.too_many;
            return false;
        }
        // The npos test has to come first: npos + 1 wraps to 0, and the reader would get the whole
        // text as its value.
        if (equals == std::string::npos || !kind.read(text.substr(equals + 1), conditions)) {
            error = "bad condition " + quoted(text) + ": " + kind.name + "=" + kind.form;
            return false;
        }
        return true;
    }
    error = "unknown condition " + quoted(text) + " (mate-by=, mate-captures=, square=, free=)";
    return false;
}

}  // namespace marvelon
