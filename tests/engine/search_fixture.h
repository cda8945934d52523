// Fixture of the search tests: a freshly reset engine with the table block
// reserved, and a helper that runs one move computation on a position.
#pragma once

#include <string>

#include "engine/board/board.h"
#include "engine/board/notation.h"
#include "engine/board/variant.h"
#include "engine/config/settings.h"
#include "engine/rules/pieces.h"
#include "engine/search/hash.h"
#include "engine/search/search.h"
#include "engine/shell/shell.h"
#include "engine/time/levels.h"
#include "engine_fixture.h"

class SearchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        korvane::output_capture_begin();
        korvane::reserve_hash_table();
        korvane::output_capture_end();
        korvane::double_king_value = 2 * korvane::KING_VALUE;
    }
    void TearDown() override {
        korvane::release_hash_table();
        EngineTest::TearDown();
    }

    // Loads `position` (all castling rights the variant grants), makes the
    // engine the side to move and searches to `depth` without a time level.
    // Returns what the computation printed.
    static std::string search(const char* position, int depth) {
        korvane::reset_castling_rights();
        load(position);
        korvane::game.engine_side = korvane::position.side_to_move;
        korvane::clear_level();
        korvane::settings.brute_force_depth = static_cast<int8_t>(depth);
        return run();
    }
    static std::string run() {
        korvane::output_capture_begin();
        korvane::compute_move();
        return korvane::output_capture_end();
    }
    static std::string best_move() {
        if (!korvane::is_board_square(korvane::search.ply[0].best_from)) return "none";
        char text[8];
        korvane::move_text(korvane::search.ply[0].best_from, korvane::search.ply[0].best_to, korvane::position.side_to_move, text);
        return text;
    }
};
