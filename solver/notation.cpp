#include "notation.h"

#include <cstdlib>

#include "display.h"
#include "moves.h"
#include "output.h"

namespace marvelon {

namespace {

// The problem world's letter of a piece code without colour.
char problem_letter(int kind, bool nightrider) {
    constexpr char LETTERS[] = "  PSBRQK";
    if (kind == KNIGHT && nightrider) return 'N';
    return LETTERS[kind];
}

bool is_castling(const LineMove& move) {
    return std::abs(move.piece) == KING && std::abs(move.target - move.from) == 2;
}

bool is_en_passant(const LineMove& move) {
    return std::abs(move.piece) == PAWN && move.captured == EMPTY && (move.target - move.from) % 10 != 0;
}

// One move in algebraic notation, without the sign of what it achieves.
void print_algebraic_move(const LineMove& move, bool nightrider) {
    if (is_castling(move)) {
        out(move.target > move.from ? "0-0" : "0-0-0");
        return;
    }
    const int kind = std::abs(move.piece);
    if (kind != PAWN) out("%c", problem_letter(kind, nightrider));
    print_square(move.from);
    out("%c", move.captured != EMPTY || is_en_passant(move) ? 'x' : '-');
    print_square(move.target);
    if (is_promotion_code(move.to_byte)) out("=%c", problem_letter(promotion_piece(move.to_byte), nightrider));
    if (is_en_passant(move)) out(" e.p.");
}

// Moves are numbered at each move of the side that does not make the last
// one (Black's in a helpmate); when the other side begins, its first move
// is numbered "1...". A series is numbered move by move, the last move not.
void print_algebraic_line(const LineMove* moves, int count, const LineContext& context) {
    int number = 0;
    for (int ply = 0; ply < count; ++ply) {
        const LineMove& move = moves[ply];
        const int mover = move.piece > 0 ? WHITE : BLACK;
        if (ply > 0) out(" ");
        if (mover != context.mating_side)
            out("%d.", ++number);
        else if (ply == 0)
            out("%d...", ++number);
        print_algebraic_move(move, context.nightrider);
        if (ply == count - 1)
            out(context.goal == Goal::MATE ? "#" : "=");
        else if (move.gives_check)
            out("+");
    }
}

char diagram_character(int content, bool nightrider) {
    if (content == EMPTY) return '.';
    const char letter = problem_letter(std::abs(content), nightrider);
    return content > 0 ? letter : static_cast<char>(letter + ('a' - 'A'));
}

}  // namespace

void print_solution_line(const LineMove* moves, int count, LineStyle style, const LineContext& context) {
    if (style == LineStyle::ALGEBRAIC) {
        print_algebraic_line(moves, count, context);
    } else {
        for (int ply = 0; ply < count; ++ply) {
            const LineMove& move = moves[ply];
            print_move(move.piece, move.from, move.to_byte, move.target, move.captured);
        }
        out(context.goal == Goal::MATE ? "#" : "=");
    }
    out("\n");
}

void print_diagram(const PositionSetup& setup, bool nightrider) {
    int men[2] = {0, 0};
    out("   a b c d e f g h\n");
    for (int rank = 8; rank >= 1; --rank) {
        out(" %d", rank);
        for (int file = 1; file <= 8; ++file) {
            const int content = setup.board[square_at(file, rank)];
            if (content != EMPTY) ++men[content > 0 ? 0 : 1];
            out(" %c", diagram_character(content, nightrider));
        }
        out("  %d\n", rank);
    }
    out("   a b c d e f g h\n");
    out("   (%d+%d)\n", men[0], men[1]);
}

}  // namespace marvelon
