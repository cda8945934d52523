// Pruning of the helpmate search: the parts of the tree that provably hold
// no solution, whatever the problem conditions, and the memory of positions
// already found to hold none. Pruning only leaves out lines without a
// solution; the solutions found and their order stay those of the plain
// enumeration.
#pragma once

#include <cstdint>

#include "position.h"

namespace marvelon {

// ---- move filters at the last two plies ----

// Which moves of the current ply can still lead to mate. With one ply left
// the side to move mates: only a move that may give check (and meets the
// piece conditions of the mating move) is worth making. With two plies left
// the mated side moves: when the mating side has no check in hand, only a
// move that may give it one is worth making.
// The replies to a mating move that gives check are the third case: only a
// move that may get out of check can be legal.
// NO_MOVE: the position provably holds no solution.
enum class FilterKind { NOTHING, NO_MOVE, MATING_MOVE, LAST_REPLY, CHECK_EVASION };

// The most places a mating move of a pawn or knight may lead to that the
// last reply filter weighs one by one (more: it judges them all at once).
constexpr int MATING_CANDIDATES = 64;

struct MoveFilter {
    FilterKind kind;
    bool check_in_hand;                 // the mating side may check whatever the reply
    bool counts_flights;                // the mating side has no riders: flights decide
    std::uint64_t uncovering_squares;   // a move from here may open a line
    std::uint64_t arrival_squares;      // a move to here may be answered by a check
    std::uint64_t king_squares;         // the mated king may be checked here
    std::uint64_t covered_squares;      // the mating side may attack these after its move
    std::uint64_t mated_pieces;         // the mated side's men
    std::uint64_t open_flights;         // the mated king's flights no mating move can cover
    bool judges_each_move;              // only the moving man may be a rider (mating move)
    std::uint64_t standing_cover;       // what the mating side's leapers and pawns attack
    std::uint64_t king_ring;            // the mated king's neighbours its men leave free
    int king_bit;                       // where the mated king stands
    bool judges_candidates;             // the places below are all there are
    int candidate_count;
    std::uint64_t candidate_attacks[MATING_CANDIDATES];  // what a man that just moved attacks
    bool any_move_may_allow_mate;       // some place mates without help
    std::uint64_t blocking_squares;     // a place mates if a man steps here
    std::uint64_t checking_squares[8];  // per piece kind: where it attacks the king
};

// Sets up the filter for the moves of the current ply with plies_left plies
// to go (the mating move included); 0 plies left: the replies to the mating
// move. A stalemate gets no filter.
void prepare_move_filter(const SearchState& state, MoveFilter& filter, int plies_left);

// True when the move (from-square and to-byte of a move list) can be part of
// a solution as far as the filter can tell.
bool filter_admits(const SearchState& state, const MoveFilter& filter, int from, int to_byte);

// ---- flights out of reach ----

// True when no play of both sides in the plies left can end in mate (taking
// turns; a series or a stalemate is never judged out of reach). Judged
// only while the mating side has no rider and can make none in time (no
// bishop, rook, queen, nightrider, castling rook, nor a pawn that could
// promote): then it attacks no more after its moves than its pawns, knights
// and king can from where they may get, and only a pawn or knight that moves
// gives check. A mate needs a square the king may end on that the last move
// can check and that leaves the king no flight (each move of the mated side
// that is not the king's may put a man on one flight).
bool mate_out_of_reach(const SearchState& state, int plies_left);

}  // namespace marvelon
