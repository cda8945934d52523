// Game end: draws by rule and the variant ends.
#include "engine/rules/game_end.h"

#include <cstdio>

#include "engine/board/board.h"
#include "engine/board/lines.h"
#include "engine/board/variant.h"
#include "engine/config/session.h"
#include "engine/config/settings.h"
#include "engine/io/happens.h"
#include "engine/io/output.h"
#include "engine/rules/pieces.h"

namespace korvane {

namespace {

int count_of(PieceListIndex index) { return position.piece_list[index].count; }

// A side cannot mate with no pawn, queen or rook and either no knight and at
// most one bishop, no knight and bishops all on one colour, or a lone knight.
bool cannot_mate(PieceListIndex queens, PieceListIndex rooks, PieceListIndex bishops,
                 PieceListIndex knights, PieceListIndex pawns) {
    if (count_of(pawns) || count_of(queens) || count_of(rooks)) return false;
    int knight_count = count_of(knights);
    int bishop_count = count_of(bishops);
    if (knight_count == 0 && bishop_count <= 1) return true;
    if (knight_count == 0 && bishops_on_one_colour(position.piece_list[bishops]) == 0) return true;
    return knight_count == 1 && bishop_count == 0;
}

bool white_cannot_mate() {
    return cannot_mate(WHITE_QUEENS, WHITE_ROOKS, WHITE_BISHOPS, WHITE_KNIGHTS, WHITE_PAWNS);
}

bool black_cannot_mate() {
    return cannot_mate(BLACK_QUEENS, BLACK_ROOKS, BLACK_BISHOPS, BLACK_KNIGHTS, BLACK_PAWNS);
}

// Entry n of the history was reached for the third time (same side to move,
// looking back in steps of two from four half-moves before).
bool threefold_repetition() {
    int n = game.history_last;
    int occurrences = 1;
    for (int i = n - 4; i >= 0; i -= 2) {
        if (game.history_key_a[i] == game.history_key_a[n] && game.history_key_b[i] == game.history_key_b[n])
            ++occurrences;
    }
    return occurrences >= 3;
}

bool rooksquare_won() {
    return board[SQUARE_A8] >= PAWN || board[SQUARE_H8] >= PAWN || board[SQUARE_A1] <= -PAWN ||
           board[SQUARE_H1] <= -PAWN;
}

bool some_kind_extinct() {
    for (int i = 0; i < PIECE_LIST_COUNT; ++i)
        if (position.piece_list[i].count == 0) return true;
    return false;
}

}  // namespace

int bishops_on_one_colour(const PieceList& bishops) {
    if (variant_selected) return 1;
    for (int i = 0; i + 1 < PIECE_LIST_ROOM && bishops.squares[i + 1] != 0; ++i) {
        if (square_colour(bishops.squares[i]) != square_colour(bishops.squares[i + 1])) return 1;
    }
    return 0;
}

int insufficient_material() {
    int p = position.current_ply;
    bool black_bare = position.black_material[p] <= piece_value[KING];
    bool white_bare = position.white_material[p] <= piece_value[KING];
    if (black_bare && position.piece_list[WHITE_PAWNS].count == 0) return white_cannot_mate() ? 1 : 0;
    if (white_bare) return black_cannot_mate() ? 1 : 0;
    return 0;
}

int rules_draw_test() {
    if (!variant_selected && insufficient_material()) {
        out("\ndraw by insuff. mat.\n");
        out("game is a draw\n");
        return 1;
    }
    if (position.ply_state[position.current_ply].null_move != 1 && threefold_repetition()) {
        out("\ndraw by 3 x repeat\n");
        out("game is a draw\n");
        return 1;
    }
    if (position.ply_state[0].fifty_move_clock >= 100) {
        out("draw by 50 move rule\n");
        out("game is a draw\n");
        return 1;
    }
    return 0;
}

int game_end_test() {
    if (rules_draw_test()) return 1;
    if (!variant_selected) return 0;
    if (variant_number == ROOKSQUARE) return rooksquare_won() ? 1 : 0;
    if (variant_number == EXTINCT) return (extinction_flag == 0 || some_kind_extinct()) ? 1 : 0;
    return 0;
}

}  // namespace korvane
