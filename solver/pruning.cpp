#include "pruning.h"

#include <cstring>

#include "conditions.h"
#include "lines.h"
#include "moves.h"
#include "position.h"

namespace marvelon {

namespace {

using namespace lines;

// Lines 0..7 are the queen's (the odd ones diagonal), 8..15 the knight's,
// along which only a nightrider moves.
constexpr int QUEEN_LINES = 8;
constexpr int ALL_LINES = 16;

int line_count() { return knight_slide_flag == KNIGHT_RIDES ? ALL_LINES : QUEEN_LINES; }

int colour_index(int side) { return side == WHITE ? 0 : 1; }

int absolute(int value) { return value < 0 ? -value : value; }

// The pieces of the side that move any distance along the line.
std::uint64_t riders_along(int side, int line) {
    const std::uint64_t* kinds = pieces_by_kind[colour_index(side)];
    if (line >= QUEEN_LINES) return kinds[KNIGHT];
    return kinds[QUEEN] | (line % 2 != 0 ? kinds[BISHOP] : kinds[ROOK]);
}

// The bit of the nearest piece from a bit along a line, -1 when there is none.
int nearest_on_line(int line, int bit, std::uint64_t occupied) {
    const std::uint64_t pieces = sliding_lines.bits[line][bit] & occupied;
    if (pieces == 0) return -1;
    return DIRECTION_STEPS[line] > 0 ? __builtin_ctzll(pieces) : 63 - __builtin_clzll(pieces);
}

std::uint64_t one_rank_forward(int side, std::uint64_t bits) { return side == WHITE ? bits << 8 : bits >> 8; }

std::uint64_t pawn_captures(int side, std::uint64_t pawns) {
    return side == WHITE ? pawn_attacks_of<WHITE>(pawns) : pawn_attacks_of<BLACK>(pawns);
}

// The rank a side's pawns start on, and the one they promote from.
std::uint64_t start_rank(int side) { return side == WHITE ? RANK_1 << 8 : RANK_8 >> 8; }
std::uint64_t last_but_one_rank(int side) { return start_rank(-side); }

int king_square_of(int side) {
    const PlyState& ply = plies[current_ply];
    return side == WHITE ? ply.white_king_square : ply.black_king_square;
}

// For each piece kind, the squares from which a piece of the side would
// attack the king on king_bit (as the board stands now).
void find_checking_squares(MoveFilter& filter, int side, int king_bit, std::uint64_t occupied) {
    const std::uint64_t diagonal = reach_of(BishopLines{}, king_bit, occupied);
    const std::uint64_t straight = reach_of(RookLines{}, king_bit, occupied);
    std::memset(filter.checking_squares, 0, sizeof filter.checking_squares);
    filter.checking_squares[PAWN] = pawn_attacks.bits[colour_index(-side)][king_bit];
    filter.checking_squares[KNIGHT] = knight_slide_flag == KNIGHT_RIDES ? reach_of(KnightLines{}, king_bit, occupied)
                                                                        : step_targets.knight[king_bit];
    filter.checking_squares[BISHOP] = diagonal;
    filter.checking_squares[ROOK] = straight;
    filter.checking_squares[QUEEN] = diagonal | straight;
}

// ---- one ply left: the mating move ----

// A move gives check by the piece that lands (checking squares), by opening
// a line of a rider of its side onto the king (a move from a line between
// them, or of the rider itself along the line away from the king), by the
// rook of a castling, by the removal of a pawn taken en passant or by the
// piece a pawn promotes to. Lines of the king that hold no rider of the side
// can open nothing.
void prepare_mating_move_filter(MoveFilter& filter) {
    const int side = side_to_move;
    const int king_bit = bit_of(king_square_of(-side));
    find_checking_squares(filter, side, king_bit, white_pieces | black_pieces);
    filter.uncovering_squares = 0;
    for (int line = 0; line < line_count(); ++line) {
        const std::uint64_t squares = sliding_lines.bits[line][king_bit];
        if (squares & riders_along(side, line)) filter.uncovering_squares |= squares;
    }
}

bool mating_move_may_count(int from, int to_byte) {
    if (movemating_piece != ANY_PIECE && board[from] != movemating_piece) return false;
    const int target = is_promotion_code(to_byte) ? promotion_target(from, to_byte, side_to_move) : to_byte;
    return matecaptured_piece == ANY_PIECE || board[target] == matecaptured_piece;
}

bool may_give_check(const MoveFilter& filter, int from, int to_byte) {
    if (mask_of(from) & filter.uncovering_squares) return true;
    if (is_promotion_code(to_byte)) return true;
    const int kind = absolute(board[from]);
    if (kind == KING) return absolute(to_byte - from) == 2;  // castling: the rook may check
    if (kind == PAWN && board[to_byte] == EMPTY && (to_byte - from) % 10 != 0) return true;  // en passant
    return (mask_of(to_byte) & filter.checking_squares[kind]) != 0;
}

// ---- two plies left: the mated side's move before the mating move ----

// True when a piece of the side stands on a line of the king and either is
// a rider of that line itself (it checks, and keeps checking when it
// withdraws along the line) or stands before one (moving away uncovers it).
bool has_uncovering_piece(int side, int king_bit, std::uint64_t occupied, std::uint64_t own) {
    for (int line = 0; line < line_count(); ++line) {
        const std::uint64_t riders = riders_along(side, line);
        if (riders == 0) continue;
        const int first = nearest_on_line(line, king_bit, occupied);
        if (first < 0 || !((own >> first) & 1)) continue;
        if ((riders >> first) & 1) return true;
        const int second = nearest_on_line(line, first, occupied);
        if (second >= 0 && ((riders >> second) & 1)) return true;
    }
    return false;
}

bool pawn_may_check(const MoveFilter& filter, int side, std::uint64_t occupied, std::uint64_t other) {
    const std::uint64_t pawns = pieces_by_kind[colour_index(side)][PAWN];
    const std::uint64_t checking = filter.checking_squares[PAWN];
    const std::uint64_t pushes = one_rank_forward(side, pawns) & ~occupied;
    const std::uint64_t double_steps = one_rank_forward(side, pushes & one_rank_forward(side, start_rank(side))) & ~occupied;
    return ((pushes | double_steps | (pawn_captures(side, pawns) & other)) & checking) != 0;
}

template <typename LINES>
bool riders_may_check(std::uint64_t pieces, LINES lines, std::uint64_t occupied, std::uint64_t own,
                      std::uint64_t checking) {
    for (; pieces != 0; pieces &= pieces - 1)
        if (reach_of(lines, __builtin_ctzll(pieces), occupied) & ~own & checking) return true;
    return false;
}

bool knights_may_check(const MoveFilter& filter, std::uint64_t knights, std::uint64_t occupied, std::uint64_t own) {
    const std::uint64_t checking = filter.checking_squares[KNIGHT];
    if (knight_slide_flag == KNIGHT_RIDES) return riders_may_check(knights, KnightLines{}, occupied, own, checking);
    for (; knights != 0; knights &= knights - 1)
        if (step_targets.knight[__builtin_ctzll(knights)] & ~own & checking) return true;
    return false;
}

// Whether the side (not to move) has a move that may give check as the
// board stands: castling and promotions are taken to give one.
bool side_may_give_check(const MoveFilter& filter, int side, int king_bit) {
    const std::uint64_t* kinds = pieces_by_kind[colour_index(side)];
    const std::uint64_t own = side == WHITE ? white_pieces : black_pieces;
    const std::uint64_t other = side == WHITE ? black_pieces : white_pieces;
    const std::uint64_t occupied = own | other;
    const std::int8_t* castling = plies[current_ply].castling;
    const bool may_castle = side == WHITE ? castling[WHITE_KINGSIDE] | castling[WHITE_QUEENSIDE]
                                          : castling[BLACK_KINGSIDE] | castling[BLACK_QUEENSIDE];
    if (may_castle || (kinds[PAWN] & last_but_one_rank(side))) return true;
    return pawn_may_check(filter, side, occupied, other) || knights_may_check(filter, kinds[KNIGHT], occupied, own) ||
           riders_may_check(kinds[BISHOP], BishopLines{}, occupied, own, filter.checking_squares[BISHOP]) ||
           riders_may_check(kinds[ROOK], RookLines{}, occupied, own, filter.checking_squares[ROOK]) ||
           riders_may_check(kinds[QUEEN], KingOrQueenLines{}, occupied, own, filter.checking_squares[QUEEN]) ||
           has_uncovering_piece(side, king_bit, occupied, own);
}

// When the mating side has no check in hand, the mated side's move must
// make one possible: by its king moving, by leaving a square that opens a
// line (of the mated king, or of a rider of the mating side) or that lets a
// pawn of the mating side advance, by arriving where a pawn of the mating
// side can take it, by a double step (en passant), or by taking a pawn en
// passant. Any other move leaves the mating side without a check.
void prepare_last_reply_filter(MoveFilter& filter) {
    const int side = -side_to_move;  // the mating side
    const int king_bit = bit_of(king_square_of(side_to_move));
    find_checking_squares(filter, side, king_bit, white_pieces | black_pieces);
    if (side_may_give_check(filter, side, king_bit)) {
        filter.kind = FilterKind::NOTHING;
        return;
    }
    std::uint64_t uncovering = 0;
    bool has_riders = false;
    for (int line = 0; line < line_count(); ++line) {
        std::uint64_t riders = riders_along(side, line);
        if (riders == 0) continue;
        has_riders = true;
        uncovering |= sliding_lines.bits[line][king_bit];
        for (; riders != 0; riders &= riders - 1) uncovering |= sliding_lines.bits[line][__builtin_ctzll(riders)];
    }
    const std::uint64_t pawns = pieces_by_kind[colour_index(side)][PAWN];
    const std::uint64_t pushes = one_rank_forward(side, pawns);
    const std::uint64_t double_steps = one_rank_forward(side, pushes & one_rank_forward(side, start_rank(side)));
    uncovering |= pushes | double_steps;
    filter.uncovering_squares = uncovering;
    filter.arrival_squares = pawn_captures(side, pawns);
    // Without riders the mating side checks only with pawns and knights
    // (the king gives no check), so the king can walk into a check only on
    // a square one of them may attack after one move.
    filter.king_squares = ~std::uint64_t{0};
    if (has_riders) return;
    std::uint64_t king_squares = pawn_captures(side, pushes | double_steps | filter.arrival_squares);
    for (std::uint64_t knights = pieces_by_kind[colour_index(side)][KNIGHT]; knights != 0; knights &= knights - 1)
        for (std::uint64_t leaps = step_targets.knight[__builtin_ctzll(knights)]; leaps != 0; leaps &= leaps - 1)
            king_squares |= step_targets.knight[__builtin_ctzll(leaps)];
    filter.king_squares = king_squares;
}

bool may_allow_check(const MoveFilter& filter, int from, int to_byte) {
    const int kind = absolute(board[from]);
    if (mask_of(from) & filter.uncovering_squares) return true;
    if (kind == KING) return absolute(to_byte - from) == 2 || (mask_of(to_byte) & filter.king_squares);
    const int target = is_promotion_code(to_byte) ? promotion_target(from, to_byte, side_to_move) : to_byte;
    if (mask_of(target) & filter.arrival_squares) return true;
    if (kind != PAWN) return false;
    const int step = target - from;
    return absolute(step) == 20 || (step % 10 != 0 && board[target] == EMPTY);
}

// ---- the replies to a checking mating move ----

// A reply to a check is legal only if the king moves, or the checking piece
// is taken, or a piece steps between it and the king (single check); an en
// passant capture is always tried.
void prepare_evasion_filter(MoveFilter& filter) {
    const int side = side_to_move;  // in check
    const int king_bit = bit_of(king_square_of(side));
    const std::uint64_t occupied = white_pieces | black_pieces;
    find_checking_squares(filter, -side, king_bit, occupied);
    const std::uint64_t* kinds = pieces_by_kind[colour_index(-side)];
    std::uint64_t checkers = step_targets.king[king_bit] & kinds[KING];
    for (int kind = PAWN; kind <= QUEEN; ++kind) checkers |= filter.checking_squares[kind] & kinds[kind];
    if (checkers == 0 || (checkers & (checkers - 1)) != 0) {
        filter.arrival_squares = checkers == 0 ? ~std::uint64_t{0} : 0;  // no check found: anything goes
        return;
    }
    const int checker = __builtin_ctzll(checkers);
    std::uint64_t resolving = checkers;
    for (int line = 0; line < line_count(); ++line) {
        const std::uint64_t squares = sliding_lines.bits[line][king_bit];
        if ((squares >> checker) & 1) resolving |= squares & ~sliding_lines.bits[line][checker];
    }
    filter.arrival_squares = resolving;
}

bool may_get_out_of_check(const MoveFilter& filter, int from, int to_byte) {
    const int kind = absolute(board[from]);
    if (kind == KING) return true;
    const int target = is_promotion_code(to_byte) ? promotion_target(from, to_byte, side_to_move) : to_byte;
    if (mask_of(target) & filter.arrival_squares) return true;
    return kind == PAWN && (target - from) % 10 != 0 && board[target] == EMPTY;
}

// ---- memory ----

struct NoSolutionMemory {
    PositionKey entries[NO_SOLUTION_ENTRIES];
    std::uint64_t search_number;  // 0: nothing stored since start-up
};

NoSolutionMemory memory;

constexpr std::uint64_t LAST_SEARCH_NUMBER = 0xFFFF;
constexpr int SEARCH_NUMBER_SHIFT = 48;

std::uint64_t state_bits(const PlyState& ply, int plies_left) {
    std::uint64_t bits = 0;
    for (int right = 0; right < 4; ++right) bits |= std::uint64_t(ply.castling[right] != 0) << right;
    bits |= std::uint64_t(ply.en_passant_square & 0x7F) << 4;
    bits |= std::uint64_t(plies_left & 0x3F) << 11;
    bits |= std::uint64_t(ply.mating_tracker.square & 0x7F) << 17;
    bits |= std::uint64_t(static_cast<std::uint8_t>(ply.mating_tracker.allowance)) << 24;
    bits |= std::uint64_t(ply.mated_tracker.square & 0x7F) << 32;
    bits |= std::uint64_t(static_cast<std::uint8_t>(ply.mated_tracker.allowance)) << 39;
    return bits | memory.search_number << SEARCH_NUMBER_SHIFT;
}

std::size_t slot_of(const PositionKey& key) {
    std::uint64_t mixed = key.state * 0x9E3779B97F4A7C15ull;
    mixed ^= key.planes[0] * 0xC2B2AE3D27D4EB4Full;
    mixed ^= key.planes[1] * 0x165667B19E3779F9ull;
    mixed ^= key.planes[2] * 0xD6E8FEB86659FD93ull;
    mixed ^= key.planes[3] * 0xFF51AFD7ED558CCDull;
    mixed ^= mixed >> 29;
    mixed *= 0xBF58476D1CE4E5B9ull;
    mixed ^= mixed >> 32;
    return static_cast<std::size_t>(mixed & (NO_SOLUTION_ENTRIES - 1));
}

bool same_key(const PositionKey& a, const PositionKey& b) {
    return a.state == b.state && a.planes[0] == b.planes[0] && a.planes[1] == b.planes[1] &&
           a.planes[2] == b.planes[2] && a.planes[3] == b.planes[3];
}

}  // namespace

void prepare_move_filter(MoveFilter& filter, int plies_left) {
    switch (plies_left) {
        case 0:
            filter.kind = FilterKind::CHECK_EVASION;
            prepare_evasion_filter(filter);
            return;
        case 1:
            filter.kind = FilterKind::MATING_MOVE;
            prepare_mating_move_filter(filter);
            return;
        case 2:
            filter.kind = FilterKind::LAST_REPLY;
            prepare_last_reply_filter(filter);
            return;
        default:
            filter.kind = FilterKind::NOTHING;
    }
}

bool filter_admits(const MoveFilter& filter, int from, int to_byte) {
    switch (filter.kind) {
        case FilterKind::MATING_MOVE:
            return mating_move_may_count(from, to_byte) && may_give_check(filter, from, to_byte);
        case FilterKind::LAST_REPLY: return may_allow_check(filter, from, to_byte);
        case FilterKind::CHECK_EVASION: return may_get_out_of_check(filter, from, to_byte);
        case FilterKind::NOTHING: break;
    }
    return true;
}

void start_no_solution_memory() {
    if (++memory.search_number > LAST_SEARCH_NUMBER) {
        std::memset(memory.entries, 0, sizeof memory.entries);
        memory.search_number = 1;
    }
}

PositionKey current_position_key(int plies_left) {
    // The square's code: 1..6 for a white pawn..king, 9..14 for a black one.
    PositionKey key{};
    for (int kind = PAWN; kind <= KING; ++kind) {
        const int codes[2] = {kind - 1, kind + 7};
        for (int colour = 0; colour < 2; ++colour)
            for (int plane = 0; plane < 4; ++plane)
                if ((codes[colour] >> plane) & 1) key.planes[plane] |= pieces_by_kind[colour][kind];
    }
    key.state = state_bits(plies[current_ply], plies_left);
    return key;
}

bool known_without_solution(const PositionKey& key) { return same_key(memory.entries[slot_of(key)], key); }

void remember_no_solution(const PositionKey& key) { memory.entries[slot_of(key)] = key; }

void reset_no_solution_memory() {
    if (memory.search_number != 0) std::memset(memory.entries, 0, sizeof memory.entries);
    memory.search_number = 0;
}

}  // namespace marvelon
