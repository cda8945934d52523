// Fixture of the evaluation tests: the piece values of a started program, the
// castling rights of a new game, and positions set up with both attack maps
// built as node entry builds them.
#pragma once

#include "engine/board/variant.h"
#include "engine/eval/eval.h"
#include "engine/rules/attacks.h"
#include "engine/rules/movegen.h"
#include "engine/rules/pieces.h"
#include "engine/search/search.h"
#include "engine/time/levels.h"
#include "engine_fixture.h"

class EvalTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        korvane::copy_configured_piece_values();
        korvane::double_king_value = 2 * korvane::piece_value[korvane::KING];
        korvane::reset_castling_rights();
    }

    // The maps of a node: the side that has just moved is scanned, then the
    // side to move is generated.
    static void build_attack_maps() { korvane::build_node_maps(); }

    // Loads the position, builds the maps and counts the home pieces as a
    // move computation would.
    static void set_up(const char* position) {
        load(position);
        build_attack_maps();
        korvane::game.home_piece_count = korvane::count_home_pieces();
    }

    // What one term added to the running total in the last evaluation.
    static int32_t contribution(int term) {
        using namespace korvane;
        return term == TERM_MATERIAL ? eval_total[TERM_MATERIAL]
                                     : eval_total[term] - eval_total[term - 1];
    }
};
