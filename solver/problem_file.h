// The reader of problem files: the keyword language in which composers and
// solving programs exchange problems. One file holds one problem or several:
//
//   BeginProblem
//   Title    Two bishops               (also Author, Origin, Award, Remark:
//                                       the rest of the line)
//   Pieces   White Ke3 Bb3 Sf3  Black Kh3
//   Stipulation H#2                    (H#n, H#n.5, Ser-H#n, H=n, H=n.5, Ser-H=n)
//   Option   SetPlay NoBoard MaxSolutions 1
//   Twin     Move e3 e2                (Remove SQ, Add COLOUR MEN, Exchange SQ SQ,
//                                       Stipulation S, Continued)
//   NextProblem
//   ...
//   EndProblem
//
// Keywords are read in either case and may be shortened to three letters or
// more. Men are a piece letter (K Q R B S P, S the knight, N a nightrider,
// none for a pawn) and one or more squares, as Ke1 or Pa2b2c2; `Forsyth`
// takes the board field of a FEN instead (S or N the knight). Text in
// braces is a comment. The side to move follows from the stipulation.
// Anything else is not supported: the problem is refused with the reason
// and the reader goes on with the next one. Any bytes may come in.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "position.h"
#include "stipulation.h"

namespace marvelon {

// A nightrider of the file, in the diagram before marvelon's knight slot
// takes it (times the side, like the piece codes).
constexpr int NIGHTRIDER_MAN = 8;

struct TwinChange {
    enum class Kind { MOVE, REMOVE, ADD, EXCHANGE, STIPULATION };
    Kind kind = Kind::MOVE;
    int from = 0;  // MOVE, REMOVE, EXCHANGE
    int to = 0;    // MOVE, ADD, EXCHANGE
    int man = EMPTY;  // ADD: signed piece code or NIGHTRIDER_MAN
    Stipulation stipulation;  // STIPULATION
};

struct Twin {
    bool continued = false;  // changes the twin before it, not the diagram
    std::vector<TwinChange> changes;
    std::string text;  // as written, for the twin's heading
};

struct FileProblem {
    int number = 0;  // 1, 2, ... within the file
    int line = 0;    // where it begins
    std::vector<std::string> notes;  // titles, authors, remarks and comments, in order
    std::string refusal;             // not empty: why it is not solved
    std::int8_t men[BOARD_CELLS] = {};  // EDGE around, EMPTY, piece codes, NIGHTRIDER_MAN
    bool has_stipulation = false;
    Stipulation stipulation;
    int max_solutions = 0;  // 0: all
    bool set_play = false;
    bool no_board = false;
    std::vector<Twin> twins;
};

class ProblemFileReader {
public:
    explicit ProblemFileReader(std::string text);

    // Reads the next problem; false when the text holds no more.
    bool next(FileProblem& problem);

private:
    struct Token {
        std::string text;
        int line = 0;
    };

    bool next_token(Token& token);
    bool peek_token(Token& token);
    bool next_value(Token& token);
    void skip_blanks_and_comments();
    std::string rest_of_line();

    void read_problem(FileProblem& problem, bool& ended);
    bool read_pieces(FileProblem& problem);
    bool read_forsyth(FileProblem& problem);
    bool read_stipulation_keyword(FileProblem& problem);
    bool read_options(FileProblem& problem);
    bool read_twins(FileProblem& problem);
    bool read_twin_change(FileProblem& problem, Twin& twin, int word);
    bool read_added_men(FileProblem& problem, Twin& twin);
    bool read_square(FileProblem& problem, const char* what, int& square);
    bool refuse(FileProblem& problem, const std::string& reason);
    void skip_to_end_of_problem(bool& ended);
    void skip_to_next_begin();

    std::string text_;
    std::size_t position_ = 0;
    int line_ = 1;
    bool has_peeked_ = false;
    Token peeked_;
    std::vector<std::string>* notes_ = nullptr;  // where comments go
    int problems_read_ = 0;
    bool after_end_ = false;  // EndProblem was read: wait for BeginProblem
};

}  // namespace marvelon
