// Pruning of the helpmate search: the parts of the tree that provably hold
// no solution, whatever the problem conditions, and the memory of positions
// already found to hold none. Pruning only leaves out lines without a
// solution; the solutions found and their order stay those of the plain
// enumeration.
#pragma once

#include <cstdint>

namespace marvelon {

// ---- move filters at the last two plies ----

// Which moves of the current ply can still lead to mate. With one ply left
// the side to move mates: only a move that may give check (and meets the
// piece conditions of the mating move) is worth making. With two plies left
// the mated side moves: when the mating side has no check in hand, only a
// move that may give it one is worth making.
// The replies to a mating move that gives check are the third case: only a
// move that may get out of check can be legal.
enum class FilterKind { NOTHING, MATING_MOVE, LAST_REPLY, CHECK_EVASION };

struct MoveFilter {
    FilterKind kind;
    std::uint64_t uncovering_squares;   // a move from here may open a line
    std::uint64_t arrival_squares;      // a move to here may be answered by a check
    std::uint64_t king_squares;         // the mated king may be checked here
    std::uint64_t checking_squares[8];  // per piece kind: where it attacks the king
};

// Sets up the filter for the moves of the current ply with plies_left plies
// to go (the mating move included); 0 plies left: the replies to the mating
// move.
void prepare_move_filter(MoveFilter& filter, int plies_left);

// True when the move (from-square and to-byte of a move list) can be part of
// a solution as far as the filter can tell.
bool filter_admits(const MoveFilter& filter, int from, int to_byte);

// ---- memory of positions without solution ----

// The memory holds NO_SOLUTION_ENTRIES positions (a power of two), each with
// the plies left and the tracker state; one entry per slot, a newer one
// replaces an older. A full memory only forgets, it never misleads: every
// entry holds the whole position, not a digest of it.
constexpr int NO_SOLUTION_ENTRIES = 1 << 20;

// The position at the current ply with everything that decides its future.
struct PositionKey {
    std::uint64_t planes[4];  // a 4-bit piece code per square, one plane per bit
    std::uint64_t state;      // castling, en passant, plies left, trackers, search number
};

// Forgets everything remembered (a new search: other depth or conditions).
void start_no_solution_memory();

// The key of the current ply's position with plies_left plies to go.
PositionKey current_position_key(int plies_left);

// True when the position was found to hold no solution in this search.
bool known_without_solution(const PositionKey& key);

// Notes that the position holds no solution.
void remember_no_solution(const PositionKey& key);

// Empties the memory as at start-up.
void reset_no_solution_memory();

}  // namespace marvelon
