// Perft: the number of legal move sequences of a given length from the
// current position, counted with the engine's own generator, make/unmake and
// attack maps.  A developer check of the rules against published counts.
#pragma once

#include <cstdint>

namespace korvane {

// Deepest count accepted (the move lists and ply records stay in range).
constexpr int PERFT_DEPTH_LIMIT = 40;

// How the last ply's moves are judged: by a scan of the reply side after
// every move (the engine's own test, every rule set), or, under orthodox
// rules, from bitboards of the men without making the move (the default;
// other rule sets are scanned all the same).
enum LeafTest : int8_t { LEAF_SCAN_ALWAYS = 0, LEAF_BY_SETS = 1 };
extern int8_t perft_leaf_test;

// Sequences of `depth` plies from the position at current_ply; 0 when depth
// is above PERFT_DEPTH_LIMIT.
uint64_t perft(int depth);

// The same, reporting every legal root move in list order with its own count.
using DivideReport = void (*)(int from, int to, uint64_t count);
uint64_t perft_divide(int depth, DivideReport report);

}  // namespace korvane
