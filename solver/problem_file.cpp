/*
 * Reads a text of chess problems and hands them out one per call of next(). The text is cut into
 * tokens at blanks and brace comments, with one token of lookahead, so a reader of a list can stop
 * at a word that is not its own and leave it for the next reader. Each keyword has a method that
 * fills part of the FileProblem. A method that fails stores a reason in the problem and returns
 * false; the rest of that problem is then passed over, and it is still delivered with its reason,
 * so later problems can be read.
 */
#include "problem_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "position_text.h"
#include "text.h"

namespace marvelon {

namespace {

// Echoed texts and the words quoted in messages are cut to these lengths.
constexpr std::size_t NOTE_LIMIT = 500;
constexpr std::size_t WORD_LIMIT = 60;
// A keyword may be shortened to this many letters.
constexpr std::size_t SHORTEST_KEYWORD = 3;

bool is_blank(char character) { return std::isspace(static_cast<unsigned char>(character)) != 0; }

// The index of the word the token stands for (the word itself or its first
// three letters or more, in either case), -1 for none.
template <std::size_t N>
int word_index(const std::string& token, const char* const (&words)[N]) {
    // With the limits below, "stip" and "STIPULATION" both match "stipulation", while "st" is too
    // short and "stipulations" too long. The first match wins, so words of one table must differ
    // within their first three letters.
    const std::string lower = lower_case(token);
    for (std::size_t i = 0; i < N; ++i) {
        const std::string word = words[i];
        if (lower.size() >= std::min(SHORTEST_KEYWORD, word.size()) && lower.size() <= word.size() &&
            word.compare(0, lower.size(), lower) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// The values are indices into TOP_WORDS and must keep its order. TITLE to REMARK must also stay
// together: they are tested as a range, and their distance from TITLE is the index into
// TEXT_NAMES.
enum TopWord { BEGIN, END, NEXT, TITLE, AUTHOR, ORIGIN, AWARD, REMARK, PIECES, FORSYTH, STIPULATION, OPTION, TWIN };
constexpr const char* TOP_WORDS[] = {"beginproblem", "endproblem", "nextproblem", "title", "author",
                                     "origin", "award", "remark", "pieces", "forsyth",
                                     "stipulation", "option", "twin"};
constexpr const char* TEXT_NAMES[] = {"Title", "Author", "Origin", "Award", "Remark"};

// NEUTRAL_WORD is recognised only so that neutral men can be refused by name.
enum ColourWord { WHITE_WORD, BLACK_WORD, NEUTRAL_WORD };
constexpr const char* COLOUR_WORDS[] = {"white", "black", "neutral"};

enum OptionWord { MAX_SOLUTIONS, SET_PLAY, NO_BOARD };
constexpr const char* OPTION_WORDS[] = {"maxsolutions", "setplay", "noboard"};

// Some beginnings also fit a top keyword: "rem" is both remove and remark, and "stipulation" is in
// both tables. Which table is asked first decides the meaning.
enum TwinWord { MOVE_WORD, REMOVE_WORD, ADD_WORD, EXCHANGE_WORD, STIPULATION_WORD, CONTINUED_WORD };
constexpr const char* TWIN_WORDS[] = {"move", "remove", "add", "exchange", "stipulation", "continued"};

// The most solutions an option may ask for.
constexpr int MOST_MAX_SOLUTIONS = 1000000;

// ---- men ----

enum class MenToken { MEN, NO_MEN, BAD, UNSUPPORTED };

// The man code of a piece letter of the file (S the knight, N a nightrider),
// 0 for none.
int man_of_letter(char letter) {
    // Expects lower case, as read_men passes it. An n is a nightrider here, unlike in a Forsyth
    // field, where it is read as a knight.
    switch (letter) {
        case 'k': return KING;
        case 'q': return QUEEN;
        case 'r': return ROOK;
        case 'b': return BISHOP;
        case 's': return KNIGHT;
        case 'n': return NIGHTRIDER_MAN;
        case 'p': return PAWN;
        default: return 0;
    }
}

bool is_square_at(const std::string& text, std::size_t at) {
    return at + 1 < text.size() && text[at] >= 'a' && text[at] <= 'h' && text[at + 1] >= '1' && text[at + 1] <= '8';
}

// Reads a token of men: a piece letter (none for a pawn) and one or more
// squares, as Ke1 or Pa2b2c2. A token without a digit is no men at all.
MenToken read_men(const std::string& token, int side, std::vector<std::pair<int, int>>& men, std::string& why) {
    // Lower case throughout makes "KE1" and "ke1" the same. The piece letter is whatever stands
    // before the first square: in "bb2" the first square starts at the second b, so it is a bishop
    // on b2, while "b2" alone is a pawn there.
    const std::string lower = lower_case(token);
    if (lower.find_first_of("0123456789") == std::string::npos) return MenToken::NO_MEN;
    std::size_t first_square = 0;
    while (first_square < lower.size() && !is_square_at(lower, first_square)) ++first_square;
    const std::string letters = lower.substr(0, std::min(first_square, lower.size()));
    // Either no square was found, or the rest cannot be cut into pairs, as with "Ka1b".
    if (first_square >= lower.size() || (lower.size() - first_square) % 2 != 0) {
        why = "bad input: " + quoted(token) + " is no piece letter and squares";
        return MenToken::BAD;
    }
    int man = PAWN;
    if (!letters.empty()) {
        man = letters.size() == 1 ? man_of_letter(letters[0]) : 0;
        if (man == 0) {
            // The letters are quoted from the token, not from its lower-case copy, so the user
            // sees what was written.
            why = "not supported: piece " + quoted(token.substr(0, letters.size())) +
                  " (marvelon knows K Q R B S P and N for a nightrider)";
            return MenToken::UNSUPPORTED;
        }
    }
    for (std::size_t at = first_square; at < lower.size(); at += 2) {
        // Only the first pair is known to be a square so far. On a bad later pair, as in "Ka1x9",
        // the men read before it are already in the list, so a caller must not use the list unless
        // MEN is returned.
        if (!is_square_at(lower, at)) {
            why = "bad input: " + quoted(token) + " is no piece letter and squares";
            return MenToken::BAD;
        }
        men.emplace_back(square_named(lower.substr(at, 2)), man * side);
    }
    return MenToken::MEN;
}

// Pieces and Forsyth put their men on the same board and may both occur in one problem, so an
// occupied square is an error and is not overwritten.
bool place_man(FileProblem& problem, int square, int man, std::string& why) {
    if (problem.men[square] != EMPTY) {
        why = "bad input: two men on " + square_name(square);
        return false;
    }
    problem.men[square] = static_cast<std::int8_t>(man);
    return true;
}

}  // namespace

ProblemFileReader::ProblemFileReader(std::string text) : text_(std::move(text)) {}

// ---- tokens ----

void ProblemFileReader::skip_blanks_and_comments() {
    while (position_ < text_.size()) {
        const char character = text_[position_];
        // Line breaks are counted here and in the comment loop below, the places where the
        // position moves past one. The line numbers of tokens depend on it.
        if (character == '\n') ++line_;
        if (is_blank(character)) {
            ++position_;
            continue;
        }
        if (character != '{') return;
        const std::size_t start = ++position_;
        while (position_ < text_.size() && text_[position_] != '}') {
            if (text_[position_] == '\n') ++line_;
            ++position_;
        }
        // Comments are kept only while a problem is being read; between problems notes_ is null
        // and they are dropped.
        if (notes_ != nullptr) notes_->push_back("{" + printable(text_.substr(start, position_ - start), NOTE_LIMIT) + "}");
        // A comment without its closing brace runs to the end of the text, where there is no brace
        // to step over.
        if (position_ < text_.size()) ++position_;
    }
}

bool ProblemFileReader::next_token(Token& token) {
    // A peeked token was already taken from the text, so it must be handed out before reading goes
    // on, or the order would be lost.
    if (has_peeked_) {
        has_peeked_ = false;
        token = peeked_;
        return true;
    }
    skip_blanks_and_comments();
    if (position_ >= text_.size()) return false;
    const std::size_t start = position_;
    while (position_ < text_.size() && !is_blank(text_[position_]) && text_[position_] != '{') ++position_;
    token.text = text_.substr(start, position_ - start);
    token.line = line_;
    return true;
}

bool ProblemFileReader::peek_token(Token& token) {
    if (!has_peeked_) {
        // has_peeked_ is still false during this call, so next_token reads from the text even
        // though it writes into peeked_.
        if (!next_token(peeked_)) return false;
        has_peeked_ = true;
    }
    token = peeked_;
    return true;
}

// The value after a keyword; a keyword is no value and stays unread.
bool ProblemFileReader::next_value(Token& token) {
    if (!peek_token(token) || word_index(token.text, TOP_WORDS) >= 0) return false;
    return next_token(token);
}

// Starts right behind the last token taken from the text, even one that was only peeked. A brace
// in the line is ordinary text here. The line break stays unread, to be counted by
// skip_blanks_and_comments.
std::string ProblemFileReader::rest_of_line() {
    std::size_t end = position_;
    while (end < text_.size() && text_[end] != '\n') ++end;
    std::string rest = text_.substr(position_, end - position_);
    position_ = end;
    const std::size_t first = rest.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const std::size_t last = rest.find_last_not_of(" \t\r");
    return rest.substr(first, last - first + 1);
}

// ---- problems ----

bool ProblemFileReader::next(FileProblem& problem) {
    problem = FileProblem{};
    notes_ = nullptr;
    if (after_end_) skip_to_next_begin();
    for (;;) {
        // The copy brings the EDGE border along, so `men` is laid out like any other board and the
        // squares start EMPTY.
        std::memcpy(problem.men, empty_setup().board, sizeof problem.men);
        notes_ = &problem.notes;
        bool ended = false;
        read_problem(problem, ended);
        // notes_ points into the caller's problem and must not outlast this call.
        notes_ = nullptr;
        // A line of 0 means that nothing but comments and framing keywords was met. Such a stretch
        // gets no number, and the loop tries again until a problem or the end of the text comes.
        if (problem.line != 0) {
            problem.number = ++problems_read_;
            // An earlier refusal is kept, since a problem given up halfway may simply not have
            // reached its Stipulation.
            if (problem.refusal.empty() && !problem.has_stipulation) problem.refusal = "bad input: no Stipulation";
            return true;
        }
        if (ended) return false;
        if (after_end_) skip_to_next_begin();
    }
}

// Reads keywords until the problem ends; `problem.line` is set once the
// problem has content (anything but comments and the keywords around it).
// `ended` tells that the text has ended.
void ProblemFileReader::read_problem(FileProblem& problem, bool& ended) {
    Token token;
    int begin_line = 0;
    while (next_token(token)) {
        const int word = word_index(token.text, TOP_WORDS);
        if (word == END) {
            after_end_ = true;
            return;
        }
        if (word == BEGIN || word == NEXT) {
            // Before any content these keywords only open the problem. The line of a BeginProblem
            // is remembered, so that the problem is reported there and not at its first keyword.
            if (problem.line == 0) {
                if (word == BEGIN) begin_line = token.line;
                continue;
            }
            // A BeginProblem after content starts the next problem although no EndProblem came. It
            // is put back so that the next read sees it and notes its line; a NextProblem is
            // simply used up.
            if (word == BEGIN) {
                has_peeked_ = true;
                peeked_ = token;
            }
            return;
        }
        if (problem.line == 0) problem.line = begin_line != 0 ? begin_line : token.line;
        bool read = true;
        // A token that is no keyword has the index -1 and falls to the default, which refuses the
        // problem.
        switch (word) {
            case TITLE: case AUTHOR: case ORIGIN: case AWARD: case REMARK:
                problem.notes.push_back(std::string(TEXT_NAMES[word - TITLE]) + ": " +
                                        printable(rest_of_line(), NOTE_LIMIT));
                break;
            case PIECES: read = read_pieces(problem); break;
            case FORSYTH: read = read_forsyth(problem); break;
            case STIPULATION: read = read_stipulation_keyword(problem); break;
            case OPTION: read = read_options(problem); break;
            case TWIN: read = read_twins(problem); break;
            default:
                read = refuse(problem, "not supported: " + printable(token.text, WORD_LIMIT) + " " +
                                           printable(rest_of_line(), WORD_LIMIT));
        }
        // The line is already set at this point, so next() still delivers the refused problem,
        // numbered like the others.
        if (!read) {
            skip_to_end_of_problem(ended);
            return;
        }
    }
    ended = true;
}

// The first reason stays, as later ones could be mere consequences. The result is false in either
// case, which lets callers write "return refuse(...)". Trailing blanks come from messages that end
// in an empty rest of line.
bool ProblemFileReader::refuse(FileProblem& problem, const std::string& reason) {
    if (problem.refusal.empty()) {
        problem.refusal = reason;
        while (!problem.refusal.empty() && problem.refusal.back() == ' ') problem.refusal.pop_back();
    }
    return false;
}

// Passes over the rest of a refused problem.
void ProblemFileReader::skip_to_end_of_problem(bool& ended) {
    Token token;
    while (next_token(token)) {
        const int word = word_index(token.text, TOP_WORDS);
        // The text after a title or remark must be passed over whole, or a word in it, such as End
        // in "Title The End", would be taken for a keyword.
        if (word >= TITLE && word <= REMARK) rest_of_line();
        if (word == NEXT) return;
        if (word == END) {
            after_end_ = true;
            return;
        }
        if (word == BEGIN) {
            has_peeked_ = true;
            peeked_ = token;
            return;
        }
    }
    ended = true;
}

// After EndProblem only a new BeginProblem starts another problem.
void ProblemFileReader::skip_to_next_begin() {
    Token token;
    while (next_token(token)) {
        const int word = word_index(token.text, TOP_WORDS);
        if (word >= TITLE && word <= REMARK) rest_of_line();
        if (word == BEGIN) break;
    }
    // Cleared even when the text ran out, in which case read_problem finds no token and reports
    // the end.
    after_end_ = false;
}

// ---- keywords ----

bool ProblemFileReader::read_pieces(FileProblem& problem) {
    int side = 0;
    Token token;
    while (peek_token(token)) {
        std::vector<std::pair<int, int>> men;
        std::string why;
        // Before a colour has been given, WHITE merely fills the argument: the call then serves to
        // tell men from words, and men found that way are refused.
        const MenToken kind = read_men(token.text, side == 0 ? WHITE : side, men, why);
        if (kind == MenToken::BAD || kind == MenToken::UNSUPPORTED) return refuse(problem, why);
        if (kind == MenToken::MEN) {
            if (side == 0) return refuse(problem, "bad input: Pieces needs White or Black before the men");
            for (const auto& [square, man] : men)
                if (!place_man(problem, square, man, why)) return refuse(problem, why);
            next_token(token);
            continue;
        }
        const int colour = word_index(token.text, COLOUR_WORDS);
        if (colour == NEUTRAL_WORD) return refuse(problem, "not supported: neutral men");
        // A word that is neither men nor a colour ends the list and stays unread for read_problem.
        // That is in order once a colour has been seen.
        if (colour < 0) return side != 0 || refuse(problem, "bad input: Pieces without men");
        side = colour == WHITE_WORD ? WHITE : BLACK;
        next_token(token);
    }
    return true;
}

bool ProblemFileReader::read_forsyth(FileProblem& problem) {
    Token token;
    if (!next_value(token)) return refuse(problem, "bad input: Forsyth without a board");
    PositionSetup setup;
    std::string error;
    if (!read_board_field(token.text, BoardLetters::PROBLEM_FILE, setup, error))
        return refuse(problem, "bad input: Forsyth " + printable(error, NOTE_LIMIT));
    for (int square = A1; square <= H8; ++square) {
        // Only the men are taken over; the side to move and the castling rights in the setup are
        // dropped.
        if (!is_on_board(square) || setup.board[square] == EMPTY) continue;
        if (!place_man(problem, square, setup.board[square], error)) return refuse(problem, error);
    }
    return true;
}

bool ProblemFileReader::read_stipulation_keyword(FileProblem& problem) {
    Token token;
    if (!next_value(token)) return refuse(problem, "bad input: Stipulation without a stipulation");
    std::string error;
    if (!read_stipulation(token.text, problem.stipulation, error))
        return refuse(problem, "not supported: " + printable(error, NOTE_LIMIT));
    problem.has_stipulation = true;
    return true;
}

bool ProblemFileReader::read_options(FileProblem& problem) {
    Token token;
    bool any = false;
    while (peek_token(token)) {
        std::string word = token.text;
        while (!word.empty() && word.back() == ',') word.pop_back();
        if (word.empty()) {
            next_token(token);
            continue;
        }
        const int option = word_index(word, OPTION_WORDS);
        if (option < 0) {
            // A keyword ends the option list and is left unread, while an unknown word refuses the
            // problem.
            if (word_index(word, TOP_WORDS) < 0)
                return refuse(problem, "not supported: Option " + printable(word, WORD_LIMIT));
            return any || refuse(problem, "bad input: Option without an option");
        }
        next_token(token);
        any = true;
        if (option == SET_PLAY) problem.set_play = true;
        if (option == NO_BOARD) problem.no_board = true;
        if (option == MAX_SOLUTIONS) {
            Token count;
            // Seven characters are enough for 1000000 and keep the number within an int. For "25,"
            // atoi stops at the comma and gives 25; for a lone comma it gives 0, which the range
            // test refuses.
            const bool read = next_value(count) && !count.text.empty() && count.text.size() <= 7 &&
                              count.text.find_first_not_of("0123456789,") == std::string::npos;
            const int value = read ? std::atoi(count.text.c_str()) : 0;
            if (value < 1 || value > MOST_MAX_SOLUTIONS)
                return refuse(problem, "bad input: MaxSolutions needs a number from 1 to 1000000");
            problem.max_solutions = value;
        }
    }
    return any || refuse(problem, "bad input: Option without an option");
}

bool ProblemFileReader::read_square(FileProblem& problem, const char* what, int& square) {
    Token token;
    // A keyword in place of a square is not used up, because next_value leaves it unread. A token
    // that names no square gives 0.
    if (!next_value(token) || (square = square_named(token.text)) == 0)
        return refuse(problem, std::string("bad input: Twin ") + what + " needs squares such as e4");
    return true;
}

bool ProblemFileReader::read_added_men(FileProblem& problem, Twin& twin) {
    Token token;
    int colour = -1;
    if (!next_value(token) || ((colour = word_index(token.text, COLOUR_WORDS)) != WHITE_WORD && colour != BLACK_WORD))
        return refuse(problem, "bad input: Twin Add needs White or Black, then the men");
    twin.text += " " + printable(token.text, WORD_LIMIT);
    bool any = false;
    while (peek_token(token)) {
        std::vector<std::pair<int, int>> men;
        std::string why;
        const MenToken kind = read_men(token.text, colour == WHITE_WORD ? WHITE : BLACK, men, why);
        // A token without a digit ends the men and stays unread, so read_twins can take it as the
        // next change or keyword.
        if (kind == MenToken::NO_MEN) break;
        if (kind != MenToken::MEN) return refuse(problem, why);
        next_token(token);
        twin.text += " " + printable(token.text, WORD_LIMIT);
        // Each man becomes a change of its own: "Pa2b2" after White adds two, one white pawn to a2
        // and one to b2.
        for (const auto& [square, man] : men) {
            TwinChange change;
            change.kind = TwinChange::Kind::ADD;
            change.to = square;
            change.man = man;
            twin.changes.push_back(change);
        }
        any = true;
    }
    return any || refuse(problem, "bad input: Twin Add needs White or Black, then the men");
}

bool ProblemFileReader::read_twin_change(FileProblem& problem, Twin& twin, int word) {
    TwinChange change;
    switch (word) {
        // Continued sets a flag and Add pushes its own changes, so both return before the shared
        // push at the end.
        case CONTINUED_WORD:
            twin.continued = true;
            return true;
        case ADD_WORD: return read_added_men(problem, twin);
        case MOVE_WORD:
        case EXCHANGE_WORD: {
            change.kind = word == MOVE_WORD ? TwinChange::Kind::MOVE : TwinChange::Kind::EXCHANGE;
            const char* name = word == MOVE_WORD ? "Move" : "Exchange";
            if (!read_square(problem, name, change.from) || !read_square(problem, name, change.to)) return false;
            twin.text += " " + square_name(change.from) + " " + square_name(change.to);
            break;
        }
        case REMOVE_WORD:
            change.kind = TwinChange::Kind::REMOVE;
            if (!read_square(problem, "Remove", change.from)) return false;
            twin.text += " " + square_name(change.from);
            break;
        // Of the twin words only Stipulation is left for this case. Its text is written anew from
        // the parsed value, not copied from the token.
        default: {
            change.kind = TwinChange::Kind::STIPULATION;
            Token token;
            std::string error;
            if (!next_value(token)) return refuse(problem, "bad input: Twin Stipulation without a stipulation");
            if (!read_stipulation(token.text, change.stipulation, error))
                return refuse(problem, "not supported: " + printable(error, NOTE_LIMIT));
            twin.text += " " + stipulation_text(change.stipulation);
        }
    }
    // Changes are recorded in the order given and not applied, so problem.men keeps the position
    // of the main problem.
    twin.changes.push_back(change);
    return true;
}

bool ProblemFileReader::read_twins(FileProblem& problem) {
    problem.twins.emplace_back();
    Token token;
    while (peek_token(token)) {
        // The twin words are tried before the keywords, so inside a Twin "Stipulation" changes the
        // twin and "rem" means remove.
        const int word = word_index(token.text, TWIN_WORDS);
        if (word < 0) {
            const int top = word_index(token.text, TOP_WORDS);
            if (top == TWIN) {
                // A Twin keyword after a twin with neither change nor Continued stops the loop,
                // and the test at the end refuses the empty twin.
                if (problem.twins.back().changes.empty() && !problem.twins.back().continued) break;
                next_token(token);
                problem.twins.emplace_back();
                continue;
            }
            if (top >= 0) break;
            return refuse(problem, "not supported: Twin " + printable(token.text, WORD_LIMIT) + " " +
                                       printable(rest_of_line(), WORD_LIMIT));
        }
        next_token(token);
        // Fetched anew in each round, because emplace_back may move the twins and leave an older
        // reference dangling.
        Twin& twin = problem.twins.back();
        if (!twin.text.empty()) twin.text += ",";
        // The text is built from the full word, even if the file shortened it: "mov a1 b2 rem c3"
        // becomes "Move a1 b2, Remove c3".
        twin.text += (twin.text.empty() ? "" : " ") + std::string(1, static_cast<char>(std::toupper(TWIN_WORDS[word][0]))) +
                     (TWIN_WORDS[word] + 1);
        if (!read_twin_change(problem, twin, word)) return false;
    }
    if (problem.twins.back().changes.empty()) return refuse(problem, "bad input: Twin without a change");
    return true;
}

}  // namespace marvelon
