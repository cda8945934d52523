#include "engine/time/levels.h"

#include "engine/board/board.h"
#include "engine/rules/pieces.h"

namespace korvane {

int32_t home_piece_count = 0;

namespace {

// The black man that starts on each square a8..h8 of the orthodox array.
constexpr int8_t black_home_rank[8] = {-ROOK, -KNIGHT, -BISHOP, -QUEEN,
                                       -KING, -BISHOP, -KNIGHT, -ROOK};

bool back_rank_is_shuffled() {
    return variant_number == FISCHERANDOM || variant_number == NOCASTLE ||
           variant_number == WILDCASTLE;
}

}  // namespace

int32_t count_home_pieces() {
    int32_t count = 0;
    for (int file = 0; file < 8; ++file) {
        const int8_t man = board[SQUARE_A8 + file];
        if (back_rank_is_shuffled()) {
            if (man <= -KNIGHT && man >= -QUEEN) ++count;
        } else if (man == black_home_rank[file]) {
            ++count;
        }
    }
    return count;
}

void reset_level_state() { home_piece_count = 0; }

}  // namespace korvane
