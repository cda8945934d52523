// Notation of squares and moves.
#include "engine/board/notation.h"

#include <cctype>

#include "engine/board/board.h"
#include "engine/board/variant.h"
#include "engine/config/session.h"
#include "engine/io/output.h"

namespace korvane {

// Translates between board squares, promotion codes and coordinate text. Reading goes from
// characters to squares and, for a pawn reaching an end rank, on to a promotion code; writing
// splits such a code back into pawn step and new piece. Square texts pass through the shared
// text_buffer, so each one must be used before the next is made.
int promotion_step(int to_code) {
    int group = (to_code - PROMOTE_LEFT) / 5;
    if (group < 0) group = 0;
    if (group > 2) group = 2;
    return 9 + group;
}

// The place within a group of five picks the piece: 117 is place 1, hence QUEEN - 1. Place 4 and
// negative remainders fall back to the queen.
int promotion_piece(int to_code) {
    int place = (to_code - PROMOTE_LEFT) % 5;
    if (place < 0 || place > 3) place = 0;
    return QUEEN - place;
}

void square_to_text(int square) {
    // Square 55 leaves 45: file 5 is 'e' and rank 4 is '4'.
    text_buffer[0] = static_cast<char>('a' - 1 + (square - 10) % 10);
    text_buffer[1] = static_cast<char>('0' + (square - 10) / 10);
    text_buffer[2] = '\0';
}

void print_square(int square) {
    square_to_text(square);
    out_text(text_buffer);
}

void square_to_rank_file(int square, int& rank, int& file) {
    rank = (square - 10) / 10;
    file = (square - 10) % 10;
}

void print_piece_letter(int code) {
    if (session.xboard_mode != 0) return;
    int kind = code < 0 ? -code : code;
    if (kind > KING) kind = 1;  // no piece: a blank
    out("%1c", piece_letters[kind]);
}

namespace {

// Board square of a file letter (either case) and a rank digit, or 0.
int square_of_text(char file_char, char rank_char) {
    int file = std::tolower(static_cast<unsigned char>(file_char)) - 'a' + 1;
    int rank = rank_char - '0';
    if (file < 1 || file > 8 || rank < 1 || rank > 8) return 0;
    return square_of(file, rank);
}

// The opponent always promotes to code 6; in shatranj every code of a group
// makes it and the highest is taken.
int queen_promotion_code(int from, int to) {
    // The side factor makes Black's steps positive too: 35 to 25 gives step 10, so code 116, or
    // 119 in shatranj.
    int step = (to - from) * position.side_to_move;
    // Not a pawn step: the plain square is kept.
    if (step < 9 || step > 11) return to;
    int queen_code = PROMOTE_LEFT + 5 * (step - 9);
    return variant_number == SHATRANJ ? queen_code + 3 : queen_code;
}

}  // namespace

bool read_move(char* word, int word_size, int& from, int& to) {
    from = 0;
    to = 0;
    // Stops at the terminator, so a shorter word is not read past its end.
    for (int i = 0; i < 4; ++i)
        if (i >= word_size || word[i] == '\0') return false;
    from = square_of_text(word[0], word[1]);
    to = square_of_text(word[2], word[3]);
    if (from == 0 || to == 0) return false;
    bool pawn = board[from] == PAWN || board[from] == -PAWN;
    if (pawn && (to >= 91 || to <= 28)) {
        if (word_size >= 6) {
            word[4] = 'Q';
            word[5] = '\0';
        }
        to = queen_promotion_code(from, to);
    }
    return true;
}

int destination_of(int from, int to_code, int side) {
    if (!is_promotion_code(to_code)) return to_code;
    return from + side * promotion_step(to_code);
}

void move_text(int from, int to_code, int side, char* text) {
    square_to_text(from);
    text[0] = text_buffer[0];
    text[1] = text_buffer[1];
    // Overwrites text_buffer, which is why the from-square was copied out first.
    square_to_text(destination_of(from, to_code, side));
    text[2] = text_buffer[0];
    text[3] = text_buffer[1];
    text[4] = '\0';
    if (!is_promotion_code(to_code)) return;
    char letter = piece_letters[promotion_piece(to_code)];
    text[4] = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    text[5] = '\0';
}

}  // namespace korvane
