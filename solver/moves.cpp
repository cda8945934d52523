#include "moves.h"

#include <cstring>
#include <initializer_list>

#include "conditions.h"
#include "lines.h"

namespace marvelon {

namespace {

using namespace lines;

// ---- the generator ----
//
// The helpers of one generation pass are inlined into it, so that the pass's
// count and bits stay in registers: the list is written through byte
// pointers, which the compiler must otherwise assume may overwrite them.
#define GENERATOR_STEP [[gnu::always_inline]] inline

// One generation pass: the move list being written, the side's attack bits
// being gathered, and what it needs to know of the board.
struct Pass {
    const std::int8_t* board;
    std::uint8_t* from;
    std::uint8_t* to;
    int count;
    std::uint64_t attacked;
    std::uint64_t own;
    std::uint64_t occupied;
    std::uint64_t king_may_not_enter;  // squares the other side attacks

    GENERATOR_STEP void add(int from_square, int to_byte) {
        from[count] = static_cast<std::uint8_t>(from_square);
        to[count] = static_cast<std::uint8_t>(to_byte);
        ++count;
    }
    // The four promotions with the given first code, queen first.
    GENERATOR_STEP void add_promotions(int from_square, int first_code) {
        for (int code = first_code; code < first_code + 4; ++code) add(from_square, code);
    }
    // The first `moves` squares of a line, written 8 at a time.
    GENERATOR_STEP void add_line(int from_square, std::uint64_t squares, int moves) {
        std::memset(from + count, from_square, 8);
        std::memcpy(to + count, &squares, 8);
        count += moves;
    }
};

template <int DIRECTION>
GENERATOR_STEP void slide_along(Pass& pass, int from, int bit) {
    const std::uint64_t reach = reach_along<DIRECTION>(bit, pass.occupied);
    pass.attacked |= reach;
    pass.add_line(from, sliding_lines.squares[DIRECTION][bit], __builtin_popcountll(reach & ~pass.own));
}

// The lines one after the other, in the order of the piece's table.
template <int... DIRECTIONS>
GENERATOR_STEP void slide(Pass& pass, int from, int bit, LineSet<DIRECTIONS...>) {
    (slide_along<DIRECTIONS>(pass, from, bit), ...);
}

GENERATOR_STEP void leap(Pass& pass, int from, int bit, const int* directions, bool is_king) {
    pass.attacked |= is_king ? step_targets.king[bit] : step_targets.knight[bit];
    for (int i = 0; i < 8; ++i) {
        const int direction = directions[i];
        std::uint64_t allowed = single_steps.bits[direction][bit] & ~pass.own;
        // The king never steps onto a square the other side's map shows
        // attacked. That map was built with this king still on its square,
        // so a step back along a checking line is generated here and
        // refused later by make move.
        if (is_king) allowed &= ~pass.king_may_not_enter;
        pass.add_line(from, single_steps.squares[direction][bit], allowed != 0);
    }
}

template <int SIDE>
GENERATOR_STEP void walk_pawn(Pass& pass, int from, int bit, int en_passant_square) {
    pass.attacked |= pawn_attacks.bits[SIDE == WHITE ? 0 : 1][bit];
    const int rank = square_tables.rank_of_square[from];
    const bool promotes = rank == (SIDE == WHITE ? 7 : 2);
    const std::int8_t* board = pass.board;
    if (board[from + 10 * SIDE] == EMPTY) {
        if (promotes)
            pass.add_promotions(from, 116);
        else
            pass.add(from, from + 10 * SIDE);
        if (rank == (SIDE == WHITE ? 2 : 7) && board[from + 20 * SIDE] == EMPTY) pass.add(from, from + 20 * SIDE);
    }
    constexpr int capture_steps[2] = {9 * SIDE, 11 * SIDE};
    constexpr int first_codes[2] = {111, 121};
    for (int i = 0; i < 2; ++i) {
        const int to = from + capture_steps[i];
        if (is_enemy<SIDE>(board[to]) || to == en_passant_square) {
            if (promotes)
                pass.add_promotions(from, first_codes[i]);
            else
                pass.add(from, to);
        }
    }
}

template <int SIDE>
GENERATOR_STEP void walk_piece(Pass& pass, int bit, int en_passant_square, bool knights_ride) {
    const int from = square_tables.square_of_bit[bit];
    switch (pass.board[from] * SIDE) {
        case PAWN:
            walk_pawn<SIDE>(pass, from, bit, en_passant_square);
            break;
        case KNIGHT:
            if (knights_ride)
                slide(pass, from, bit, KnightLines{});
            else
                leap(pass, from, bit, KNIGHT_DIRECTIONS, false);
            break;
        case BISHOP:
            slide(pass, from, bit, BishopLines{});
            break;
        case ROOK:
            slide(pass, from, bit, RookLines{});
            break;
        case QUEEN:
            slide(pass, from, bit, KingOrQueenLines{});
            break;
        case KING:
            leap(pass, from, bit, KING_DIRECTIONS, true);
            break;
        default:
            break;
    }
}

// Castling needs the right (which vouches for king and rook on their
// squares), empty squares between them, and no attack on the king's square,
// the square it crosses or the one it lands on. Kingside comes first.
template <int SIDE>
GENERATOR_STEP void add_castlings(Pass& pass, const PlyState& ply) {
    const int base = SIDE == WHITE ? 0 : E8 - E1;
    const int kingside = SIDE == WHITE ? WHITE_KINGSIDE : BLACK_KINGSIDE;
    const int queenside = SIDE == WHITE ? WHITE_QUEENSIDE : BLACK_QUEENSIDE;
    const std::uint64_t enemy = pass.king_may_not_enter;
    const std::int8_t* board = pass.board;
    // The rights alone do not vouch for the king: in a position that was
    // never reachable it may have been captured on its square.
    if (board[E1 + base] != KING * SIDE) return;
    if (ply.castling[kingside] && board[F1 + base] == EMPTY && board[G1 + base] == EMPTY &&
        !(enemy & (mask_of(E1 + base) | mask_of(F1 + base) | mask_of(G1 + base))))
        pass.add(E1 + base, G1 + base);
    if (ply.castling[queenside] && board[D1 + base] == EMPTY && board[C1 + base] == EMPTY &&
        board[B1 + base] == EMPTY && !(enemy & (mask_of(E1 + base) | mask_of(D1 + base) | mask_of(C1 + base))))
        pass.add(E1 + base, C1 + base);
}

// Attack-map mode: only the squares attacked count, not the order in which
// they are found, so the pieces are taken kind by kind.
template <int SIDE>
void build_attacks(SearchState& state) {
    const std::uint64_t* kinds = kinds_of<SIDE>(state);
    const std::uint64_t occupied = state.white_pieces | state.black_pieces;
    std::uint64_t attacked = pawn_attacks_of<SIDE>(kinds[PAWN]);
    if (state.knight_slide_flag == KNIGHT_RIDES) {
        attacked |= attacks_of_sliders(kinds[KNIGHT], KnightLines{}, occupied);
    } else {
        for (std::uint64_t knights = kinds[KNIGHT]; knights != 0; knights &= knights - 1)
            attacked |= step_targets.knight[__builtin_ctzll(knights)];
    }
    attacked |= attacks_of_sliders(kinds[BISHOP] | kinds[QUEEN], BishopLines{}, occupied);
    attacked |= attacks_of_sliders(kinds[ROOK] | kinds[QUEEN], RookLines{}, occupied);
    for (std::uint64_t kings = kinds[KING]; kings != 0; kings &= kings - 1)
        attacked |= step_targets.king[__builtin_ctzll(kings)];
    attacks_of<SIDE>(state) = attacked;
}

// Counting mode: how many moves move mode would list, without the list.
// The lines of one piece never overlap, so a piece's targets can be counted
// together; different pieces' targets may coincide and are counted apart.
template <int SIDE>
int count_pawn_moves(std::uint64_t pawns, std::uint64_t empty, std::uint64_t capturable) {
    constexpr std::uint64_t last_rank = SIDE == WHITE ? RANK_8 : RANK_1;
    constexpr std::uint64_t start_rank = SIDE == WHITE ? RANK_1 << 8 : RANK_8 >> 8;
    const std::uint64_t pushes = one_rank_forward<SIDE>(pawns) & empty;
    const std::uint64_t double_steps = one_rank_forward<SIDE>(one_rank_forward<SIDE>(pawns & start_rank) & empty) & empty;
    const std::uint64_t towards_a = SIDE == WHITE ? (pawns & ~FILE_A) << 7 : (pawns & ~FILE_A) >> 9;
    const std::uint64_t towards_h = SIDE == WHITE ? (pawns & ~FILE_H) << 9 : (pawns & ~FILE_H) >> 7;
    int count = __builtin_popcountll(double_steps);
    // A move onto the last rank is four promotions.
    for (const std::uint64_t targets : {pushes, towards_a & capturable, towards_h & capturable})
        count += __builtin_popcountll(targets & ~last_rank) + 4 * __builtin_popcountll(targets & last_rank);
    return count;
}

template <typename LINES>
int count_slider_moves(std::uint64_t pieces, LINES lines, std::uint64_t occupied, std::uint64_t own,
                       std::uint64_t& attacked) {
    int count = 0;
    for (; pieces != 0; pieces &= pieces - 1) {
        const std::uint64_t targets = reach_of(lines, __builtin_ctzll(pieces), occupied);
        attacked |= targets;
        count += __builtin_popcountll(targets & ~own);
    }
    return count;
}

template <int SIDE>
int count_castlings(const SearchState& state, const PlyState& ply) {
    std::uint8_t from[2];
    std::uint8_t to[2];
    Pass pass{state.board, from, to, 0, 0, 0, 0, attacks_of<-SIDE>(state)};
    add_castlings<SIDE>(pass, ply);
    return pass.count;
}

// Also builds the side's attack map, as move mode does.
template <int SIDE>
int count_moves(SearchState& state, const PlyState& ply) {
    const std::uint64_t* kinds = kinds_of<SIDE>(state);
    const std::uint64_t own = pieces_of<SIDE>(state);
    const std::uint64_t occupied = state.white_pieces | state.black_pieces;
    std::uint64_t capturable = pieces_of<-SIDE>(state);
    if (ply.en_passant_square != 0) capturable |= mask_of(ply.en_passant_square);
    std::uint64_t attacked = pawn_attacks_of<SIDE>(kinds[PAWN]);
    int count = count_pawn_moves<SIDE>(kinds[PAWN], ~occupied, capturable);
    if (state.knight_slide_flag == KNIGHT_RIDES) {
        count += count_slider_moves(kinds[KNIGHT], KnightLines{}, occupied, own, attacked);
    } else {
        for (std::uint64_t knights = kinds[KNIGHT]; knights != 0; knights &= knights - 1) {
            const std::uint64_t targets = step_targets.knight[__builtin_ctzll(knights)];
            attacked |= targets;
            count += __builtin_popcountll(targets & ~own);
        }
    }
    count += count_slider_moves(kinds[BISHOP], BishopLines{}, occupied, own, attacked);
    count += count_slider_moves(kinds[ROOK], RookLines{}, occupied, own, attacked);
    count += count_slider_moves(kinds[QUEEN], KingOrQueenLines{}, occupied, own, attacked);
    for (std::uint64_t kings = kinds[KING]; kings != 0; kings &= kings - 1) {
        const std::uint64_t targets = step_targets.king[__builtin_ctzll(kings)];
        attacked |= targets;
        count += __builtin_popcountll(targets & ~own & ~attacks_of<-SIDE>(state));
    }
    attacks_of<SIDE>(state) = attacked;
    return count + count_castlings<SIDE>(state, ply);
}

// A position whose list will never be used still counts towards the largest
// list met.
void note_move_count(SearchState& state, int count) {
    if (count > state.largest_move_count) state.largest_move_count = count;
}

// Move mode: visits the side's pieces in rising square order (the order of
// a board scan from a1 to h8), building its list and its attack map.
template <int SIDE>
void generate(SearchState& state, PlyState& ply) {
    Pass pass{state.board, ply.move_from, ply.move_to, 0, 0, pieces_of<SIDE>(state),
              state.white_pieces | state.black_pieces, attacks_of<-SIDE>(state)};
    const int en_passant_square = ply.en_passant_square;
    const bool knights_ride = state.knight_slide_flag == KNIGHT_RIDES;
    for (std::uint64_t pieces = pass.own; pieces != 0; pieces &= pieces - 1)
        walk_piece<SIDE>(pass, __builtin_ctzll(pieces), en_passant_square, knights_ride);
    attacks_of<SIDE>(state) = pass.attacked;
    add_castlings<SIDE>(pass, ply);
    ply.move_count = pass.count;
    ply.move_index = 0;
    if (pass.count > state.largest_move_count) state.largest_move_count = pass.count;
    ply.move_from[pass.count] = LIST_END;
}

// ---- make and take back ----

// Puts a piece of the side's on the square into the occupancy bits, or
// takes it out (kind: the piece code without colour).
template <int SIDE>
void flip_piece_bit(SearchState& state, int kind, int square) {
    const std::uint64_t mask = mask_of(square);
    pieces_of<SIDE>(state) ^= mask;
    kinds_of<SIDE>(state)[kind] ^= mask;
}

// Moves the rook that goes with a castling king move, `back` for take back.
template <int SIDE>
void move_castling_rook(SearchState& state, int king_from, int king_to, bool back) {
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
    state.board[to] = state.board[from];
    state.board[from] = EMPTY;
    flip_piece_bit<SIDE>(state, ROOK, from);
    flip_piece_bit<SIDE>(state, ROOK, to);
}

void lose_castling_rights(std::int8_t* castling, int from, int to) {
    if (!(castling[0] | castling[1] | castling[2] | castling[3])) return;
    // A move from or onto a corner or a king's square ends the rights that
    // need the piece standing there (a capture on the king's square can only
    // happen in a position that could never arise, but must not leave the
    // rights behind).
    if (from == H1 || from == E1 || to == H1 || to == E1) castling[WHITE_KINGSIDE] = 0;
    if (from == A1 || from == E1 || to == A1 || to == E1) castling[WHITE_QUEENSIDE] = 0;
    if (from == H8 || from == E8 || to == H8 || to == E8) castling[BLACK_KINGSIDE] = 0;
    if (from == A8 || from == E8 || to == A8 || to == E8) castling[BLACK_QUEENSIDE] = 0;
}

void follow_tracker(Tracker& tracker, int from, int to) {
    if (from == tracker.square)
        tracker.square = to;
    else
        --tracker.allowance;
}

bool breaks_mating_move_conditions(const SearchState& state, int moved_piece, int captured_content) {
    const MateConditions& wanted = state.conditions;
    if (wanted.square != NO_SQUARE && state.board[wanted.square] != wanted.content) return true;
    if (wanted.movemating_piece != ANY_PIECE && wanted.movemating_piece != moved_piece) return true;
    if (wanted.matecaptured_piece != ANY_PIECE && wanted.matecaptured_piece != captured_content) return true;
    return false;
}

// Places the move on the board and notes what take back needs.
template <int SIDE>
void play_on_board(SearchState& state, PlyState& before, PlyState& after, int from, int to_byte) {
    std::int8_t* board = state.board;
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
            flip_piece_bit<-SIDE>(state, PAWN, passed_pawn);
        }
    }
    const int captured = board[to];
    before.moved_piece = piece;
    before.captured_content = captured;
    before.target_square = to;

    follow_tracker(SIDE == state.mating_side ? after.mating_tracker : after.mated_tracker, from, to);

    after.white_king_square = before.white_king_square;
    after.black_king_square = before.black_king_square;
    if (piece == KING * SIDE) {
        (SIDE == WHITE ? after.white_king_square : after.black_king_square) = to;
        move_castling_rook<SIDE>(state, from, to, false);
    }
    lose_castling_rights(after.castling, from, to);

    board[to] = static_cast<std::int8_t>(placed);
    board[from] = EMPTY;
    flip_piece_bit<SIDE>(state, piece * SIDE, from);
    flip_piece_bit<SIDE>(state, placed * SIDE, to);
    if (captured != EMPTY) flip_piece_bit<-SIDE>(state, -captured * SIDE, to);
}

// A move of a series that is not its last: the same side moves again. It
// may not give check, since the other side gets no move to answer it, nor
// leave its own king in check; and no en passant capture follows it, since
// the other side does not move next.
template <int SIDE>
bool continue_series(SearchState& state, PlyState& before, PlyState& after, int own_king, bool gives_check) {
    if (gives_check) return true;
    build_attacks<-SIDE>(state);
    if (attacks_of<-SIDE>(state) & mask_of(own_king)) return true;
    state.side_to_move = SIDE;
    after.en_passant_square = 0;
    generate<SIDE>(state, after);
    before.legal_reply_found = true;
    return false;
}

template <int SIDE>
bool make_move_for(SearchState& state, PlyState& before, PlyState& after, int next_ply) {
    ++state.moves_searched;
    after.mating_tracker = before.mating_tracker;
    after.mated_tracker = before.mated_tracker;
    std::memcpy(after.castling, before.castling, sizeof after.castling);
    after.legal_reply_found = false;

    const int index = before.move_index;
    play_on_board<SIDE>(state, before, after, before.move_from[index], before.move_to[index]);
    state.side_to_move = -SIDE;
    state.current_ply = next_ply;

    const int target_depth = state.target_depth;
    if (next_ply == target_depth && breaks_mating_move_conditions(state, before.moved_piece, before.captured_content))
        return true;
    if (next_ply <= target_depth && (after.mating_tracker.allowance < 0 || after.mated_tracker.allowance < 0))
        return true;

    build_attacks<SIDE>(state);
    const int own_king = SIDE == WHITE ? after.white_king_square : after.black_king_square;
    const int other_king = SIDE == WHITE ? after.black_king_square : after.white_king_square;
    const bool gives_check = attacks_of<SIDE>(state) & mask_of(other_king);
    before.gave_check = gives_check;
    if (next_ply < state.play_rules.series_moves)
        return continue_series<SIDE>(state, before, after, own_king, gives_check);
    if (target_depth > 0 && next_ply >= target_depth) {
        // The list of this ply would never be walked: a last move that
        // does not check as the goal asks (a mate checks, a stalemate does
        // not) is refused whether legal or not, and a reply to the last
        // move is taken back at once. Only its length counts.
        if (next_ply == target_depth && gives_check != (state.play_rules.goal == Goal::MATE)) {
            note_move_count(state, count_moves<-SIDE>(state, after));
            return true;
        }
        if (next_ply > target_depth) {
            note_move_count(state, count_moves<-SIDE>(state, after));
            if (attacks_of<-SIDE>(state) & mask_of(own_king)) return true;
            before.legal_reply_found = true;
            return false;
        }
    }
    generate<-SIDE>(state, after);
    if (attacks_of<-SIDE>(state) & mask_of(own_king)) return true;
    before.legal_reply_found = true;
    return false;
}

template <int SIDE>
void take_back_for(SearchState& state, PlyState& before) {
    std::int8_t* board = state.board;
    const int from = before.move_from[before.move_index];
    const int to = before.target_square;
    const int piece = before.moved_piece;
    const int captured = before.captured_content;
    flip_piece_bit<SIDE>(state, board[to] * SIDE, to);  // the promoted piece after a promotion
    flip_piece_bit<SIDE>(state, piece * SIDE, from);
    if (captured != EMPTY) flip_piece_bit<-SIDE>(state, -captured * SIDE, to);
    board[from] = static_cast<std::int8_t>(piece);
    board[to] = static_cast<std::int8_t>(captured);
    if (piece == KING * SIDE) move_castling_rook<SIDE>(state, from, to, true);
    if (piece == PAWN * SIDE && captured == EMPTY && (to - from == 9 * SIDE || to - from == 11 * SIDE)) {
        const int passed_pawn = to - 10 * SIDE;
        board[passed_pawn] = static_cast<std::int8_t>(-PAWN * SIDE);
        flip_piece_bit<-SIDE>(state, PAWN, passed_pawn);
    }
    ++before.move_index;
}

#undef GENERATOR_STEP

}  // namespace

void build_attack_map(SearchState& state, int side) {
    if (side == WHITE)
        build_attacks<WHITE>(state);
    else
        build_attacks<BLACK>(state);
}

int count_moves(SearchState& state, int side) {
    if (side == WHITE) return count_moves<WHITE>(state, state.plies[state.current_ply]);
    return count_moves<BLACK>(state, state.plies[state.current_ply]);
}

void generate_moves(SearchState& state, int side) {
    if (side == WHITE)
        generate<WHITE>(state, state.plies[state.current_ply]);
    else
        generate<BLACK>(state, state.plies[state.current_ply]);
}

bool make_move(SearchState& state) {
    const int ply = state.current_ply;
    if (state.side_to_move == WHITE) return make_move_for<WHITE>(state, state.plies[ply], state.plies[ply + 1], ply + 1);
    return make_move_for<BLACK>(state, state.plies[ply], state.plies[ply + 1], ply + 1);
}

void take_back(SearchState& state) {
    const int ply = state.current_ply - 1;
    state.current_ply = ply;
    // The side that moved: in a series it is also the side to move now.
    state.side_to_move = state.plies[ply].moved_piece > 0 ? WHITE : BLACK;
    if (state.side_to_move == WHITE)
        take_back_for<WHITE>(state, state.plies[ply]);
    else
        take_back_for<BLACK>(state, state.plies[ply]);
}

}  // namespace marvelon
