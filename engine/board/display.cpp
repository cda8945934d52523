// Board display: castling rights, en passant and side to move above a
// diagram of the eight ranks, black's side at the top.
#include "engine/board/board.h"
#include "engine/board/lines.h"
#include "engine/board/notation.h"
#include "engine/board/variant.h"
#include "engine/config/session.h"
#include "engine/io/output.h"

namespace korvane {

namespace {

const char* castling_mark(int8_t right) { return right ? "+   " : "-   "; }

// White codes index piece_letters directly and black codes by their negated value, except that a
// pawn of either side takes its letter from slot 0. Adding 32 turns an ASCII capital into its
// small letter, which sets black's men apart. An empty dark square gives '*', a light one a space.
char square_character(int square) {
    int code = board[square];
    if (code >= PAWN && code <= KING) return code == PAWN ? piece_letters[0] : piece_letters[code];
    if (code <= -PAWN && code >= -KING)
        return static_cast<char>((code == -PAWN ? piece_letters[0] : piece_letters[-code]) + 32);
    return square_colour(square) < 0 ? '*' : ' ';
}

}  // namespace

void print_board() {
    if (session.xboard_mode) return;
    const PlyState& state = position.ply_state[position.current_ply];
    out("\n white 0-0 & 0-0-0: %s%s", castling_mark(state.castle_white_short),
        castling_mark(state.castle_white_long));
    out("   black 0-0 & 0-0-0: %s%s", castling_mark(state.castle_black_short),
        castling_mark(state.castle_black_long));
    out(" e.p. : ");
    // Cell 0 lies off the board, so 0 can stand for no en-passant square.
    if (state.ep_square == 0)
        out(" no");
    else
        print_square(state.ep_square);
    out(position.side_to_move == WHITE ? "\n     white to move " : "\n     black to move ");
    // Ranks count down because the text prints from the top.
    for (int rank = 8; rank >= 1; --rank) {
        out("\n%29s", "");
        for (int file = 1; file <= 8; ++file) out(" %c", square_character(square_of(file, rank)));
    }
}

}  // namespace korvane
