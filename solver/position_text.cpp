/*
 * Turns written positions into a PositionSetup and puts the first thing found wrong into an error
 * text. The text is split into words, a side letter at the end of the board word is cut off, and
 * the board reader fills the squares and derives the castling rights from them. The remaining FEN
 * fields come after that, since castling and en passant are checked against the men on the board
 * and the side to move. A failed read can leave the setup half filled, so it has a meaning only
 * after a true return.
 */
#include "position_text.h"

#include <cctype>
#include <cstdio>
#include <sstream>
#include <vector>

#include "text.h"

namespace marvelon {

namespace {

// A character as it can be shown in a message, also when it is no letter.
std::string shown(char character) {
    // isprint takes only values of an unsigned char (or EOF), and a plain char may be negative. A
    // character that does not print is shown by its code, a tab as 0x09.
    const unsigned char byte = static_cast<unsigned char>(character);
    if (std::isprint(byte)) return std::string("'") + character + "'";
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", byte);
    return text;
}

// The piece a board letter stands for, 0 for none; `fixed_rook` for S / s
// in a FEN (a rook that may not castle).
int piece_of_letter(char letter, BoardLetters letters, bool& fixed_rook) {
    fixed_rook = false;
    // Upper case is White. A character without case counts as black here, which has no effect,
    // since the switch returns 0 for it.
    const int side = std::isupper(static_cast<unsigned char>(letter)) ? WHITE : BLACK;
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'K': return KING * side;
        case 'Q': return QUEEN * side;
        case 'R': return ROOK * side;
        case 'B': return BISHOP * side;
        case 'N': return KNIGHT * side;
        case 'P': return PAWN * side;
        case 'S':
            if (letters == BoardLetters::PROBLEM_FILE) return KNIGHT * side;
            fixed_rook = true;
            return ROOK * side;
        default: return 0;
    }
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) parts.push_back(part);
    // getline yields no empty part after a final separator, so "8/8/" would come out as two parts.
    // The extra one makes it three, which lets read_position_text notice a side letter left out
    // after the last '/'.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

bool read_rank(const std::string& text, int rank, BoardLetters letters, PositionSetup& setup, bool* fixed_rooks,
               std::string& error) {
    int squares = 0;
    for (const char character : text) {
        if (character >= '1' && character <= '8') {
            squares += character - '0';
        } else {
            bool fixed_rook = false;
            const int piece = piece_of_letter(character, letters, fixed_rook);
            if (piece == 0) {
                error = "unknown letter " + shown(character) + " in rank " + std::to_string(rank);
                return false;
            }
            // With 8 squares already filled, the next man would land on file 9, which is the EDGE
            // border. It is counted but not written, and the count of 9 then fails the rank below.
            if (squares < 8) {
                const int square = square_at(squares + 1, rank);
                setup.board[square] = static_cast<std::int8_t>(piece);
                fixed_rooks[square] = fixed_rook;
            }
            ++squares;
        }
        if (squares > 8) break;
    }
    // The count must come to exactly 8: "4P3" gives 4 + 1 + 3 = 8, "4P4" gives 9 and "ppp4" gives
    // 7, and the last two are refused.
    if (squares != 8) {
        error = "rank " + std::to_string(rank) +
                (squares > 8 ? " has more than 8 squares"
                             : " has " + std::to_string(squares) + (squares == 1 ? " square" : " squares") + ", not 8");
        return false;
    }
    return true;
}

struct CastlingRight {
    char letter;
    int king_home, rook_home, side;
};
// The order is that of WHITE_KINGSIDE .. BLACK_QUEENSIDE, because an index into this table is also
// used as the index into setup.castling.
constexpr CastlingRight CASTLING_RIGHTS[4] = {
    {'K', E1, H1, WHITE}, {'Q', E1, A1, WHITE}, {'k', E8, H8, BLACK}, {'q', E8, A8, BLACK}};

bool men_at_home(const PositionSetup& setup, const CastlingRight& right) {
    return setup.board[right.king_home] == KING * right.side && setup.board[right.rook_home] == ROOK * right.side;
}

bool read_castling_field(const std::string& field, PositionSetup& setup, std::string& error) {
    // read_board_field has granted every right its kings and rooks allow. A castling field
    // replaces that choice, so the rights start from none and "-" leaves it at that.
    for (std::int8_t& right : setup.castling) right = 0;
    if (field == "-") return true;
    for (const char character : field) {
        int index = 0;
        while (index < 4 && CASTLING_RIGHTS[index].letter != character) ++index;
        // The index is tested first, since 4 means no letter matched and lies outside the array. A
        // right already set means the letter came twice, as in "KK".
        if (index == 4 || setup.castling[index]) {
            error = "bad castling field " + quoted(field) + " (K, Q, k, q, each at most once, or -)";
            return false;
        }
        const CastlingRight& right = CASTLING_RIGHTS[index];
        if (!men_at_home(setup, right)) {
            error = std::string("castling right ") + character + " needs the " + (right.side == WHITE ? "white" : "black") +
                    " king on " + square_name(right.king_home) + " and a rook on " + square_name(right.rook_home);
            return false;
        }
        setup.castling[index] = 1;
    }
    return true;
}

// A pawn of the side not to move has just made a double step past the square.
bool read_en_passant_field(const std::string& field, PositionSetup& setup, std::string& error) {
    setup.en_passant_square = 0;
    if (field == "-") return true;
    const int square = square_named(field);
    const int side = setup.side;
    // With White to move and e6 (75) given, the black pawn must stand on e5 (65), having come from
    // e7 (85). With Black to move the signs turn round: e3 (45), e4 (55), e2 (35). The side must
    // therefore be read before this field.
    const int pawn_square = square - 10 * side;
    const int start_square = square + 10 * side;
    // The tests on 0 and on the rank come before the board is read, so the three indices are real
    // squares by the time they are used.
    if (square == 0 || rank_of(square) != (side == WHITE ? 6 : 3) || setup.board[square] != EMPTY ||
        setup.board[start_square] != EMPTY || setup.board[pawn_square] != -PAWN * side) {
        error = "bad en passant square " + quoted(field) + ": with " + side_name(side) +
                " to move it must lie behind a " + (side == WHITE ? "black" : "white") +
                " pawn that has just made its double step";
        // The squares in front of and behind the named one can be spelled out only when it lies on
        // the right rank.
        if (square != 0 && rank_of(square) == (side == WHITE ? 6 : 3))
            error += " (a pawn on " + square_name(pawn_square) + ", " + square_name(square) + " and " +
                     square_name(start_square) + " empty)";
        return false;
    }
    setup.en_passant_square = square;
    return true;
}

bool is_number(const std::string& text) {
    if (text.empty() || text.size() > 9) return false;
    for (const char character : text)
        if (!std::isdigit(static_cast<unsigned char>(character))) return false;
    return true;
}

bool read_side(const std::string& text, PositionSetup& setup) {
    if (text != "w" && text != "b") return false;
    setup.side = text == "b" ? BLACK : WHITE;
    return true;
}

// The fields of a FEN after its board: side, castling, en passant and the
// two move counters, all but the side optional.
bool read_fen_fields(const std::vector<std::string>& fields, PositionSetup& setup, std::string& error) {
    // Expects at least the board and the side in `fields`. The board was read with FEN letters,
    // where S is a rook, while a reader used to S for the knight would mean something else, so the
    // letter is refused here.
    if (fields[0].find_first_of("Ss") != std::string::npos) {
        error = "S in a FEN: write the knight N (marvelon's own string uses S for a rook that may not castle)";
        return false;
    }
    if (!read_side(fields[1], setup)) {
        error = "side to move " + quoted(fields[1]) + ": w or b expected";
        return false;
    }
    if (fields.size() > 2 && !read_castling_field(fields[2], setup, error)) return false;
    if (fields.size() > 3 && !read_en_passant_field(fields[3], setup, error)) return false;
    // The two counters are checked for being numbers, but their values are not kept, as
    // PositionSetup has no place for them.
    for (std::size_t i = 4; i < fields.size() && i < 6; ++i) {
        if (!is_number(fields[i])) {
            error = std::string(i == 4 ? "halfmove clock" : "move number") + " " + quoted(fields[i]) + " is no number";
            return false;
        }
    }
    if (fields.size() > 6) {
        error = "unexpected " + quoted(fields[6]) + " after the FEN";
        return false;
    }
    return true;
}

}  // namespace

const char* side_name(int side) { return side == WHITE ? "White" : "Black"; }

std::string square_name(int square) {
    if (!is_on_board(square)) return "??";
    return std::string(1, static_cast<char>('a' + file_of(square) - 1)) + static_cast<char>('0' + rank_of(square));
}

int square_named(const std::string& name) {
    // 0 can stand for "no square" because the lowest square on the board is 21. The file letter
    // may be upper case: "E4" gives file 5 and rank 4, which is 55.
    if (name.size() != 2) return 0;
    const int file = std::tolower(static_cast<unsigned char>(name[0])) - 'a' + 1;
    const int rank = name[1] - '0';
    if (file < 1 || file > 8 || rank < 1 || rank > 8) return 0;
    return square_at(file, rank);
}

bool read_board_field(const std::string& field, BoardLetters letters, PositionSetup& setup, std::string& error) {
    setup = empty_setup();
    const std::vector<std::string> ranks = split(field, '/');
    if (ranks.size() != 8) {
        error = "the board has " + std::to_string(ranks.size()) + (ranks.size() == 1 ? " rank" : " ranks") +
                ", not 8 (ranks are separated by '/')";
        return false;
    }
    bool fixed_rooks[BOARD_CELLS] = {};
    for (int i = 0; i < 8; ++i)
        if (!read_rank(ranks[i], 8 - i, letters, setup, fixed_rooks, error)) return false;
    // The rights follow from the men alone: a king on e1 with R on h1 gives the white kingside
    // right, the same king with S on h1 does not.
    for (int index = 0; index < 4; ++index) {
        const CastlingRight& right = CASTLING_RIGHTS[index];
        setup.castling[index] = men_at_home(setup, right) && !fixed_rooks[right.rook_home];
    }
    return true;
}

bool read_position_text(const std::string& text, PositionSetup& setup, bool& side_given, std::string& error) {
    const std::vector<std::string> fields = words_of(text);
    if (fields.empty()) {
        error = "no position given";
        return false;
    }
    std::string board = fields[0];
    side_given = false;
    // marvelon's own string: the side letter after the last '/'.
    const std::vector<std::string> parts = split(board, '/');
    std::string side_letter;
    // Nine parts mean eight ranks and a side. With another number of ranks a final w or b still
    // counts as the side, so the message is about the ranks. Requiring more than one part keeps a
    // lone "w" out, for which the resize below would wrap below zero.
    if (parts.size() == 9 || (parts.size() > 1 && (parts.back() == "w" || parts.back() == "b"))) {
        side_letter = parts.back();
        board.resize(board.size() - side_letter.size() - 1);
    }
    if (!read_board_field(board, BoardLetters::FEN, setup, error)) return false;
    // The second test catches nine parts whose last is empty, a string ending in '/', which must
    // be reported as lacking its side.
    if (!side_letter.empty() || parts.size() == 9) {
        if (!read_side(side_letter, setup)) {
            error = "side to move " + quoted(side_letter) + " after the eighth rank: w or b expected";
            return false;
        }
        side_given = true;
        if (fields.size() > 1) {
            error = "unexpected " + quoted(fields[1]) + " after the position";
            return false;
        }
        return true;
    }
    if (fields.size() == 1) return true;
    side_given = true;
    return read_fen_fields(fields, setup, error);
}

std::string setup_fault(const PositionSetup& setup) {
    int kings[2] = {0, 0};
    // The range from A1 to H8 also runs over border cells, which are skipped. Pawns are judged
    // during the scan and kings after it, so a misplaced pawn is reported before a missing king.
    for (int square = A1; square <= H8; ++square) {
        if (!is_on_board(square)) continue;
        const int content = setup.board[square];
        if (content == KING) ++kings[0];
        if (content == -KING) ++kings[1];
        if ((content == PAWN || content == -PAWN) && (rank_of(square) == 1 || rank_of(square) == 8))
            return std::string("a ") + (content > 0 ? "white" : "black") + " pawn on " + square_name(square) +
                   " (pawns never stand on the first or last rank)";
    }
    for (int colour = 0; colour < 2; ++colour) {
        const char* name = colour == 0 ? "White" : "Black";
        if (kings[colour] == 0) return std::string(name) + " has no king";
        if (kings[colour] > 1) return std::string(name) + " has " + std::to_string(kings[colour]) + " kings";
    }
    return "";
}

}  // namespace marvelon
