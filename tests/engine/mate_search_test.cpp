// The mate search (iteration 0): one pass over the checking moves of the
// side to move, with the node budget and the node limit that keep it short.
// Each test runs a single pass at a fixed mate depth, so nothing here
// depends on the clock.
#include <string>

#include "engine/config/settings.h"
#include "engine/io/clock.h"
#include "engine/search/limits.h"
#include "engine/search/search.h"
#include "engine/time/levels.h"
#include "engine/time/timing.h"
#include "search_fixture.h"

using namespace korvane;

namespace {

class MateSearchTest : public SearchTest {
protected:
    // Sets up the mate search on `text` as a move computation with a
    // budget of ten seconds would; a `node_limit` above 0 replaces the limit
    // the budget gives, a `root_budget` above 0 the node budget of the root.
    // Then searches the first pass (mate depth 8).
    static void first_pass(const char* text, double node_limit = 0, double root_budget = 0) {
        reset_castling_rights();
        load(text);
        game.engine_side = position.side_to_move;
        clear_level();
        korvane::search.time_budget = 10;
        speed_factor = 500;
        reset_root();
        korvane::search.previous_root_value = NO_ROOT_VALUE;
        korvane::search.node_count = 0;
        ASSERT_TRUE(korvane::search.set_up_mate_search());
        if (node_limit > 0) korvane::search.mate_node_limit = node_limit;
        if (root_budget > 0) korvane::search.ply[0].node_budget = root_budget;
        korvane::search.set_mated_values();
        korvane::search.root_best_value = korvane::search.ply[0].value;
        output_capture_begin();
        korvane::search.search_iteration();
        output_capture_end();
    }
};

struct PassCase {
    const char* name;
    const char* position;
    const char* move;  // the best root move, "none" when nothing was found
    bool mate;         // the root value is a mate for the side to move
};

const PassCase PASSES[] = {
    {"BackRankMate", "6k1/5ppp/8/8/8/8/8/R5K1/w", "a1a8", true},
    // Qf1+ Qg1 Qxg1+ Kxg1 and White has no check left: the checks run dry,
    // which is neither a stalemate nor a gain, so the pass ends with the
    // root balance, "nothing found".
    {"ChecksRunningDryAreNoStalemate", "8/8/p5q1/1p6/1P6/5K2/5Q1p/7k/w", "none", false},
    // The same with the colours exchanged: Black's checks run dry.
    {"ChecksRunningDryForBlack", "7K/5q1P/5k2/1p6/1P6/P5Q1/8/8/b", "none", false},
    // Ra7+ and then the free pawn steps to its seventh rank, which the
    // filter keeps: the defender is not in check and has no forcing move
    // left, which is no mate.
    {"QuietPawnStepIsNoMate", "8/7k/4P3/8/8/8/8/R1K5/w", "none", false},
};

class MateSearchPassTest : public MateSearchTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(MateSearchPassTest, ValueAndMoveOfTheFirstPass) {
    const PassCase& c = GetParam();
    first_pass(c.position);
    EXPECT_EQ(is_mate_for(position.side_to_move, korvane::search.ply[0].value), c.mate) << korvane::search.ply[0].value;
    if (c.mate) {
        EXPECT_EQ(best_move(), c.move);
    } else {
        // Nothing found: the root keeps the root balance plus 30 for the side
        // to move, never the value of a stalemate.
        EXPECT_EQ(korvane::search.ply[0].value, korvane::search.ply[0].mated_value);
        EXPECT_EQ(korvane::search.ply[0].value, position.white_material[0] - position.black_material[0] + 30 * position.side_to_move);
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, MateSearchPassTest, ::testing::ValuesIn(PASSES),
                         [](const ::testing::TestParamInfo<PassCase>& info) { return info.param.name; });

TEST_F(MateSearchTest, NodeLimitAlsoEndsTheRootList) {
    // Two queens, two rooks and a bishop have many checks against the bare
    // king; the limit is spent inside the first root move.  The later root moves are
    // not entered any more: the pass ends within a few nodes of the limit
    // (the defender's replies on the path still being finished), instead of
    // entering every remaining check and each of its replies.
    const double limit = 40;
    first_pass("4k3/8/8/8/8/8/1B6/RQ1QK2R/w", limit);
    EXPECT_GT(korvane::search.ply[0].move_count, 8) << korvane::search.node_count;
    EXPECT_GT(korvane::search.node_count, limit);
    EXPECT_LT(korvane::search.node_count, limit + 8);
}

TEST_F(MateSearchTest, NodeBudgetLimitsTheChecksTriedAtEachNode) {
    // With the root budget of a slow machine the budget of the plies below
    // soon falls under 1000, where the engine tries only its first check; a
    // budget without bound tries them all.  The same position, the same
    // depth: the small budget must search fewer nodes.
    const char* position = "4k3/8/8/8/8/8/1B6/RQ1QK2R/w";
    first_pass(position, 1e12, 1e15);
    const double unbounded = korvane::search.node_count;
    reset_search_state();
    first_pass(position, 1e12, 9000);
    EXPECT_LT(korvane::search.node_count, unbounded / 2) << unbounded;
}

}  // namespace
