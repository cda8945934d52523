// Positions of every variant reached by random play from its start, for the
// tests that compare a faster routine with the one it stands in for.  The
// games are seeded, so every run sees the same positions.
//
// Moves are taken at random from the generator's list, which holds moves
// that leave the own king capturable; such a position is handed to the
// visitor as well (the search meets them too, and they are where a
// generation finds the enemy king capturable) and then taken back.
#pragma once

#include <random>

#include "engine/board/board.h"
#include "engine/board/makemove.h"
#include "engine/io/output.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/shell/bench_positions.h"
#include "engine/shell/shell.h"

namespace random_play {

// Every variant's start as the benchmark plays it: orthodox chess, then the
// fifteen variants.
inline constexpr int FIRST_VARIANT_POSITION = 20;
inline int variant_count() { return korvane::bench_position_count() - FIRST_VARIANT_POSITION + 1; }
inline const korvane::BenchPosition& variant_start(int v) {
    return korvane::bench_position(v == 0 ? 0 : FIRST_VARIANT_POSITION + v - 1);
}

// A fresh engine playing variant v from its start position.
inline void set_up_variant(int v) {
    using namespace korvane;
    const BenchPosition& start = variant_start(v);
    reset_engine_state();
    if (start.variant_flag != nullptr) {
        *start.variant_flag = 1;
        output_capture_begin();
        select_variant();
        output_capture_end();
    }
    reset_castling_rights();
    set_position_text(start.position);
    load_position();
}

// The moves of the side to move at the current ply, listed as a node lists
// them; false when the move into this position left a king capturable.
inline bool list_moves() {
    using namespace korvane;
    selective_filter.on = 0;
    build_node_maps();
    return check.king_capture_flag == 0;
}

// Commits, as a game move is committed, one of the `count` moves just listed
// at the current ply, picked at random among those that leave no king
// capturable; false when eight picks found none.
inline bool commit_random_move(std::mt19937& random, int count) {
    using namespace korvane;
    const int row = position.current_ply;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int pick = static_cast<int>(random() % count);
        const int from = move_from[row][pick], to = move_to[row][pick];
        push_move(from, to);
        if (list_moves()) {
            commit_move();
            return true;
        }
        pop_move(from, to);
        list_moves();
    }
    return false;
}

// Plays up to `plies` random moves from the loaded position, each committed
// as a game move is, and calls visit() in every position of the game and in
// every position one listed move away from it, as a search node meets its
// children.
template <typename Visit>
void play(std::mt19937& random, int plies, Visit&& visit) {
    using namespace korvane;
    visit();
    for (int ply = 0; ply < plies; ++ply) {
        if (!list_moves()) return;
        const int row = position.current_ply;
        const int count = generated_count;
        if (count == 0) return;
        for (int i = 0; i < count; ++i) {
            const int from = move_from[row][i], to = move_to[row][i];
            push_move(from, to);
            visit();
            pop_move(from, to);
        }
        list_moves();
        if (!commit_random_move(random, count)) return;
    }
}

}  // namespace random_play
