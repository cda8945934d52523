/*
 * Turns stipulation text into a Stipulation and back, and derives from it the numbers a search
 * needs. Reading lower-cases the text, strips the prefixes from the front, takes the count from
 * what remains and then tests the length. The other functions are plain arithmetic on the fields,
 * with plies_of as the one measure of length.
 */
#include "stipulation.h"

#include <cctype>

#include "position.h"
#include "text.h"

namespace marvelon {

namespace {

constexpr const char* EXPECTED = "expected H#n, H#n.5, Ser-H#n, H=n, H=n.5 or Ser-H=n";

// Reads the move count "n" or "n.5" at the end of a stipulation.
bool read_move_count(const std::string& text, int& moves, bool& half_move) {
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    // Three digits at most keep std::stoi in range, so it cannot throw.
    if (digits == 0 || digits > 3) return false;
    moves = std::stoi(text.substr(0, digits));
    const std::string rest = text.substr(digits);
    half_move = rest == ".5";
    return rest.empty() || half_move;
}

}  // namespace

bool read_stipulation(const std::string& text, Stipulation& stipulation, std::string& error) {
    std::string rest = lower_case(text);
    // Filled apart from the caller's object, which therefore stays unchanged on every failure.
    Stipulation read;
    if (rest.rfind("ser-", 0) == 0) {
        read.series = true;
        rest = rest.substr(4);
    }
    if (rest.rfind("h#", 0) == 0) {
        read.goal = Goal::MATE;
    } else if (rest.rfind("h=", 0) == 0) {
        read.goal = Goal::STALEMATE;
    } else {
        error = "unknown stipulation " + quoted(text) + " (" + EXPECTED + ")";
        return false;
    }
    if (!read_move_count(rest.substr(2), read.moves, read.half_move) || (read.series && read.half_move)) {
        error = "bad move count in the stipulation " + quoted(text) + " (" + EXPECTED + ")";
        return false;
    }
    // H#0 gives 0 plies, while H#0.5 gives 1 and passes; Ser-H#0 also counts 1 ply, the mating
    // move, so its moves are tested apart.
    if (plies_of(read) < 1 || (read.series && read.moves < 1)) {
        error = "the stipulation " + quoted(text) + " has no move to play";
        return false;
    }
    if (plies_of(read) > MAX_DEPTH) {
        error = "the stipulation " + quoted(text) + " is too long: at most " + std::to_string(MAX_DEPTH) +
                " half-moves (H#16, Ser-H#" + std::to_string(MAX_DEPTH - 1) + ")";
        return false;
    }
    stipulation = read;
    return true;
}

std::string stipulation_text(const Stipulation& stipulation) {
    std::string text = stipulation.series ? "Ser-H" : "H";
    text += stipulation.goal == Goal::MATE ? "#" : "=";
    text += std::to_string(stipulation.moves);
    if (stipulation.half_move) text += ".5";
    return text;
}

int plies_of(const Stipulation& stipulation) {
    if (stipulation.series) return stipulation.moves + 1;
    return 2 * stipulation.moves + (stipulation.half_move ? 1 : 0);
}

int usual_first_side(const Stipulation& stipulation) { return stipulation.half_move ? WHITE : BLACK; }

PlayRules play_rules_of(const Stipulation& stipulation) {
    PlayRules rules;
    rules.goal = stipulation.goal;
    rules.series_moves = stipulation.series ? stipulation.moves : 0;
    return rules;
}

int mating_side_of(const Stipulation& stipulation, int first) {
    // Parity does not decide a series: Ser-H#4 has 5 plies, yet the last belongs to the side that
    // did not begin.
    if (stipulation.series) return -first;
    return plies_of(stipulation) % 2 != 0 ? first : -first;
}

bool set_play_of(const Stipulation& stipulation, Stipulation& set_play) {
    if (stipulation.series || plies_of(stipulation) < 2) return false;
    set_play = stipulation;
    // Either way one ply goes: H#1 (2 plies) becomes H#0.5 (1 ply), and the 3 plies of H#1.5
    // become the 2 of H#1.
    if (stipulation.half_move) {
        set_play.half_move = false;
    } else {
        set_play.moves = stipulation.moves - 1;
        set_play.half_move = true;
    }
    return true;
}

}  // namespace marvelon
