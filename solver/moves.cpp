#include "moves.h"

#include <cstdlib>
#include <cstring>

#include "conditions.h"

namespace marvelon {

std::int8_t white_attack_map[BOARD_CELLS];
std::int8_t black_attack_map[BOARD_CELLS];
int knight_slide_flag = KNIGHT_LEAPS;
int target_depth;
int mating_side;
std::uint64_t moves_searched;
int largest_move_count;

namespace {

// Steps of each piece, in the order its moves are generated.
constexpr int KING_AND_QUEEN_STEPS[8] = {-1, 9, 10, 11, 1, -9, -10, -11};
constexpr int ROOK_STEPS[4] = {-1, 10, 1, -10};
constexpr int BISHOP_STEPS[4] = {9, 11, -9, -11};
constexpr int KNIGHT_STEPS[8] = {8, 19, 21, 12, -8, -19, -21, -12};

// Square index of each occupancy bit.
constexpr struct SquareOfBit {
    std::uint8_t square[64];
    constexpr SquareOfBit() : square() {
        for (int bit = 0; bit < 64; ++bit) square[bit] = static_cast<std::uint8_t>(square_at(bit % 8 + 1, bit / 8 + 1));
    }
} square_of_bit;

constexpr std::uint64_t bit_mask(int square) { return std::uint64_t{1} << bit_of(square); }

template <int SIDE>
std::uint64_t& pieces_of() {
    return SIDE == WHITE ? white_pieces : black_pieces;
}

template <int SIDE>
std::int8_t* attack_map_of() {
    return SIDE == WHITE ? white_attack_map : black_attack_map;
}

// True for a piece of SIDE; the caller has ruled out EDGE.
template <int SIDE>
bool is_own(int content) {
    return SIDE == WHITE ? content > 0 : content < 0;
}

// True for a piece of the other side than SIDE; EDGE is no piece.
template <int SIDE>
bool is_enemy(int content) {
    return SIDE == WHITE ? content < 0 : content > EDGE;
}

// A move list under construction at one ply.
struct ListWriter {
    std::uint8_t* from;
    std::uint8_t* to;
    int count;
    void add(int from_square, int to_byte) {
        from[count] = static_cast<std::uint8_t>(from_square);
        to[count] = static_cast<std::uint8_t>(to_byte);
        ++count;
    }
    // The four promotions with the given first code, queen first.
    void add_promotions(int from_square, int first_code) {
        for (int code = first_code; code < first_code + 4; ++code) add(from_square, code);
    }
};

template <int SIDE, bool WITH_MOVES>
void walk_slider(int from, const int* steps, int step_count, ListWriter& list) {
    std::int8_t* own_map = attack_map_of<SIDE>();
    for (int i = 0; i < step_count; ++i) {
        const int step = steps[i];
        for (int to = from + step;; to += step) {
            const int content = board[to];
            if (content == EDGE) break;
            own_map[to] = static_cast<std::int8_t>(2 * SIDE);
            if (is_own<SIDE>(content)) break;
            if (WITH_MOVES) list.add(from, to);
            if (content != EMPTY) break;
        }
    }
}

template <int SIDE, bool WITH_MOVES>
void walk_leaper(int from, const int* steps, int step_count, ListWriter& list) {
    std::int8_t* own_map = attack_map_of<SIDE>();
    for (int i = 0; i < step_count; ++i) {
        const int to = from + steps[i];
        const int content = board[to];
        if (content == EDGE) continue;
        own_map[to] = static_cast<std::int8_t>(2 * SIDE);
        if (is_own<SIDE>(content)) continue;
        if (WITH_MOVES) list.add(from, to);
    }
}

// The king never steps onto a square the other side's map shows attacked.
// That map was built with this king still on its square, so a step back
// along a checking line is generated here and refused later by make move.
template <int SIDE, bool WITH_MOVES>
void walk_king(int from, ListWriter& list) {
    std::int8_t* own_map = attack_map_of<SIDE>();
    const std::int8_t* other_map = attack_map_of<-SIDE>();
    for (const int step : KING_AND_QUEEN_STEPS) {
        const int to = from + step;
        const int content = board[to];
        if (content == EDGE) continue;
        own_map[to] = static_cast<std::int8_t>(2 * SIDE);
        if (is_own<SIDE>(content)) continue;
        if (WITH_MOVES && other_map[to] != -2 * SIDE) list.add(from, to);
    }
}

template <int SIDE, bool WITH_MOVES>
void walk_pawn(int from, int en_passant_square, ListWriter& list) {
    const int rank = rank_of(from);
    const bool promotes = rank == (SIDE == WHITE ? 7 : 2);
    if (WITH_MOVES && board[from + 10 * SIDE] == EMPTY) {
        if (promotes)
            list.add_promotions(from, 116);
        else
            list.add(from, from + 10 * SIDE);
        if (rank == (SIDE == WHITE ? 2 : 7) && board[from + 20 * SIDE] == EMPTY)
            list.add(from, from + 20 * SIDE);
    }
    std::int8_t* own_map = attack_map_of<SIDE>();
    constexpr int capture_steps[2] = {9 * SIDE, 11 * SIDE};
    constexpr int first_codes[2] = {111, 121};
    for (int i = 0; i < 2; ++i) {
        const int to = from + capture_steps[i];
        own_map[to] = static_cast<std::int8_t>(2 * SIDE);
        if (WITH_MOVES && (is_enemy<SIDE>(board[to]) || to == en_passant_square)) {
            if (promotes)
                list.add_promotions(from, first_codes[i]);
            else
                list.add(from, to);
        }
    }
}

template <int SIDE, bool WITH_MOVES>
void walk_piece(int from, int en_passant_square, ListWriter& list) {
    switch (board[from] * SIDE) {
        case PAWN:
            walk_pawn<SIDE, WITH_MOVES>(from, en_passant_square, list);
            break;
        case KNIGHT:
            if (knight_slide_flag == KNIGHT_RIDES)
                walk_slider<SIDE, WITH_MOVES>(from, KNIGHT_STEPS, 8, list);
            else
                walk_leaper<SIDE, WITH_MOVES>(from, KNIGHT_STEPS, 8, list);
            break;
        case BISHOP:
            walk_slider<SIDE, WITH_MOVES>(from, BISHOP_STEPS, 4, list);
            break;
        case ROOK:
            walk_slider<SIDE, WITH_MOVES>(from, ROOK_STEPS, 4, list);
            break;
        case QUEEN:
            walk_slider<SIDE, WITH_MOVES>(from, KING_AND_QUEEN_STEPS, 8, list);
            break;
        case KING:
            walk_king<SIDE, WITH_MOVES>(from, list);
            break;
        default:
            break;
    }
}

// Castling needs the right (which vouches for king and rook on their
// squares), empty squares between them, and no attack on the king's square,
// the square it crosses or the one it lands on. Kingside comes first.
template <int SIDE>
void add_castlings(const PlyState& ply, ListWriter& list) {
    const std::int8_t* other_map = attack_map_of<-SIDE>();
    const int enemy = -2 * SIDE;
    const int base = SIDE == WHITE ? 0 : 70;  // e8 is e1 + 70
    const int kingside = SIDE == WHITE ? WHITE_KINGSIDE : BLACK_KINGSIDE;
    const int queenside = SIDE == WHITE ? WHITE_QUEENSIDE : BLACK_QUEENSIDE;
    if (ply.castling[kingside] && board[F1 + base] == EMPTY && board[G1 + base] == EMPTY &&
        other_map[E1 + base] != enemy && other_map[F1 + base] != enemy && other_map[G1 + base] != enemy)
        list.add(E1 + base, G1 + base);
    if (ply.castling[queenside] && board[D1 + base] == EMPTY && board[C1 + base] == EMPTY &&
        board[B1 + base] == EMPTY && other_map[E1 + base] != enemy && other_map[D1 + base] != enemy &&
        other_map[C1 + base] != enemy)
        list.add(E1 + base, C1 + base);
}

template <int SIDE, bool WITH_MOVES>
void generate(PlyState& ply) {
    std::memset(attack_map_of<SIDE>(), 8 * SIDE, BOARD_CELLS);
    ListWriter list{ply.move_from, ply.move_to, 0};
    const int en_passant_square = ply.en_passant_square;
    for (std::uint64_t pieces = pieces_of<SIDE>(); pieces != 0; pieces &= pieces - 1)
        walk_piece<SIDE, WITH_MOVES>(square_of_bit.square[__builtin_ctzll(pieces)], en_passant_square, list);
    if (!WITH_MOVES) return;
    add_castlings<SIDE>(ply, list);
    ply.move_count = list.count;
    ply.move_index = 0;
    if (list.count > largest_move_count) largest_move_count = list.count;
    ply.move_from[list.count] = LIST_END;
}

template <int SIDE>
void move_piece_bits(int from, int to) {
    pieces_of<SIDE>() ^= bit_mask(from) | bit_mask(to);
}

// Moves the rook that goes with a castling king move, `back` for take back.
template <int SIDE>
void move_castling_rook(int king_from, int king_to, bool back) {
    if (king_from != (SIDE == WHITE ? E1 : E8)) return;
    int rook_home;
    int rook_castled;
    if (king_to == king_from + 2) {
        rook_home = king_from + 3;
        rook_castled = king_from + 1;
    } else if (king_to == king_from - 2) {
        rook_home = king_from - 4;
        rook_castled = king_from - 1;
    } else {
        return;
    }
    const int from = back ? rook_castled : rook_home;
    const int to = back ? rook_home : rook_castled;
    board[to] = board[from];
    board[from] = EMPTY;
    move_piece_bits<SIDE>(from, to);
}

void lose_castling_rights(std::int8_t* castling, int from, int to) {
    if (from == H1 || from == E1 || to == H1) castling[WHITE_KINGSIDE] = 0;
    if (from == A1 || from == E1 || to == A1) castling[WHITE_QUEENSIDE] = 0;
    if (from == H8 || from == E8 || to == H8) castling[BLACK_KINGSIDE] = 0;
    if (from == A8 || from == E8 || to == A8) castling[BLACK_QUEENSIDE] = 0;
}

void follow_tracker(Tracker& tracker, int from, int to) {
    if (from == tracker.square)
        tracker.square = to;
    else
        --tracker.allowance;
}

bool breaks_mating_move_conditions(int moved_piece, int captured_content) {
    if (condition_square != NO_SQUARE && board[condition_square] != condition_content) return true;
    if (movemating_piece != ANY_PIECE && movemating_piece != moved_piece) return true;
    if (matecaptured_piece != ANY_PIECE && matecaptured_piece != captured_content) return true;
    return false;
}

// Places the move on the board and notes what take back needs.
template <int SIDE>
void play_on_board(PlyState& before, PlyState& after, int from, int to_byte) {
    const int piece = board[from];
    int placed = piece;
    int to = to_byte;
    after.en_passant_square = 0;
    if (piece == PAWN * SIDE) {
        if (is_promotion_code(to_byte)) {
            to = promotion_target(from, to_byte, SIDE);
            placed = promotion_piece(to_byte) * SIDE;
        } else if (to - from == 20 * SIDE) {
            after.en_passant_square = from + 10 * SIDE;
        } else if (to - from != 10 * SIDE && board[to] == EMPTY) {
            // A diagonal step onto an empty square: en passant.
            const int passed_pawn = to - 10 * SIDE;
            board[passed_pawn] = EMPTY;
            pieces_of<-SIDE>() ^= bit_mask(passed_pawn);
        }
    }
    const int captured = board[to];
    before.moved_piece = piece;
    before.captured_content = captured;
    before.target_square = to;

    Tracker& tracker = SIDE == mating_side ? after.mating_tracker : after.mated_tracker;
    follow_tracker(tracker, from, to);

    after.white_king_square = before.white_king_square;
    after.black_king_square = before.black_king_square;
    if (piece == KING * SIDE) {
        (SIDE == WHITE ? after.white_king_square : after.black_king_square) = to;
        move_castling_rook<SIDE>(from, to, false);
    }
    lose_castling_rights(after.castling, from, to);

    board[to] = static_cast<std::int8_t>(placed);
    board[from] = EMPTY;
    move_piece_bits<SIDE>(from, to);
    if (captured != EMPTY) pieces_of<-SIDE>() ^= bit_mask(to);
}

template <int SIDE>
bool make_move_for(PlyState& before, PlyState& after, int next_ply) {
    ++moves_searched;
    after.mating_tracker = before.mating_tracker;
    after.mated_tracker = before.mated_tracker;
    std::memcpy(after.castling, before.castling, sizeof after.castling);
    after.legal_reply_found = false;

    const int index = before.move_index;
    play_on_board<SIDE>(before, after, before.move_from[index], before.move_to[index]);
    side_to_move = -SIDE;
    current_ply = next_ply;

    if (next_ply == target_depth && breaks_mating_move_conditions(before.moved_piece, before.captured_content))
        return true;
    if (next_ply <= target_depth && (after.mating_tracker.allowance < 0 || after.mated_tracker.allowance < 0))
        return true;

    generate<SIDE, false>(after);
    generate<-SIDE, true>(after);
    const int own_king = SIDE == WHITE ? after.white_king_square : after.black_king_square;
    if (attack_map_of<-SIDE>()[own_king] == -2 * SIDE) return true;
    before.legal_reply_found = true;
    if (next_ply == target_depth) {
        const int other_king = SIDE == WHITE ? after.black_king_square : after.white_king_square;
        if (attack_map_of<SIDE>()[other_king] != 2 * SIDE) return true;
    }
    return false;
}

template <int SIDE>
void take_back_for(PlyState& before) {
    const int from = before.move_from[before.move_index];
    const int to = before.target_square;
    const int piece = before.moved_piece;
    const int captured = before.captured_content;
    board[from] = static_cast<std::int8_t>(piece);
    board[to] = static_cast<std::int8_t>(captured);
    move_piece_bits<SIDE>(from, to);
    if (captured != EMPTY) pieces_of<-SIDE>() ^= bit_mask(to);
    if (piece == KING * SIDE) move_castling_rook<SIDE>(from, to, true);
    if (piece == PAWN * SIDE && captured == EMPTY && (to - from == 9 * SIDE || to - from == 11 * SIDE)) {
        const int passed_pawn = to - 10 * SIDE;
        board[passed_pawn] = static_cast<std::int8_t>(-PAWN * SIDE);
        pieces_of<-SIDE>() ^= bit_mask(passed_pawn);
    }
    ++before.move_index;
}

}  // namespace

void build_attack_map(int side) {
    if (side == WHITE)
        generate<WHITE, false>(plies[current_ply]);
    else
        generate<BLACK, false>(plies[current_ply]);
}

void generate_moves(int side) {
    if (side == WHITE)
        generate<WHITE, true>(plies[current_ply]);
    else
        generate<BLACK, true>(plies[current_ply]);
}

bool make_move() {
    const int ply = current_ply;
    if (side_to_move == WHITE) return make_move_for<WHITE>(plies[ply], plies[ply + 1], ply + 1);
    return make_move_for<BLACK>(plies[ply], plies[ply + 1], ply + 1);
}

void take_back() {
    const int ply = current_ply - 1;
    current_ply = ply;
    side_to_move = -side_to_move;
    if (side_to_move == WHITE)
        take_back_for<WHITE>(plies[ply]);
    else
        take_back_for<BLACK>(plies[ply]);
}

}  // namespace marvelon
