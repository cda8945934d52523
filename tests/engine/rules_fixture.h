// Fixture of the rules tests: positions loaded with the castling rights of a
// new game, variants switched on through their configuration keys, and the
// root move list read back as (from, to-code) pairs.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/search/search.h"
#include "engine_fixture.h"

using Move = std::pair<int, int>;
using MoveList = std::vector<Move>;

class RulesTest : public EngineTest {
protected:
    static void load_game(const char* position) {
        korvane::reset_castling_rights();
        load(position);
    }

    // Runs the set-up of a new game with one variant key switched on.
    static void play_variant(int32_t& key) {
        key = 1;
        korvane::output_capture_begin();
        korvane::select_variant();
        korvane::output_capture_end();
    }

    // The root list of the loaded position, in list order.
    static MoveList root_moves() {
        korvane::search.prepare_root_list();
        MoveList moves;
        for (int i = 0; korvane::move_from[0][i] != korvane::LIST_END; ++i)
            moves.emplace_back(korvane::move_from[0][i], korvane::move_to[0][i]);
        return moves;
    }

    // Destinations (to-codes) listed for the man on `from`, in list order.
    static std::vector<int> moves_from(const MoveList& moves, int from) {
        std::vector<int> targets;
        for (const Move& move : moves)
            if (move.first == from) targets.push_back(move.second);
        return targets;
    }

    static std::set<int> target_set(const MoveList& moves, int from) {
        std::vector<int> targets = moves_from(moves, from);
        return std::set<int>(targets.begin(), targets.end());
    }
};
