/*
 * Writes pieces, squares, moves and the board as text through out. The letters come from
 * piece_letters, which set_piece_letters has to fill before a piece is shown, as it holds only
 * null characters until then. show_current_position takes the castling rights and the en passant
 * square from the current ply, but the men and the side to move from problem_state itself.
 */
#include "display.h"

#include <cstring>

#include "input.h"
#include "moves.h"
#include "output.h"
#include "position.h"

namespace marvelon {

char piece_letters[PIECE_LETTERS_LENGTH + 1];

void set_piece_letters(const char* letters) {
    std::memcpy(piece_letters, letters, PIECE_LETTERS_LENGTH);
    piece_letters[PIECE_LETTERS_LENGTH] = '\0';
}

char menu_letter(int piece) {
    const int code = piece < 0 ? -piece : piece;
    if (code > KING) return '?';
    return piece_letters[code == PAWN ? 0 : code];
}

char move_letter(int piece) {
    const int code = piece < 0 ? -piece : piece;
    if (code > KING) return '?';
    return piece_letters[code];
}

void print_square(int square) {
    const int rank = rank_of(square);
    // e4 is square 55: rank 4 leaves file 55 - 40 - 10 = 5, and 96 + 5 is the character code of
    // `e`.
    const int file = square - 10 * rank - 10;
    out("%1c%1c", file + 96, rank + 48);
}

void print_move(int piece, int from, int to_byte, int target, int captured_content) {
    out("%c", move_letter(piece));
    print_square(from);
    out("%c", captured_content != EMPTY ? 'x' : '-');
    print_square(target);
    // to_byte may hold a promotion code instead of a square, which is why the square reached comes
    // separately as target.
    out("%c ", is_promotion_code(to_byte) ? move_letter(promotion_piece(to_byte)) : ' ');
}

namespace {

const char* castling_mark(int right) { return right ? "+   " : "-   "; }

char square_character(int square) {
    const int content = problem_state.board[square];
    if (content > EDGE) return menu_letter(content);
    // Adding 32 turns an ASCII capital into its small letter, so black men show in lower case: `N`
    // (78) becomes `n` (110).
    if (content < EMPTY) return static_cast<char>(menu_letter(content) + 32);
    // Empty squares alternate so that a8 is light and a1 dark.
    return (file_of(square) + rank_of(square)) % 2 == 0 ? '*' : ' ';
}

}  // namespace

void show_current_position() {
    const PlyState& ply = problem_state.plies[problem_state.current_ply];
    out("\n white 0-0 & 0-0-0: ");
    out("%s", castling_mark(ply.castling[WHITE_KINGSIDE]));
    out("%s", castling_mark(ply.castling[WHITE_QUEENSIDE]));
    out("   black 0-0 & 0-0-0: ");
    out("%s", castling_mark(ply.castling[BLACK_KINGSIDE]));
    out("%s", castling_mark(ply.castling[BLACK_QUEENSIDE]));
    out(" e.p. : ");
    if (ply.en_passant_square != 0)
        print_square(ply.en_passant_square);
    else
        out(" no");
    out(problem_state.side_to_move == WHITE ? "\n     white to move " : "\n     black to move ");
    for (int rank = 8; rank >= 1; --rank) {
        out("\n                             ");
        for (int file = 1; file <= 8; ++file) out(" %c", square_character(square_at(file, rank)));
    }
    press_return();
}

}  // namespace marvelon
