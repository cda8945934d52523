/*
 * Lists one side's moves by scanning the board and marks the squares each side attacks.
 * reference_moves runs generate twice over one shared result: first for the other side, map only,
 * then for the side asked about, whose king steps and castling read the finished enemy map.
 * generate hands each piece to walk or pawn and adds castling last. Apart from those king tests,
 * moves that leave the king attacked stay in the list.
 */
#include "reference_generator.h"

#include "moves.h"
#include "position.h"

namespace marvelon_test {

using namespace marvelon;

namespace {

// Steps are differences of board index: 10 is one rank and 1 is one file, so 21 is two ranks up
// and one file across. The order within an array sets the order of the moves.
const int king_steps[] = {-1, 9, 10, 11, 1, -9, -10, -11};
const int rook_steps[] = {-1, 10, 1, -10};
const int bishop_steps[] = {9, 11, -9, -11};
const int knight_steps[] = {8, 19, 21, 12, -8, -19, -21, -12};

struct Generation {
    ReferenceResult& result;
    int side;
    bool with_moves;
    std::int8_t* own_map() { return side == WHITE ? result.white_map : result.black_map; }
    std::int8_t* other_map() { return side == WHITE ? result.black_map : result.white_map; }
    void add(int from, int to) {
        if (with_moves) result.moves.push_back({from, to});
    }
};

void walk(Generation& g, int from, const int* steps, int count, bool slides, bool king) {
    for (int i = 0; i < count; ++i) {
        int to = from;
        for (;;) {
            to += steps[i];
            const int content = problem_state.board[to];
            if (content == EDGE) break;
            // Marked before the content is judged, so a side's own guarded pieces count as
            // attacked and the enemy king may not take them.
            g.own_map()[to] = static_cast<std::int8_t>(2 * g.side);
            if (content * g.side > 0) break;
            if (g.with_moves && king && g.other_map()[to] == -2 * g.side) break;
            g.add(from, to);
            if (content != EMPTY || !slides) break;
        }
    }
}

void pawn(Generation& g, int from) {
    const int s = g.side;
    const int rank = (from - 10) / 10;
    const bool seventh = rank == (s == WHITE ? 7 : 2);
    const bool start = rank == (s == WHITE ? 2 : 7);
    if (g.with_moves && problem_state.board[from + 10 * s] == EMPTY) {
        // A promotion is stored as a code above 98, the last board square: 116 to 119 straight
        // ahead, 111 to 114 for step 9, 121 to 124 for step 11.
        if (seventh)
            for (int code = 116; code <= 119; ++code) g.add(from, code);
        else
            g.add(from, from + 10 * s);
        if (start && problem_state.board[from + 20 * s] == EMPTY) g.add(from, from + 20 * s);
    }
    for (int step : {9, 11}) {
        const int to = from + step * s;
        // A pawn attacks both diagonals even with nothing there to take. From squares 21 to 98 the
        // index stays within 10 to 109, inside the 120 bytes, even on an edge cell.
        g.own_map()[to] = static_cast<std::int8_t>(2 * s);
        const int content = problem_state.board[to];
        const bool enemy = s == WHITE ? content < 0 : content > 1;
        if (g.with_moves && (enemy || to == problem_state.plies[problem_state.current_ply].en_passant_square)) {
            if (seventh)
                for (int code = step == 9 ? 111 : 121, last = code + 3; code <= last; ++code) g.add(from, code);
            else
                g.add(from, to);
        }
    }
}

void castle(Generation& g) {
    const PlyState& ply = problem_state.plies[problem_state.current_ply];
    const int s = g.side;
    // Adding 70 goes seven ranks up, so the tests below can name White's squares for both sides.
    const int b = s == WHITE ? 0 : 70;
    const std::int8_t* enemy = g.other_map();
    auto attacked = [&](int square) { return enemy[square + b] == -2 * s; };
    const int kingside = s == WHITE ? WHITE_KINGSIDE : BLACK_KINGSIDE;
    const int queenside = s == WHITE ? WHITE_QUEENSIDE : BLACK_QUEENSIDE;
    if (problem_state.board[E1 + b] != KING * s) return;  // rights without the king at home
    if (ply.castling[kingside] && problem_state.board[F1 + b] == EMPTY && problem_state.board[G1 + b] == EMPTY && !attacked(E1) &&
        !attacked(F1) && !attacked(G1))
        g.add(E1 + b, G1 + b);
    // b1 must be empty but may be attacked, since the king does not cross it.
    if (ply.castling[queenside] && problem_state.board[D1 + b] == EMPTY && problem_state.board[C1 + b] == EMPTY && problem_state.board[B1 + b] == EMPTY &&
        !attacked(E1) && !attacked(D1) && !attacked(C1))
        g.add(E1 + b, C1 + b);
}

void generate(Generation& g) {
    // Each square starts as 8, not attacked; walk and pawn overwrite it with 2.
    for (int square = 0; square < 120; ++square)
        if (is_on_board(square)) g.own_map()[square] = static_cast<std::int8_t>(8 * g.side);
    for (int from = 21; from <= 98; ++from) {
        const int piece = problem_state.board[from] * g.side;
        if (problem_state.board[from] == EDGE || piece <= 0) continue;
        switch (piece) {
            case PAWN: pawn(g, from); break;
            case KNIGHT: walk(g, from, knight_steps, 8, problem_state.knight_slide_flag == KNIGHT_RIDES, false); break;
            case BISHOP: walk(g, from, bishop_steps, 4, true, false); break;
            case ROOK: walk(g, from, rook_steps, 4, true, false); break;
            case QUEEN: walk(g, from, king_steps, 8, true, false); break;
            case KING: walk(g, from, king_steps, 8, false, true); break;
        }
    }
    if (g.with_moves) castle(g);
}

}  // namespace

ReferenceResult reference_moves(int side) {
    ReferenceResult result{};
    Generation other{result, -side, false};
    generate(other);
    Generation own{result, side, true};
    generate(own);
    return result;
}

}  // namespace marvelon_test
