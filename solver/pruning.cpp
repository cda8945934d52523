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

int line_count(const SearchState& s) { return s.knight_slide_flag == KNIGHT_RIDES ? ALL_LINES : QUEEN_LINES; }

int colour_index(int side) { return side == WHITE ? 0 : 1; }

int absolute(int value) { return value < 0 ? -value : value; }

// The pieces of the side that move any distance along the line.
std::uint64_t riders_along(const SearchState& s, int side, int line) {
    const std::uint64_t* kinds = s.pieces_by_kind[colour_index(side)];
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

int king_square_of(const SearchState& s, int side) {
    const PlyState& ply = s.plies[s.current_ply];
    return side == WHITE ? ply.white_king_square : ply.black_king_square;
}

// For each piece kind, the squares from which a piece of the side would
// attack the king on king_bit (as the board stands now).
void find_checking_squares(const SearchState& s, MoveFilter& filter, int side, int king_bit, std::uint64_t occupied) {
    const std::uint64_t diagonal = reach_of(BishopLines{}, king_bit, occupied);
    const std::uint64_t straight = reach_of(RookLines{}, king_bit, occupied);
    std::memset(filter.checking_squares, 0, sizeof filter.checking_squares);
    filter.checking_squares[PAWN] = pawn_attacks.bits[colour_index(-side)][king_bit];
    filter.checking_squares[KNIGHT] = s.knight_slide_flag == KNIGHT_RIDES ? reach_of(KnightLines{}, king_bit, occupied)
                                                                        : step_targets.knight[king_bit];
    filter.checking_squares[BISHOP] = diagonal;
    filter.checking_squares[ROOK] = straight;
    filter.checking_squares[QUEEN] = diagonal | straight;
}

// ---- flight squares ----

// A mate leaves the king no flight. When the mating side has no rider (no
// bishop, rook or queen, no nightrider, no pawn about to promote, no
// castling rook), what it attacks does not depend on lines: after one more
// move it attacks at most what its pawns, knights and king attack from
// where they stand or from a square one move away. A free square next to
// the mated king outside that set stays a flight whatever the mating move.
bool attacks_without_lines(const SearchState& s, int side, bool promotions_allowed = false) {
    const std::uint64_t* kinds = s.pieces_by_kind[colour_index(side)];
    const std::int8_t* castling = s.plies[s.current_ply].castling;
    const bool may_castle = side == WHITE ? castling[WHITE_KINGSIDE] | castling[WHITE_QUEENSIDE]
                                          : castling[BLACK_KINGSIDE] | castling[BLACK_QUEENSIDE];
    const bool knights_ride = s.knight_slide_flag == KNIGHT_RIDES && kinds[KNIGHT] != 0;
    return !may_castle && !knights_ride && (kinds[BISHOP] | kinds[ROOK] | kinds[QUEEN]) == 0 &&
           (promotions_allowed || (kinds[PAWN] & last_but_one_rank(side)) == 0);
}

// Everything a man promoted on one of the squares may attack, whatever
// stands on its lines.
std::uint64_t promoted_cover(std::uint64_t squares) {
    std::uint64_t covered = 0;
    for (; squares != 0; squares &= squares - 1) {
        const int bit = __builtin_ctzll(squares);
        for (int line = 0; line < ALL_LINES; ++line) covered |= sliding_lines.bits[line][bit];
    }
    return covered;
}

std::uint64_t leaps_from(const std::uint64_t* targets, std::uint64_t squares) {
    std::uint64_t reached = 0;
    for (; squares != 0; squares &= squares - 1) reached |= targets[__builtin_ctzll(squares)];
    return reached;
}

std::uint64_t covered_after_one_move(const SearchState& s, int side) {
    const std::uint64_t* kinds = s.pieces_by_kind[colour_index(side)];
    const std::uint64_t pawns = kinds[PAWN];
    const std::uint64_t pushes = one_rank_forward(side, pawns);
    const std::uint64_t double_steps = one_rank_forward(side, pushes & one_rank_forward(side, start_rank(side)));
    const std::uint64_t pawn_squares = pawns | pushes | double_steps | pawn_captures(side, pawns);
    const std::uint64_t knight_squares = kinds[KNIGHT] | leaps_from(step_targets.knight, kinds[KNIGHT]);
    const std::uint64_t king_squares = kinds[KING] | leaps_from(step_targets.king, kinds[KING]);
    const std::uint64_t promotions = (pushes | pawn_captures(side, pawns)) & (RANK_1 | RANK_8);
    return pawn_captures(side, pawn_squares) | leaps_from(step_targets.knight, knight_squares) |
           leaps_from(step_targets.king, king_squares) | promoted_cover(promotions);
}

// Sets the flight fields for the king of -side on king_bit; false when the
// mating side has riders and flights cannot be judged this simply.
bool prepare_flights(const SearchState& s, MoveFilter& filter, int side, int king_bit) {
    filter.counts_flights = attacks_without_lines(s, side, true);
    if (!filter.counts_flights) return false;
    filter.covered_squares = covered_after_one_move(s, side);
    filter.mated_pieces = side == WHITE ? s.black_pieces : s.white_pieces;
    filter.open_flights = step_targets.king[king_bit] & ~filter.mated_pieces & ~filter.covered_squares;
    return true;
}

// How many moves a pawn of the side on the bit needs to reach the last rank.
int moves_to_promote(int side, int bit) {
    const int rank = bit / 8 + 1;
    const int distance = side == WHITE ? 8 - rank : rank - 1;
    return distance == 6 ? 5 : distance;  // a double step from the start rank
}

bool may_promote_within(const SearchState& s, int side, int moves) {
    for (std::uint64_t pawns = s.pieces_by_kind[colour_index(side)][PAWN]; pawns != 0; pawns &= pawns - 1)
        if (moves_to_promote(side, __builtin_ctzll(pawns)) <= moves) return true;
    return false;
}

// What the side's pawns, knights and king may attack after `moves` (one or
// more) moves of theirs, ignoring what stands in the way: everything they
// may attack then, and what a piece that has just moved may attack (the
// mating move must give check, and without riders only the piece that
// moves gives it).
struct Coverage {
    std::uint64_t covered;
    std::uint64_t checkable;
};

Coverage coverage_after_moves(const SearchState& s, int side, int moves) {
    const std::uint64_t* kinds = s.pieces_by_kind[colour_index(side)];
    std::uint64_t pawns = kinds[PAWN];
    std::uint64_t knights = kinds[KNIGHT];
    std::uint64_t kings = kinds[KING];
    Coverage coverage{0, 0};
    for (int move = 0; move < moves; ++move) {
        const std::uint64_t pushes = one_rank_forward(side, pawns);
        const std::uint64_t pawn_steps =
            pushes | one_rank_forward(side, pushes & one_rank_forward(side, start_rank(side))) | pawn_captures(side, pawns);
        const std::uint64_t knight_leaps = leaps_from(step_targets.knight, knights);
        if (move == moves - 1)
            coverage.checkable = pawn_captures(side, pawn_steps) | leaps_from(step_targets.knight, knight_leaps);
        pawns |= pawn_steps;
        knights |= knight_leaps;
        kings |= leaps_from(step_targets.king, kings);
    }
    coverage.covered =
        pawn_captures(side, pawns) | leaps_from(step_targets.knight, knights) | leaps_from(step_targets.king, kings);
    return coverage;
}

bool may_castle_now(const SearchState& s, int side) {
    const std::int8_t* castling = s.plies[s.current_ply].castling;
    return side == WHITE ? castling[WHITE_KINGSIDE] | castling[WHITE_QUEENSIDE]
                         : castling[BLACK_KINGSIDE] | castling[BLACK_QUEENSIDE];
}

// ---- one ply left: the mating move ----

// A move gives check by the piece that lands (checking squares), by opening
// a line of a rider of its side onto the king (a move from a line between
// them, or of the rider itself along the line away from the king), by the
// rook of a castling, by the removal of a pawn taken en passant or by the
// piece a pawn promotes to. Lines of the king that hold no rider of the side
// can open nothing.
void prepare_mating_move_filter(const SearchState& s, MoveFilter& filter) {
    const int side = s.side_to_move;
    const int king_bit = bit_of(king_square_of(s, -side));
    // A flight no move can cover: no mate here.
    if (prepare_flights(s, filter, side, king_bit) && filter.open_flights != 0) {
        filter.kind = FilterKind::NO_MOVE;
        return;
    }
    find_checking_squares(s, filter, side, king_bit, s.white_pieces | s.black_pieces);
    filter.uncovering_squares = 0;
    for (int line = 0; line < line_count(s); ++line) {
        const std::uint64_t squares = sliding_lines.bits[line][king_bit];
        if (squares & riders_along(s, side, line)) filter.uncovering_squares |= squares;
    }
    // When no man of the mating side but the one that moves can be a rider,
    // what covers the king's neighbours after the move is known move by move.
    const std::uint64_t* kinds = s.pieces_by_kind[colour_index(side)];
    filter.judges_each_move = (kinds[BISHOP] | kinds[ROOK] | kinds[QUEEN]) == 0 &&
                              !(s.knight_slide_flag == KNIGHT_RIDES && kinds[KNIGHT] != 0);
    if (!filter.judges_each_move) return;
    filter.standing_cover = pawn_captures(side, kinds[PAWN]) | leaps_from(step_targets.knight, kinds[KNIGHT]) |
                            leaps_from(step_targets.king, kinds[KING]);
    filter.king_ring = step_targets.king[king_bit] & ~(side == WHITE ? s.black_pieces : s.white_pieces);
    filter.king_bit = king_bit;
}

// What a man of the kind attacks from the bit with the board occupied so.
std::uint64_t attacks_from(const SearchState& s, int kind, int side, int bit, std::uint64_t occupied) {
    switch (kind) {
        case PAWN: return pawn_attacks.bits[colour_index(side)][bit];
        case KNIGHT:
            return s.knight_slide_flag == KNIGHT_RIDES ? reach_of(KnightLines{}, bit, occupied) : step_targets.knight[bit];
        case BISHOP: return reach_of(BishopLines{}, bit, occupied);
        case ROOK: return reach_of(RookLines{}, bit, occupied);
        case QUEEN: return reach_of(KingOrQueenLines{}, bit, occupied);
        default: return step_targets.king[bit];
    }
}

// The mating move must leave the king no flight: its neighbours that the
// mated side leaves free must all be attacked after the move, by the men
// that stay (leapers and pawns, whose attacks lines do not change) or by
// the man that moved, looking through the king (who cannot step back along
// the line of a check).
bool may_leave_king_no_flight(const SearchState& s, const MoveFilter& filter, int from, int to_byte) {
    if (!filter.judges_each_move) return true;
    const int kind = absolute(s.board[from]);
    if (kind == KING) return true;  // castling: the rook moves too
    const bool promotes = is_promotion_code(to_byte);
    const int target = promotes ? promotion_target(from, to_byte, s.side_to_move) : to_byte;
    const int new_kind = promotes ? promotion_piece(to_byte) : kind;
    const std::uint64_t occupied =
        ((s.white_pieces | s.black_pieces) & ~mask_of(from) & ~(std::uint64_t{1} << filter.king_bit)) | mask_of(target);
    const std::uint64_t covered = filter.standing_cover | attacks_from(s, new_kind, s.side_to_move, bit_of(target), occupied);
    return (filter.king_ring & ~covered) == 0;
}

bool mating_move_may_count(const SearchState& s, int from, int to_byte) {
    if (s.conditions.movemating_piece != ANY_PIECE && s.board[from] != s.conditions.movemating_piece) return false;
    const int target = is_promotion_code(to_byte) ? promotion_target(from, to_byte, s.side_to_move) : to_byte;
    return s.conditions.matecaptured_piece == ANY_PIECE || s.board[target] == s.conditions.matecaptured_piece;
}

bool may_give_check(const SearchState& s, const MoveFilter& filter, int from, int to_byte) {
    if (mask_of(from) & filter.uncovering_squares) return true;
    if (is_promotion_code(to_byte)) return true;
    const int kind = absolute(s.board[from]);
    if (kind == KING) return absolute(to_byte - from) == 2;  // castling: the rook may check
    if (kind == PAWN && s.board[to_byte] == EMPTY && (to_byte - from) % 10 != 0) return true;  // en passant
    return (mask_of(to_byte) & filter.checking_squares[kind]) != 0;
}

// ---- two plies left: the mated side's move before the mating move ----

// True when a piece of the side stands on a line of the king and either is
// a rider of that line itself (it checks, and keeps checking when it
// withdraws along the line) or stands before one (moving away uncovers it).
bool has_uncovering_piece(const SearchState& s, int side, int king_bit, std::uint64_t occupied, std::uint64_t own) {
    for (int line = 0; line < line_count(s); ++line) {
        const std::uint64_t riders = riders_along(s, side, line);
        if (riders == 0) continue;
        const int first = nearest_on_line(line, king_bit, occupied);
        if (first < 0 || !((own >> first) & 1)) continue;
        if ((riders >> first) & 1) return true;
        const int second = nearest_on_line(line, first, occupied);
        if (second >= 0 && ((riders >> second) & 1)) return true;
    }
    return false;
}

bool pawn_may_check(const SearchState& s, const MoveFilter& filter, int side, std::uint64_t occupied, std::uint64_t other) {
    const std::uint64_t pawns = s.pieces_by_kind[colour_index(side)][PAWN];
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

bool knights_may_check(const SearchState& s, const MoveFilter& filter, std::uint64_t knights, std::uint64_t occupied, std::uint64_t own) {
    const std::uint64_t checking = filter.checking_squares[KNIGHT];
    if (s.knight_slide_flag == KNIGHT_RIDES) return riders_may_check(knights, KnightLines{}, occupied, own, checking);
    for (; knights != 0; knights &= knights - 1)
        if (step_targets.knight[__builtin_ctzll(knights)] & ~own & checking) return true;
    return false;
}

// Whether the side (not to move) has a move that may give check as the
// board stands: castling and promotions are taken to give one.
bool side_may_give_check(const SearchState& s, const MoveFilter& filter, int side, int king_bit) {
    const std::uint64_t* kinds = s.pieces_by_kind[colour_index(side)];
    const std::uint64_t own = side == WHITE ? s.white_pieces : s.black_pieces;
    const std::uint64_t other = side == WHITE ? s.black_pieces : s.white_pieces;
    const std::uint64_t occupied = own | other;
    const std::int8_t* castling = s.plies[s.current_ply].castling;
    const bool may_castle = side == WHITE ? castling[WHITE_KINGSIDE] | castling[WHITE_QUEENSIDE]
                                          : castling[BLACK_KINGSIDE] | castling[BLACK_QUEENSIDE];
    if (may_castle || (kinds[PAWN] & last_but_one_rank(side))) return true;
    return pawn_may_check(s, filter, side, occupied, other) || knights_may_check(s, filter, kinds[KNIGHT], occupied, own) ||
           riders_may_check(kinds[BISHOP], BishopLines{}, occupied, own, filter.checking_squares[BISHOP]) ||
           riders_may_check(kinds[ROOK], RookLines{}, occupied, own, filter.checking_squares[ROOK]) ||
           riders_may_check(kinds[QUEEN], KingOrQueenLines{}, occupied, own, filter.checking_squares[QUEEN]) ||
           has_uncovering_piece(s, side, king_bit, occupied, own);
}

// Without riders the mating move gives check with the man that moves: a
// pawn or a knight (a king gives none), from a place one move away. For
// each such place the filter notes what the man attacks there (a promoted
// man: all its lines, whatever stands on them); the mate needs one place
// that checks the king and, with what the other men attack, leaves it no
// flight.
bool add_candidate(MoveFilter& filter, std::uint64_t attacks) {
    if (filter.candidate_count == MATING_CANDIDATES) return false;
    filter.candidate_attacks[filter.candidate_count++] = attacks;
    return true;
}

bool list_mating_candidates(const SearchState& s, MoveFilter& filter, int side) {
    const std::uint64_t* kinds = s.pieces_by_kind[colour_index(side)];
    filter.candidate_count = 0;
    for (std::uint64_t pawns = kinds[PAWN]; pawns != 0; pawns &= pawns - 1) {
        const std::uint64_t pawn = pawns & (~pawns + 1);
        const std::uint64_t push = one_rank_forward(side, pawn);
        std::uint64_t places = push | one_rank_forward(side, push & one_rank_forward(side, start_rank(side))) |
                               pawn_captures(side, pawn);
        for (; places != 0; places &= places - 1) {
            const int bit = __builtin_ctzll(places);
            const std::uint64_t place = std::uint64_t{1} << bit;
            const std::uint64_t attacks = (place & (RANK_1 | RANK_8)) ? promoted_cover(place)
                                                                       : pawn_attacks.bits[colour_index(side)][bit];
            if (!add_candidate(filter, attacks)) return false;
        }
    }
    for (std::uint64_t knights = kinds[KNIGHT]; knights != 0; knights &= knights - 1)
        for (std::uint64_t places = step_targets.knight[__builtin_ctzll(knights)]; places != 0; places &= places - 1)
            if (!add_candidate(filter, step_targets.knight[__builtin_ctzll(places)])) return false;
    return true;
}

void weigh_mating_candidates(const SearchState& s, MoveFilter& filter, int side, int king_bit) {
    const std::uint64_t* kinds = s.pieces_by_kind[colour_index(side)];
    filter.standing_cover = pawn_captures(side, kinds[PAWN]) | leaps_from(step_targets.knight, kinds[KNIGHT]) |
                            leaps_from(step_targets.king, kinds[KING]);
    filter.judges_candidates = list_mating_candidates(s, filter, side);
    filter.any_move_may_allow_mate = false;
    filter.blocking_squares = 0;
    const std::uint64_t ring = step_targets.king[king_bit] & ~filter.mated_pieces;
    for (int i = 0; i < filter.candidate_count; ++i) {
        const std::uint64_t attacks = filter.candidate_attacks[i];
        if (!((attacks >> king_bit) & 1)) continue;
        const std::uint64_t flights = ring & ~(filter.standing_cover | attacks);
        if (flights == 0) filter.any_move_may_allow_mate = true;
        if ((flights & (flights - 1)) == 0) filter.blocking_squares |= flights;
    }
}

bool king_step_may_allow_mate(const MoveFilter& filter, int from, int to_byte) {
    const int bit = bit_of(to_byte);
    const std::uint64_t ring = step_targets.king[bit] & ~(filter.mated_pieces & ~mask_of(from));
    for (int i = 0; i < filter.candidate_count; ++i) {
        const std::uint64_t attacks = filter.candidate_attacks[i];
        if (((attacks >> bit) & 1) && (ring & ~(filter.standing_cover | attacks)) == 0) return true;
    }
    return false;
}

// When the mating side has no check in hand, the mated side's move must
// make one possible: by its king moving, by leaving a square that opens a
// line (of the mated king, or of a rider of the mating side) or that lets a
// pawn of the mating side advance, by arriving where a pawn of the mating
// side can take it, by a double step (en passant), or by taking a pawn en
// passant. Any other move leaves the mating side without a check.
//
// Besides, when flights decide, a move other than the king's can take away
// at most the one flight it steps onto, and the king must step to a square
// without flights.
void prepare_last_reply_filter(const SearchState& s, MoveFilter& filter) {
    const int side = -s.side_to_move;  // the mating side
    const int king_bit = bit_of(king_square_of(s, s.side_to_move));
    if (prepare_flights(s, filter, side, king_bit)) weigh_mating_candidates(s, filter, side, king_bit);
    find_checking_squares(s, filter, side, king_bit, s.white_pieces | s.black_pieces);
    filter.check_in_hand = side_may_give_check(s, filter, side, king_bit);
    if (filter.check_in_hand) {
        if (!filter.counts_flights) filter.kind = FilterKind::NOTHING;
        return;
    }
    std::uint64_t uncovering = 0;
    bool has_riders = false;
    for (int line = 0; line < line_count(s); ++line) {
        std::uint64_t riders = riders_along(s, side, line);
        if (riders == 0) continue;
        has_riders = true;
        uncovering |= sliding_lines.bits[line][king_bit];
        for (; riders != 0; riders &= riders - 1) uncovering |= sliding_lines.bits[line][__builtin_ctzll(riders)];
    }
    const std::uint64_t pawns = s.pieces_by_kind[colour_index(side)][PAWN];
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
    for (std::uint64_t knights = s.pieces_by_kind[colour_index(side)][KNIGHT]; knights != 0; knights &= knights - 1)
        for (std::uint64_t leaps = step_targets.knight[__builtin_ctzll(knights)]; leaps != 0; leaps &= leaps - 1)
            king_squares |= step_targets.knight[__builtin_ctzll(leaps)];
    filter.king_squares = king_squares;
}

bool may_leave_no_flight(const SearchState& s, const MoveFilter& filter, int from, int to_byte) {
    if (absolute(s.board[from]) == KING) {
        if (absolute(to_byte - from) == 2) return true;  // castling: the rook moves too
        if (filter.judges_candidates) return king_step_may_allow_mate(filter, from, to_byte);
        const std::uint64_t others = filter.mated_pieces & ~mask_of(from);
        return (step_targets.king[bit_of(to_byte)] & ~others & ~filter.covered_squares) == 0;
    }
    const int target = is_promotion_code(to_byte) ? promotion_target(from, to_byte, s.side_to_move) : to_byte;
    if (filter.judges_candidates)
        return filter.any_move_may_allow_mate || (mask_of(target) & filter.blocking_squares) != 0;
    return (filter.open_flights & ~mask_of(target)) == 0;
}

bool may_open_check(const SearchState& s, const MoveFilter& filter, int from, int to_byte) {
    const int kind = absolute(s.board[from]);
    if (mask_of(from) & filter.uncovering_squares) return true;
    if (kind == KING) return absolute(to_byte - from) == 2 || (mask_of(to_byte) & filter.king_squares);
    const int target = is_promotion_code(to_byte) ? promotion_target(from, to_byte, s.side_to_move) : to_byte;
    if (mask_of(target) & filter.arrival_squares) return true;
    if (kind != PAWN) return false;
    const int step = target - from;
    return absolute(step) == 20 || (step % 10 != 0 && s.board[target] == EMPTY);
}

bool may_allow_mate(const SearchState& s, const MoveFilter& filter, int from, int to_byte) {
    if (!filter.check_in_hand && !may_open_check(s, filter, from, to_byte)) return false;
    return !filter.counts_flights || may_leave_no_flight(s, filter, from, to_byte);
}

// ---- the replies to a checking mating move ----

// A reply to a check is legal only if the king moves, or the checking piece
// is taken, or a piece steps between it and the king (single check); an en
// passant capture is always tried.
void prepare_evasion_filter(const SearchState& s, MoveFilter& filter) {
    const int side = s.side_to_move;  // in check
    const int king_bit = bit_of(king_square_of(s, side));
    const std::uint64_t occupied = s.white_pieces | s.black_pieces;
    find_checking_squares(s, filter, -side, king_bit, occupied);
    const std::uint64_t* kinds = s.pieces_by_kind[colour_index(-side)];
    std::uint64_t checkers = step_targets.king[king_bit] & kinds[KING];
    for (int kind = PAWN; kind <= QUEEN; ++kind) checkers |= filter.checking_squares[kind] & kinds[kind];
    if (checkers == 0 || (checkers & (checkers - 1)) != 0) {
        filter.arrival_squares = checkers == 0 ? ~std::uint64_t{0} : 0;  // no check found: anything goes
        return;
    }
    const int checker = __builtin_ctzll(checkers);
    std::uint64_t resolving = checkers;
    for (int line = 0; line < line_count(s); ++line) {
        const std::uint64_t squares = sliding_lines.bits[line][king_bit];
        if ((squares >> checker) & 1) resolving |= squares & ~sliding_lines.bits[line][checker];
    }
    filter.arrival_squares = resolving;
}

bool may_get_out_of_check(const SearchState& s, const MoveFilter& filter, int from, int to_byte) {
    const int kind = absolute(s.board[from]);
    if (kind == KING) return true;
    const int target = is_promotion_code(to_byte) ? promotion_target(from, to_byte, s.side_to_move) : to_byte;
    if (mask_of(target) & filter.arrival_squares) return true;
    return kind == PAWN && (target - from) % 10 != 0 && s.board[target] == EMPTY;
}

}  // namespace

// The most moves of the mated side for which flights are judged.
constexpr int MATED_MOVES_JUDGED = 3;

// ---- the mating side's last two moves ----
//
// The mating side moves twice more (the second time mating) and the mated
// side once or twice. Without riders (and no pawn that could promote with
// the first move) the mate is given by a pawn or knight from a place it
// reaches in one or two moves; the other men attack what they attack from
// where they stand or from one move away; the mated king ends on a square
// it reaches with its moves, and each move it does not make may put a man
// on one flight. No combination that leaves the king no flight: no mate.

// The most pawns and knights weighed one by one.
constexpr int MOVERS_WEIGHED = 8;

struct Mover {
    int kind;
    int bit;
    std::uint64_t cover;  // what it attacks from where it stands or one move away
};

std::uint64_t pawn_places(int side, std::uint64_t pawns) {
    const std::uint64_t pushes = one_rank_forward(side, pawns);
    return pushes | one_rank_forward(side, pushes & one_rank_forward(side, start_rank(side))) | pawn_captures(side, pawns);
}

// What a pawn or knight attacks on the place (a pawn on the last rank has
// promoted).
std::uint64_t attacks_at(int kind, int side, std::uint64_t place) {
    const int bit = __builtin_ctzll(place);
    if (kind == KNIGHT) return step_targets.knight[bit];
    if (place & (RANK_1 | RANK_8)) return promoted_cover(place);
    return pawn_attacks.bits[colour_index(side)][bit];
}

// The squares the king may end on: rings[steps] holds those it reaches in
// `steps` moves and no fewer.
struct KingRings {
    std::uint64_t rings[3];
    int count;
};

// True when some place of the mover checks a square the king may end on
// and leaves it no flight.
bool mover_may_mate(const Mover& mover, int side, std::uint64_t others_cover, int king_bit, std::uint64_t mated,
                    const KingRings& king, int mated_moves) {
    const std::uint64_t first = mover.kind == PAWN ? pawn_places(side, std::uint64_t{1} << mover.bit)
                                                   : step_targets.knight[mover.bit];
    std::uint64_t places = first;
    if (mover.kind == PAWN) {
        places |= pawn_places(side, first & ~(RANK_1 | RANK_8));
    } else {
        places |= leaps_from(step_targets.knight, first);
    }
    for (; places != 0; places &= places - 1) {
        const std::uint64_t place = places & (~places + 1);
        const std::uint64_t attacks = attacks_at(mover.kind, side, place);
        const std::uint64_t covered = others_cover | attacks;
        for (int steps = 0; steps < king.count; ++steps) {
            const int fillers = mated_moves - steps;
            const std::uint64_t blockers = steps == 0 ? mated : mated & ~(std::uint64_t{1} << king_bit);
            for (std::uint64_t squares = attacks & king.rings[steps]; squares != 0; squares &= squares - 1) {
                const std::uint64_t flights = step_targets.king[__builtin_ctzll(squares)] & ~blockers & ~covered;
                if (__builtin_popcountll(flights) <= fillers) return true;
            }
        }
    }
    return false;
}

// mated_moves: 1 or 2.
bool mate_out_of_reach_in_two_moves(const SearchState& s, int side, int mated_moves) {
    if (mated_moves < 1 || mated_moves > 2) return false;
    const std::uint64_t* kinds = s.pieces_by_kind[colour_index(side)];
    if ((kinds[PAWN] & last_but_one_rank(side)) != 0) return false;
    Mover movers[MOVERS_WEIGHED];
    int count = 0;
    for (const int kind : {PAWN, KNIGHT}) {
        for (std::uint64_t men = kinds[kind]; men != 0; men &= men - 1) {
            if (count == MOVERS_WEIGHED) return false;
            const std::uint64_t man = men & (~men + 1);
            const std::uint64_t reach = kind == PAWN ? man | pawn_places(side, man)
                                                     : man | leaps_from(step_targets.knight, man);
            movers[count++] = {kind, __builtin_ctzll(man),
                               kind == PAWN ? pawn_captures(side, reach) : leaps_from(step_targets.knight, reach)};
        }
    }
    const std::uint64_t king_cover = leaps_from(step_targets.king, kinds[KING] | leaps_from(step_targets.king, kinds[KING]));
    const int king_bit = bit_of(king_square_of(s, -side));
    const std::uint64_t mated = side == WHITE ? s.black_pieces : s.white_pieces;
    KingRings king{{std::uint64_t{1} << king_bit, 0, 0}, 1};
    std::uint64_t reached = king.rings[0];
    for (; king.count <= mated_moves; ++king.count) {
        king.rings[king.count] = leaps_from(step_targets.king, king.rings[king.count - 1]) & ~reached;
        reached |= king.rings[king.count];
    }
    for (int i = 0; i < count; ++i) {
        std::uint64_t others_cover = king_cover;
        for (int j = 0; j < count; ++j)
            if (j != i) others_cover |= movers[j].cover;
        if (mover_may_mate(movers[i], side, others_cover, king_bit, mated, king, mated_moves)) return false;
    }
    return true;
}

bool mate_out_of_reach(const SearchState& s, int plies_left) {
    // The count below knows only mates with the sides taking turns.
    if (s.play_rules.goal != Goal::MATE || s.play_rules.series_moves > 0) return false;
    const int mated = -s.mating_side;
    const bool mated_to_move = s.side_to_move == mated;
    const int mated_moves = mated_to_move ? (plies_left + 1) / 2 : (plies_left - 1) / 2;
    const int mating_moves = mated_to_move ? plies_left / 2 : (plies_left + 1) / 2;
    // Far from the end the king reaches too far for flights to tell.
    if (mated_moves > MATED_MOVES_JUDGED) return false;
    // Castling moves the king two squares and a rook at once: not counted.
    if (!attacks_without_lines(s, s.mating_side) || may_castle_now(s, mated)) return false;
    if (mating_moves == 2 && mate_out_of_reach_in_two_moves(s, s.mating_side, mated_moves)) return true;
    if (may_promote_within(s, s.mating_side, mating_moves)) return false;
    const Coverage coverage = coverage_after_moves(s, s.mating_side, mating_moves);
    const std::uint64_t blocked = mated == WHITE ? s.white_pieces : s.black_pieces;
    // rings[steps]: the squares the king reaches in `steps` moves and no fewer.
    std::uint64_t rings[MAX_DEPTH + 1] = {};
    rings[0] = mask_of(king_square_of(s, mated));
    std::uint64_t reached = rings[0];
    int last_ring = 0;
    while (last_ring < mated_moves && last_ring < MAX_DEPTH) {
        const std::uint64_t next = leaps_from(step_targets.king, rings[last_ring]) & ~reached;
        if (next == 0) break;
        rings[++last_ring] = next;
        reached |= next;
    }
    // No square the king may reach can be checked: no mate.
    if ((reached & coverage.checkable) == 0) return true;
    for (int steps = 0; steps <= last_ring; ++steps) {
        const int fillers = mated_moves - steps;  // moves left to block flights
        for (std::uint64_t squares = rings[steps]; squares != 0; squares &= squares - 1) {
            const std::uint64_t flights = step_targets.king[__builtin_ctzll(squares)] & ~blocked & ~coverage.covered;
            if (__builtin_popcountll(flights) <= fillers) return false;
        }
    }
    return true;
}

void prepare_move_filter(const SearchState& s, MoveFilter& filter, int plies_left) {
    // The filters know what a mate needs; a stalemate needs none of it.
    if (s.play_rules.goal != Goal::MATE) {
        filter.kind = FilterKind::NOTHING;
        return;
    }
    switch (plies_left) {
        case 0:
            filter.kind = FilterKind::CHECK_EVASION;
            prepare_evasion_filter(s, filter);
            return;
        case 1:
            filter.kind = FilterKind::MATING_MOVE;
            prepare_mating_move_filter(s, filter);
            return;
        case 2:
            filter.kind = FilterKind::LAST_REPLY;
            prepare_last_reply_filter(s, filter);
            return;
        default:
            filter.kind = FilterKind::NOTHING;
    }
}

bool filter_admits(const SearchState& s, const MoveFilter& filter, int from, int to_byte) {
    switch (filter.kind) {
        case FilterKind::MATING_MOVE:
            return mating_move_may_count(s, from, to_byte) && may_give_check(s, filter, from, to_byte) &&
                   may_leave_king_no_flight(s, filter, from, to_byte);
        case FilterKind::LAST_REPLY: return may_allow_mate(s, filter, from, to_byte);
        case FilterKind::NO_MOVE: return false;
        case FilterKind::CHECK_EVASION: return may_get_out_of_check(s, filter, from, to_byte);
        case FilterKind::NOTHING: break;
    }
    return true;
}

}  // namespace marvelon
