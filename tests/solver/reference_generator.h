// A plain board-scan move generator, written the simplest way, for checking
// the solver's generator against: it walks the 10 x 12 board square by
// square and keeps the attack maps as bytes (2 / 8 for White, -2 / -8 for
// Black).
#pragma once

#include <cstdint>
#include <vector>

namespace marvelon_test {

struct ReferenceMove {
    int from;
    int to;
    bool operator==(const ReferenceMove&) const = default;
};

struct ReferenceResult {
    std::vector<ReferenceMove> moves;
    std::int8_t white_map[120];
    std::int8_t black_map[120];
};

// The moves of `side` in the solver's current board and current ply state
// (en passant square, castling rights, knight slide flag): first the attack
// map of the other side, then the side's moves and map.
ReferenceResult reference_moves(int side);

}  // namespace marvelon_test
